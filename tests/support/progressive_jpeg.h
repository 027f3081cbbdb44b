// A progressive grey JPEG built byte by byte, for the tests of what a picture
// may cost to decode: every scan after the first says "no more coefficients"
// for all its blocks in a few bytes, so a small file can ask the decoder to
// walk every block of a large picture once per scan.
#pragma once

#include <QByteArray>

namespace testenv {

// `width` x `height` grey pixels: a DC scan, then `acScans` scans of the AC
// coefficients, each one run of empty blocks covering the whole picture.
QByteArray ProgressiveGreyJpeg(int width, int height, int acScans);

}  // namespace testenv
