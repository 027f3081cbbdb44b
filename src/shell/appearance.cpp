#include "shell/appearance.h"

#include "core/program.h"
#include "shell/frm_main.h"
#include "shell/ticker.h"
#include "shell/title_bar.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace shell {

namespace {

// Mouse events of the title-bar buttons and of the ticker strip.
class AppearanceEvents : public QObject {
public:
    AppearanceEvents(Program& prog, frmMain& f) : QObject(&f), prog_(prog), f_(f)
    {
        setObjectName(QStringLiteral("gxAppearanceEvents"));
        for (int i = 0; i < 3; ++i) {
            if (!f.imgWindowState[i]) continue;
            f.imgWindowState[i]->setProperty("gxWindowStateIndex", i);
            f.imgWindowState[i]->setMouseTracking(true);
            f.imgWindowState[i]->installEventFilter(this);
        }
        // The text area lies over the frame; a click anywhere on the strip counts.
        for (QWidget* w : {static_cast<QWidget*>(f.fraScroll), f.picScroll, f.picScrollInsert,
                           static_cast<QWidget*>(f.lblScroll)})
            if (w) {
                w->setProperty("gxTickerStrip", true);
                w->installEventFilter(this);
            }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QVariant index = watched->property("gxWindowStateIndex");
        if (index.isValid()) {
            if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
                imgWindowState_MouseMove(f_, index.toInt());
            else if (isClick(watched, event))
                // After the event has been handled: the click may close the window.
                QTimer::singleShot(0, &f_, [p = &prog_, i = index.toInt()] { imgWindowState_Click(*p, i); });
            return false;
        }
        if (watched->property("gxTickerStrip").toBool() && isClick(watched, event)) {
            fraScroll_Click(prog_);
            return true;
        }
        return false;
    }

private:
    static bool isClick(QObject* watched, QEvent* event)
    {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = static_cast<QWidget*>(watched);
        return me->button() == Qt::LeftButton && w->isEnabled() && w->rect().contains(me->position().toPoint());
    }

    Program& prog_;
    frmMain& f_;
};

}  // namespace

void AttachAppearance(Program& prog, frmMain& f)
{
    AddAppearancePictures(f.imgList[0]);
    for (int i = 0; i < 3; ++i) {
        const auto it = f.imgList[0].constFind(WindowStateImageKey(i, false, true));
        if (!f.imgWindowState[i] || it == f.imgList[0].constEnd()) continue;
        // An unstretched image control is as large as its picture; the layout moves it
        // and keeps that size, so the whole button shows, not its top-left corner.
        f.imgWindowState[i]->setPixmap(*it);
        f.imgWindowState[i]->resize(it->size());
    }
    new AppearanceEvents(prog, f);
    if (f.fraScroll) f.fraScroll->setToolTip(QStringLiteral("Game Manufacturer"));  // until the first fill
    if (f.lblGradient) f.lblGradient->setToolTip(QStringLiteral("Click Here To Select Gradient Color"));

    // The carrier is as high as its window; the label sits on its middle line.
    if (f.picScroll && f.picScrollInsert && f.lblScroll) {
        f.picScrollInsert->resize(f.picScrollInsert->width(), f.picScroll->height());
        f.lblScroll->adjustSize();
        f.lblScroll->move(0, std::max(0, (f.picScroll->height() - f.lblScroll->height()) / 2));
    }
    Program* p = &prog;
    QObject::connect(f.tmrScroll, &QTimer::timeout, &f, [p] { tmrScroll_Timer(*p); });
}

}  // namespace shell
