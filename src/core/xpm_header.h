// An XPM's header, read as the image reader reads it: its reader's work is
// mostly its colours and its pixels of several characters, which the header
// states, far more than its size tells.
#pragma once

#include <QIODevice>

#include <optional>

namespace core {

struct XpmHeader {
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;

    // The bytes of a colour's entry counted at most: the longest real ones,
    // a symbolic name and the colours for every kind of display, each named
    // in several words, take some 100 (the reader's work grows with them).
    static constexpr qint64 kMostEntryBytes = 256;

    // Of the colours it states, how many a file of `bytes` can list: an
    // entry takes its code and 5 bytes at least (`"<code>c #"`, which the
    // reader takes for black).
    qint64 coloursIn(qint64 bytes) const;
    // Of those, how many differ: no more than its codes of `charsPerPixel`
    // bytes tell apart.
    qint64 distinctColoursIn(qint64 bytes) const;
    // Of the pixels it states, how many a file of `bytes` can hold, a code each.
    qint64 pixelsIn(qint64 bytes) const;
    // Of a file of `bytes`, how many its colours' entries may take, at most
    // kMostEntryBytes each.
    qint64 tableBytesIn(qint64 bytes) const;
};

// The header of the XPM `device` holds from where it stands, as the reader
// reads it: the first string of the file (wherever it lies: past comments of
// any length, in a comment too), "<width> <height> <colours> <chars per
// pixel>" read as scanf reads "%d %d %d %d" (white space, a plus sign,
// leading zeros), and anything after (a hotspot, "XPMEXT"). None where its
// numbers are not ones of digits apart, where scanf would read a value other
// than theirs (a minus sign, a number past an int, which it wraps round), or
// where the reader would refuse them: a header read here is the one the
// reader reads. Reads to the end of that string, a piece at a time: through
// a device within a read's budget, the search stops where the budget does.
std::optional<XpmHeader> ReadXpmHeader(QIODevice& device);

}  // namespace core
