// JPEGs coded arithmetically, written by libjpeg, for the tests of what a
// picture may cost to decode: an arithmetic decoder may decide a bit of every
// coefficient of every block from a few bytes, and its data costs it several
// times what Huffman-coded data costs. Also JPEGs of four components, which
// the image writer does not write.
#pragma once

#include <QByteArray>
#include <QImage>

namespace testenv {

// `picture` as libjpeg writes it coded arithmetically at `quality`:
// sequential, or progressive in its usual ten scans; its colour subsampled
// 2x2 as libjpeg does by default, or kept whole where `fullColour` (as image
// tools write quality 90 and up).
QByteArray ArithmeticJpegOf(const QImage& picture, bool progressive, int quality = 100, bool fullColour = false);

// `picture`'s red, green, blue and alpha as the four components of a CMYK
// JPEG, as libjpeg writes it at `quality`, Huffman-coded, its colour whole:
// sequential, or progressive in its usual scans.
QByteArray CmykJpegOf(const QImage& picture, bool progressive, int quality = 100);

// `width` x `height` grey pixels of one 8x8 tile of noise repeated, at
// quality 100, coded arithmetically: a DC scan, a first pass of the AC
// coefficients but their lowest bit, then `refinements` passes of that bit.
// The encoder writes one; the others repeat it, which the decoder warns of
// and decodes all the same: each refines all 63 coefficients of every block,
// from some 20 bytes. With `onePiece`, a comment before them places them and
// the picture's end in one 4096-byte piece of the file, as its decoder reads it.
QByteArray RefinedTileJpeg(int width, int height, int refinements, bool onePiece = false);

// `width` x `height` grey pixels of noise at quality 100, coded
// arithmetically: a DC scan, then `scans` first passes of all the AC
// coefficients (the encoder writes one; the others repeat it): each costs its
// decoder what a real picture's densest data costs, for every byte of it.
QByteArray RepeatedNoiseScansJpeg(int width, int height, int scans);

}  // namespace testenv
