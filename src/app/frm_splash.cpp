/*
 * Start-up splash window that paints splash.jpg from the application path or, when that picture
 * cannot be read, a 480x300 gradient with the title. Its labels are laid out relative to the
 * window size. The BuildProgress overrides map each SplashLabel to one of those labels. Count
 * labels go through the CountPainter, and every other label is repainted at once.
 */
#include "app/frm_splash.h"

#include "core/picture_file.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace app {

namespace {

// Labels are placed by absolute geometry with a transparent background, so the painted picture
// shows through behind them. The text colour defaults to white.
QLabel* splashLabel(QWidget* parent, const QString& text, const char* name, QRect r, const char* colour = "white")
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    return l;
}

}  // namespace

frmSplash::frmSplash(const QString& appPath, const QString& version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Gallivex"));
    const QString custom = appPath + QStringLiteral("/splash.jpg");
    picture_ = QPixmap::fromImage(core::ReadPicture(custom));
    // The window takes the picture's size, so every label position below follows it. For example,
    // the 480x300 fallback puts lblArcade at x 250 and the bottom row at y 270.
    resize(picture_.isNull() ? QSize(480, 300) : picture_.size());
    const int w = width(), h = height();
    lblMessage = splashLabel(this, QString(), "lblMessage", QRect(12, 10, w - 190, 20));
    lblVCaption = splashLabel(this, QStringLiteral("Version:"), "lblVCaption", QRect(w - 170, 10, 70, 20));
    lblVersion = splashLabel(this, QString(), "lblVersion", QRect(w - 95, 10, 85, 20));
    lblMessageOptions =
        splashLabel(this, QString(), "lblMessageOptions", QRect(12, h / 2 + 20, w - 24, 20), "#00ff00");
    lblOther = splashLabel(this, QStringLiteral("Please stand by..."), "lblOther", QRect(12, h - 30, 150, 20));
    lblOtherCount = splashLabel(this, QString(), "lblOtherCount", QRect(165, h - 30, 90, 20));
    lblArcade = splashLabel(this, QStringLiteral("Arcade Machines:"), "lblArcade", QRect(w - 230, h - 30, 130, 20));
    lblArcadeCount = splashLabel(this, QString(), "lblArcadeCount", QRect(w - 95, h - 30, 85, 20));
    lblVersion->setText(version);
    lblArcadeCount->clear();
}

void frmSplash::SetLabel(QLabel* label, const QString& text)
{
    label->setText(text);
    label->repaint();
}

QLabel* frmSplash::label(machines::SplashLabel label) const
{
    using machines::SplashLabel;
    switch (label) {
    case SplashLabel::Message: return lblMessage;
    case SplashLabel::MessageOptions: return lblMessageOptions;
    case SplashLabel::Arcade: return lblArcade;
    case SplashLabel::ArcadeCount: return lblArcadeCount;
    case SplashLabel::Other: return lblOther;
    case SplashLabel::OtherCount: return lblOtherCount;
    }
    // Reached only for a value outside the listed cases; setCaption and setVisible treat null as
    // nothing to do.
    return nullptr;
}

void frmSplash::setCaption(machines::SplashLabel which, const QString& text)
{
    QLabel* l = label(which);
    if (!l) return;
    // Count labels let the CountPainter decide when to repaint, while all other captions repaint
    // immediately.
    if (which == machines::SplashLabel::ArcadeCount || which == machines::SplashLabel::OtherCount)
        SetCount(l, text);
    else
        SetLabel(l, text);
}

void frmSplash::setVisible(machines::SplashLabel which, bool visible)
{
    if (QLabel* l = label(which)) l->setVisible(visible);
}

void frmSplash::repaintWindow() { repaint(); }

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A loaded picture covers the whole window, so the fallback drawing is skipped.
    if (!picture_.isNull()) {
        p.drawPixmap(0, 0, picture_);
        return;
    }
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x10, 0x20, 0x50));
    g.setColorAt(1, QColor(0x02, 0x04, 0x10));
    p.fillRect(rect(), g);
    QFont f = font();
    f.setPointSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xff, 0xc8, 0x30));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Gallivex"));
}

}  // namespace app
