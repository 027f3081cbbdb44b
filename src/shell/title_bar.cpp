/*
 * Draws the title-bar button pictures and handles the three buttons. AddAppearancePictures puts a
 * normal (N) and a hover (H) picture of each glyph into an image list. WindowStateImageKey turns a
 * button index and the window state into one of those keys, and the mouse-move and click handlers
 * use them. Button 1 shows Max while the window is in none of the maximised, minimised or
 * full-screen states, and Restore otherwise. Clicks minimise, toggle maximised behind a cover
 * rectangle, or close the window.
 */
#include "shell/title_bar.h"

#include "core/program.h"
#include "shell/main_shell.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

using core::Program;

namespace shell {

namespace {

bool windowNormal(const QWidget& w)
{
    return !(w.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

enum class Glyph { Min, Max, Restore, Close };

// A title-bar button, 16 x 14: a light box normally, a filled one under the mouse.
QPixmap buttonPicture(Glyph glyph, bool hover)
{
    QPixmap pm(16, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Hover faces are red for Close and blue for the others; the unhovered face is the same light
    // grey for all.
    const QColor face = hover ? (glyph == Glyph::Close ? QColor(0xE8, 0x11, 0x23) : QColor(0x3C, 0x78, 0xD8))
                              : QColor(0xE6, 0xE6, 0xE6);
    const QColor ink = hover ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x20, 0x20, 0x20);
    p.fillRect(QRect(0, 0, 16, 14), face);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(QRect(0, 0, 15, 13));
    p.setPen(ink);
    switch (glyph) {
    case Glyph::Min: p.drawLine(4, 9, 11, 9); p.drawLine(4, 10, 11, 10); break;
    case Glyph::Max: p.drawRect(4, 3, 7, 7); p.drawLine(4, 4, 11, 4); break;
    case Glyph::Restore:
        p.drawRect(6, 3, 5, 5);
        // Restore is two overlapping squares: the face-coloured fill wipes the back square's lines
        // where the front one covers it.
        p.fillRect(QRect(4, 5, 6, 6), face);
        p.drawRect(4, 5, 5, 5);
        break;
    case Glyph::Close:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 1.5));
        p.drawLine(QPointF(4.5, 3.5), QPointF(11.5, 10.5));
        p.drawLine(QPointF(11.5, 3.5), QPointF(4.5, 10.5));
        break;
    }
    return pm;
}

}  // namespace

void AddAppearancePictures(ImageList& images)
{
    auto add = [&images](const QString& key, auto make) {
        // make runs only for a missing key, so existing pictures are neither redrawn nor replaced.
        if (!images.contains(key)) images.insert(key, make());
    };
    const struct { const char* key; Glyph glyph; } kButtons[] = {
        {"Min", Glyph::Min}, {"Max", Glyph::Max}, {"Restore", Glyph::Restore}, {"Close", Glyph::Close}};
    for (const auto& b : kButtons) {
        add(QString::fromLatin1(b.key) + QLatin1Char('N'), [&b] { return buttonPicture(b.glyph, false); });
        add(QString::fromLatin1(b.key) + QLatin1Char('H'), [&b] { return buttonPicture(b.glyph, true); });
    }
}

QString WindowStateImageKey(int index, bool hover, bool normal)
{
    const QString state = hover ? QStringLiteral("H") : QStringLiteral("N");
    switch (index) {
    case 0: return QStringLiteral("Min") + state;
    // For example (1, true, false) gives "RestoreH".
    case 1: return (normal ? QStringLiteral("Max") : QStringLiteral("Restore")) + state;
    case 2: return QStringLiteral("Close") + state;
    default: return QString();
    }
}

void imgWindowState_MouseMove(frmMain& f, int index)
{
    if (index < 0 || index > 2) return;
    const bool normal = windowNormal(f);
    for (int i = 0; i < 3; ++i) {
        // A picture not in imgList[0], or an empty button slot, leaves that button unchanged.
        const auto it = f.imgList[0].constFind(WindowStateImageKey(i, i == index, normal));
        if (f.imgWindowState[i] && it != f.imgList[0].constEnd()) f.imgWindowState[i]->setPixmap(*it);
    }
}

void imgWindowState_Click(Program& prog, int index)
{
    if (!prog.mainWindow) return;
    frmMain& f = prog.form();
    const Qt::WindowStates state = f.windowState();
    switch (index) {
    case 0:
        // A maximised window stays maximised underneath, so it comes back that way.
        f.setWindowState((state & ~Qt::WindowActive) | Qt::WindowMinimized);
        break;
    case 1:
        // A minimised window ignores the maximise/restore button.
        if (state & Qt::WindowMinimized) break;
        if (state & Qt::WindowMaximized) {
            // The cover goes over the load-time rectangle, wherever the window was dragged before.
            prog.shell().ShowCover(f.lngFormHeight, f.lngFormWidth, f.lngFormTop, f.lngFormLeft);
            f.setWindowState(state & ~Qt::WindowMaximized);
        } else {
            prog.shell().ShowCover(f.lngScreenHeight, f.lngScreenWidth, 0, 0);
            f.setWindowState(state | Qt::WindowMaximized);
        }
        break;
    case 2:
        f.close();
        break;
    default:
        break;
    }
    // Any loaded cover is removed once the state has been set, including on minimise and close.
    if (prog.shell().coverIfLoaded()) prog.shell().UnloadCover();
}

}  // namespace shell
