/*
 * Paints a window's background picture and vertical gradient through one child object that filters
 * the window's paint events. The setters find or create that child by its object name, store the
 * picture or fill in it, then ask for a repaint. The getters only look it up and return empty
 * values when none exists yet. SetWindowPicture drops any gradient, while SetWindowGradient keeps
 * the picture, so a gradient must be set after the picture.
 */
#include "shell/gradient.h"

#include "core/program.h"
#include "platform/system_colours.h"
#include "shell/frm_main.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <exception>

using core::Program;

namespace shell {

namespace {

// Kept on the window as a child; paints after the window's own background fill.
class BackgroundPainter : public QObject {
public:
    explicit BackgroundPainter(QWidget& window) : QObject(&window), window_(&window)
    {
        // painterOf and findPainter search by this object name, so a window gets a single painter
        // however often the setters run.
        setObjectName(QStringLiteral("gxWindowBackground"));
        window.installEventFilter(this);
    }

    QPixmap picture;
    GradientFill gradient;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint) {
            QPainter p(window_);
            if (!picture.isNull()) p.drawPixmap(0, 0, picture);
            // An empty rect paints no gradient; a default GradientFill or a client narrower than
            // one pixel gives one.
            if (gradient.rect.isValid()) {
                const QRect& r = gradient.rect;
                // Pixel centres: the first row has the top colour, the last the bottom one.
                QLinearGradient lg(0, r.top() + 0.5, 0, r.bottom() + 0.5);
                lg.setColorAt(0, gradient.top);
                lg.setColorAt(1, gradient.bottom);
                p.fillRect(r, lg);
            }
        }
        // Returning false lets the window still handle its own paint event.
        return false;
    }

private:
    QPointer<QWidget> window_;
};

BackgroundPainter& painterOf(QWidget& window)
{
    if (auto* p = window.findChild<BackgroundPainter*>(QStringLiteral("gxWindowBackground"), Qt::FindDirectChildrenOnly))
        return *p;
    // The painter is parented to the window, so it is deleted with it.
    return *new BackgroundPainter(window);
}

const BackgroundPainter* findPainter(const QWidget& window)
{
    return window.findChild<BackgroundPainter*>(QStringLiteral("gxWindowBackground"), Qt::FindDirectChildrenOnly);
}

}  // namespace

GradientFill ComputeGradient(qint32 lngGradientColor, int clientWidthTwips, int clientHeightTwips,
                             int twipsPerPixelX, int twipsPerPixelY)
{
    GradientFill g;
    g.top = platform::ResolveColour(platform::GetSysColor(15));
    g.bottom = platform::ResolveColour(lngGradientColor);
    // Example: a 900 by 600 pixel client is 13500 by 9000 twips, giving width 900, height 600 and
    // a rect from (0, 66) to (899, 599).
    const int width = clientWidthTwips / twipsPerPixelX;
    const int height = clientHeightTwips / twipsPerPixelY;
    // Corners (0, 66) and (width, height): the bottom-right corner is outside the fill.
    g.rect = QRect(QPoint(0, kGradientTop), QPoint(width - 1, height - 1));
    return g;
}

void SetWindowPicture(QWidget& window, const QPixmap& picture)
{
    BackgroundPainter& p = painterOf(window);
    p.picture = picture;
    p.gradient = {};
    window.update();
}

QPixmap WindowPicture(const QWidget& window)
{
    const BackgroundPainter* p = findPainter(window);
    return p ? p->picture : QPixmap();
}

void SetWindowGradient(QWidget& window, const GradientFill& fill)
{
    painterOf(window).gradient = fill;
    window.update();
}

GradientFill WindowGradient(const QWidget& window)
{
    const BackgroundPainter* p = findPainter(window);
    return p ? p->gradient : GradientFill{};
}

void SetGradient(Program& prog)
{
    frmMain* f = prog.mainWindow;
    if (!f) return;
    try {
        const QSize client = f->size();
        const GradientFill fill =
            ComputeGradient(prog.g.lngGradientColor, frmMain::twips(client.width()), frmMain::twips(client.height()));
        SetWindowGradient(*f, fill);
        f->update();
    } catch (const std::exception&) {
        f->blnGradientFailed = true;
    }
}

}  // namespace shell
