// Control geometry in twips on Qt widgets (15 twips to the pixel). The twips a
// control was last given are kept on the widget, so a value that does not fall
// on a whole pixel (175, 4732) reads back exactly as long as nobody has moved
// the widget since.
#pragma once

#include "shell/designed_geometry.h"

class QRect;
class QWidget;

namespace shell {

int TwipsToPixels(int twips);
// The pixels SetTwips gives a widget for `r`.
QRect TwipsToPixelRect(const Rect& r);

// The widget's rectangle in twips relative to its parent.
Rect GetTwips(const QWidget* w);
// True once SetTwips has placed the widget.
bool HasTwips(const QWidget* w);
// Places the widget; each edge is rounded to its nearest pixel so neighbours stay adjacent.
void SetTwips(QWidget* w, const Rect& r);

}  // namespace shell
