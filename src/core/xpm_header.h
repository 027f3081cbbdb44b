// An XPM's header, read as the image reader reads it: its reader's work is
// mostly its colours and its pixels of several characters, which the header
// states, far more than its size tells.
#pragma once

#include <QIODevice>

#include <optional>

namespace core {

struct XpmHeader {
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;

    // Of the colours it states, how many a file of `bytes` can list: an
    // entry takes its code and 5 bytes at least (`"<code>c #"`, which the
    // reader takes for black).
    qint64 coloursIn(qint64 bytes) const;
    // Of those, how many differ: no more than its codes of `charsPerPixel`
    // bytes tell apart.
    qint64 distinctColoursIn(qint64 bytes) const;
    // Of the pixels it states, how many a file of `bytes` can hold, a code each.
    qint64 pixelsIn(qint64 bytes) const;
};

// The header of the XPM `device` holds from where it stands, as the reader
// reads it: the first string of the file (whatever comes before it, comments
// too), "<width> <height> <colours> <chars per pixel>" and anything after (a
// hotspot, "XPMEXT"). None where it is not within the first 4 KB (real files
// state it in their first hundred bytes or so), where its numbers are not
// plain decimal ones apart, or where the reader would refuse them: a header
// read here is the one the reader reads. Reads 4 KB at most.
std::optional<XpmHeader> ReadXpmHeader(QIODevice& device);

}  // namespace core
