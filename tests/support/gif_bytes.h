// GIF files built code by code, for the tests of what a picture may cost to
// decode: the image reader has no GIF writer, and its decoder works on every
// code a file holds, whatever the picture's size.
#pragma once

#include <QByteArray>
#include <QSize>

#include <vector>

namespace testenv {

// `width` x `height` pixels of 256 grey levels, `pixels` row by row, as a
// writer that does not compress writes them: a 9-bit code a pixel, the table
// cleared before its codes grow: the most codes a real GIF holds for its
// pixels, as noise gives them to a writer that compresses.
QByteArray UncompressedGif(int width, int height, const std::vector<unsigned char>& pixels);

// A GIF stating `stated` of some `bytes` of codes of 12 bits, each the
// longest string its table holds (3,839 pixels): the decoder runs through
// every one, past the picture's end too.
QByteArray LongestStringsGif(QSize stated, qint64 bytes);

}  // namespace testenv
