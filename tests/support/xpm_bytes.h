// XPM files written character by character, for the tests of what a picture
// may cost to decode: the reader's work is mostly an XPM's colours and its
// pixels' codes, each looked up among them.
#pragma once

#include <QByteArray>

namespace testenv {

// `width` x `height` pixels of `colours` colours ("#RRGGBB", all different),
// their codes of `charsPerPixel` of the 92 characters ImageMagick writes, in
// random order: each colour used alike, and no pixel's code found where the
// last one's was. A colour a pixel is what an XPM costs its reader the most
// for its size.
QByteArray Xpm(int width, int height, int colours, int charsPerPixel);

}  // namespace testenv
