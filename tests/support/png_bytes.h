// PNG files built chunk by chunk, for the tests of what a picture may cost to
// decode: the decoder inflates every compressed text it holds and reads every
// chunk to its end, whatever the picture's size.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <vector>

namespace testenv {

// A chunk of `type` holding `data`, its checksum right.
QByteArray PngChunk(QByteArrayView type, QByteArrayView data);

// `picture` as 8-bit RGB in one IDAT chunk, its rows unfiltered, in the
// order of the seven passes when `interlaced`; with `spoiltLastRow` the last
// row's filter byte is one no decoder knows, which it finds only once all
// the chunks before the pixels' data are read.
QByteArray RgbPng(const QImage& picture, bool interlaced = false, bool spoiltLastRow = false);

// `picture` (grey, RGBA where it has alpha, else RGB; 8 bits a channel) as a
// streaming encoder that flushes every row writes it: each row deflated and
// flushed into an IDAT chunk of its own.
QByteArray RowFlushedPng(const QImage& picture);

// `picture` (grey, RGBA where it has alpha, else RGB; 8 bits a channel) as a
// streaming encoder that flushes every row writes it, interlaced: each
// pass's row deflated and flushed into an IDAT chunk of its own.
QByteArray RowFlushedInterlacedPng(const QImage& picture);

// A zlib stream of `raw`: `emptyBlocks` empty blocks, each bringing codes of
// its own (some 12 bytes; the inflater builds its tables anew for each), or
// stored where not `ownCodes` (5 bytes), then `raw` in one block of the fixed
// codes, a literal a byte.
QByteArray ZlibAfterEmptyBlocks(const QByteArray& raw, int emptyBlocks, bool ownCodes = true);

// `png` with its pixels' data in one IDAT chunk, a stream of `emptyBlocks`
// empty blocks before its rows (ZlibAfterEmptyBlocks).
QByteArray WithPixelsAfterEmptyBlocks(const QByteArray& png, int emptyBlocks, bool ownCodes = true);

// `png` with its pixels' data cut into IDAT chunks of `piece` bytes.
QByteArray WithIdatPieces(const QByteArray& png, qsizetype piece);

// `png` with its pixels' data in one stream that runs on past its rows,
// `extra` bytes of zeros more, in one IDAT chunk.
QByteArray WithPixelsRunningOn(const QByteArray& png, qint64 extra);

// `png` with its pixels' data in one stream that runs on past its rows by
// `extra` bytes of zeros, in one IDAT chunk: the first `stored` bytes of its
// rows (all, and the zeros, where negative) in deflate's stored blocks, as
// encoders write data they cannot compress, the rest deflated.
QByteArray WithPixelsStored(const QByteArray& png, qint64 stored = -1, qint64 extra = 0);

// What the pixels' data of `png` inflates to.
QByteArray PixelsInflated(const QByteArray& png);

// `png` with its IHDR stating `width` x `height`.
QByteArray StatingSize(const QByteArray& png, quint32 width, quint32 height);

// A PNG of at most 256x256 in an icon or cursor file, named by `entries`
// entries at one offset that differ in their bit count (a cursor's hot spot),
// each stating `stated` bytes (by default the PNG's length).
struct IconEntry {
    QByteArray picture;
    qint64 stated = -1;
    int entries = 1;
};

// An icon file (type 1) or a cursor file (type 2) listing `pictures` in that
// order, their bytes after the list in the same order.
QByteArray IconFileOf(const std::vector<IconEntry>& pictures, int type = 1);

// `picture` as the image writer writes a PNG of its format.
QByteArray PngOf(const QImage& picture);

// An RGBA picture of rows of zeros, each unfiltered by its neighbours (the
// costliest filter to undo): a small file, its last row spoilt where asked
// (its decoder fails there, having decoded all the others), its rows those
// of the seven passes where `interlaced`.
QByteArray ZerosPng(int width, int height, bool spoiltLastRow = false, bool interlaced = false);

// `png` with `chunks` put before its first chunk of `type` ("IDAT": before
// its pixels' data; "IEND": after it).
QByteArray WithPngChunks(const QByteArray& png, const QByteArray& chunks, QByteArrayView type = "IDAT");

// `count` zTXt chunks (or compressed iTXt chunks), each a text that inflates
// to `inflated` bytes.
QByteArray CompressedTexts(int count, qsizetype inflated, bool international = false);

}  // namespace testenv
