// The main window's own background: the theme's title picture at the top-left
// corner and, in the Gallivex theme, the vertical gradient below the title
// strip. Both are kept and painted again on every repaint of the window, so
// the window keeps the look SetGradient gave it.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>

namespace core { class Program; }
class QWidget;

namespace shell {

// First row of the gradient; the rows above keep the title picture and the back colour.
constexpr int kGradientTop = 66;

// The gradient of a client area: from `top` at row 66 to `bottom` at the last row.
struct GradientFill {
    QRect rect;   // pixels of the client area
    QColor top;
    QColor bottom;
};

// The gradient SetGradient paints: button face (system colour 15) at row 66 to
// the gradient colour (a system colour code resolved through the table) at the
// bottom edge of a client area of the given size in twips.
GradientFill ComputeGradient(qint32 lngGradientColor, int clientWidthTwips, int clientHeightTwips,
                             int twipsPerPixelX = 15, int twipsPerPixelY = 15);

// The picture drawn once, unstretched, at the window's top-left corner; a null
// picture draws none. Setting it drops the gradient, as the window is repainted.
void SetWindowPicture(QWidget& window, const QPixmap& picture);
QPixmap WindowPicture(const QWidget& window);
void SetWindowGradient(QWidget& window, const GradientFill& fill);
// The gradient painted now, if any (an empty rect: none).
GradientFill WindowGradient(const QWidget& window);

// Paints the gradient over the main window and redraws it. Any failure sets
// blnGradientFailed and is otherwise silent.
void SetGradient(core::Program& prog);

}  // namespace shell
