// System colour codes (0x80000000 + index) and the one fixed table of the
// Windows default colours they resolve to, so a stored colour looks the same
// on every machine.
#pragma once

#include <QColor>
#include <QtGlobal>

namespace platform {

// Highest system colour index in the table.
constexpr int kLastSystemColour = 30;

constexpr qint32 SystemColourCode(int index) { return qint32(0x80000000u | unsigned(index)); }
constexpr bool IsSystemColourCode(qint32 value) { return value < 0; }

// The default colour of system colour `index` as a stored RGB value (red in
// the low byte); 0 for an index outside the table.
qint32 GetSysColor(int index);

// The colour a stored value stands for: RGB as it is, a system colour code
// through the table (index = low six bits).
QColor ResolveColour(qint32 value);

// The stored form of a plain colour.
constexpr qint32 ColourValue(int r, int g, int b) { return qint32(r | (g << 8) | (b << 16)); }
inline qint32 ColourValue(const QColor& c) { return ColourValue(c.red(), c.green(), c.blue()); }

}  // namespace platform
