// Progressive JPEGs built byte by byte, for the tests of what a picture may
// cost to decode: a scan may say "no more coefficients" for all its blocks in
// a few bytes, so a small file can ask the decoder to walk every block of a
// large picture once per scan.
#pragma once

#include <QByteArray>

namespace testenv {

// A JPEG segment of `marker` holding `body`, its length word before it.
QByteArray JpegSegment(quint8 marker, const QByteArray& body);

// `width` x `height` grey pixels: a DC scan, then `acScans` scans of the AC
// coefficients, each one run of empty blocks covering the whole picture:
// first passes, or (`refinement`) passes that refine every coefficient by a
// bit, which walk all 63 of each block.
QByteArray ProgressiveGreyJpeg(int width, int height, int acScans, bool refinement = false);

// `width` x `height` colour pixels (three components, none subsampled):
// `dcScans` scans of the DC coefficients, each one interleaving all three
// components, one bit a block.
QByteArray InterleavedColourJpeg(int width, int height, int dcScans);

}  // namespace testenv
