// PNG files built chunk by chunk, for the tests of what a picture may cost to
// decode: the decoder inflates every compressed text it holds and reads every
// chunk to its end, whatever the picture's size.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace testenv {

// A chunk of `type` holding `data`, its checksum right.
QByteArray PngChunk(QByteArrayView type, QByteArrayView data);

// `picture` as 8-bit RGB in one IDAT chunk, its rows unfiltered, in the
// order of the seven passes when `interlaced`; with `spoiltLastRow` the last
// row's filter byte is one no decoder knows, which it finds only once all
// the chunks before the pixels' data are read.
QByteArray RgbPng(const QImage& picture, bool interlaced = false, bool spoiltLastRow = false);

// `picture` as the image writer writes a PNG of its format.
QByteArray PngOf(const QImage& picture);

// `png` with `chunks` put before its first chunk of `type` ("IDAT": before
// its pixels' data; "IEND": after it).
QByteArray WithPngChunks(const QByteArray& png, const QByteArray& chunks, QByteArrayView type = "IDAT");

// `count` zTXt chunks, each a text that inflates to `inflated` bytes.
QByteArray CompressedTexts(int count, qsizetype inflated);

}  // namespace testenv
