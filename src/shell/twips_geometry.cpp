/*
 * Keeps each widget's last twips rectangle in the dynamic property gxTwips. SetTwips rounds it to
 * pixels and stores it; GetTwips returns the stored value only while it still rounds to the
 * widget's current geometry, and otherwise returns pixels times kTwipsPerPixel.
 */
#include "shell/twips_geometry.h"

#include <QRect>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace shell {

namespace {
constexpr const char* kTwipsProperty = "gxTwips";
}  // namespace

int TwipsToPixels(int twips)
{
    // Rounds half away from zero: 7 twips gives 0 pixels, 8 gives 1.
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

QRect TwipsToPixelRect(const Rect& r)
{
    const int x = TwipsToPixels(r.Left);
    const int y = TwipsToPixels(r.Top);
    return QRect(x, y, std::max(0, TwipsToPixels(r.right()) - x), std::max(0, TwipsToPixels(r.bottom()) - y));
}

Rect GetTwips(const QWidget* w)
{
    const QVariant v = w->property(kTwipsProperty);
    if (v.isValid()) {
        const QRect t = v.toRect();
        const Rect r{t.x(), t.y(), t.width(), t.height()};
        if (TwipsToPixelRect(r) == w->geometry()) return r;
    }
    const QRect g = w->geometry();
    return {g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel,
            g.height() * kTwipsPerPixel};
}

bool HasTwips(const QWidget* w)
{
    return w->property(kTwipsProperty).isValid();
}

void SetTwips(QWidget* w, const Rect& r)
{
    const QRect px = TwipsToPixelRect(r);
    if (w->geometry() != px) w->setGeometry(px);
    w->setProperty(kTwipsProperty, QRect(r.Left, r.Top, r.Width, r.Height));
}

}  // namespace shell
