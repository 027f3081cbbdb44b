// XPM files written character by character, for the tests of what a picture
// may cost to decode: the reader's work is mostly an XPM's colours and its
// pixels' codes, each looked up among them.
#pragma once

#include <QByteArray>

namespace testenv {

// How an XPM lists each colour: its code and "c #RRGGBB", or as the longest
// real entries do, after a symbolic name and the colours for monochrome,
// 4-level grey and grey displays, named in several words: some 90 bytes,
// 14 words, each costing the reader.
enum class XpmEntries { Short, Long };

// `width` x `height` pixels of `colours` colours ("#RRGGBB", all different),
// their codes of `charsPerPixel` of the 92 characters ImageMagick writes, in
// random order: each colour used alike, and no pixel's code found where the
// last one's was. A colour a pixel is what an XPM costs its reader the most
// for its size.
QByteArray Xpm(int width, int height, int colours, int charsPerPixel, XpmEntries entries = XpmEntries::Short);

}  // namespace testenv
