// The cost of decoding a JPEG, learnt from its markers before the decoder
// starts. A progressive JPEG's decoder walks every block a scan covers, even
// a scan that holds nothing but "no more coefficients": a small file of
// thousands of such scans would hold the window for a minute. The reader also
// keeps its comment and metadata segments in a list it walks at each one, and
// crosses whatever bytes come before the next marker.
#pragma once

#include <QIODevice>
#include <QSize>
#include <QString>

#include <functional>

namespace core {

// What a JPEG's walk learns for its decoding and its budget.
struct JpegWalk {
    // Its arithmetic-coded scans' data, no more than its frame's blocks hold
    // in the densest real picture: the decoder spends several times as long
    // on a byte of it as on a byte of Huffman-coded data.
    qint64 arithmeticBytes = 0;
    // Its Huffman-coded scans' data, as far.
    qint64 huffmanBytes = 0;
    // The most its ICC profile may take, as the reader puts it together: the
    // data of its ICC pieces before its first scan, past a piece's head, as
    // far as the file holds them.
    qint64 profileBytes = 0;
};

// Whether the JPEG `device` holds from where it stands costs a bounded work
// to decode: false, with `why`, when its scans together cover far more blocks
// than any real encoder writes for a picture of its size, when it holds far
// more comment and metadata segments than real files, or when a scan's data
// (or anything else before a marker) runs far past what its blocks can hold.
// An arithmetic-coded scan counts at what its decoder may spend on its
// blocks: it may decide a bit of every coefficient of every block from no
// data at all.
// Also false, saying so with its size, as soon as its frame states a size
// that `readsWhole` (given the size and the bits a pixel the reader counts,
// 32 for a JPEG) says the reader would refuse: its data would be crossed for
// nothing.
// Anything that is no JPEG, or whose markers the decoder itself would refuse,
// passes (the decoder says what is wrong). Only the markers' segments and the
// scans' data up to the end of the picture are read, no further than those
// bounds; the position is left where reading stopped. What it learns for the
// budget and the decoder is put in `walk`, where given.
bool JpegWorkBounded(QIODevice& device, QString* why = nullptr,
                     const std::function<bool(QSize, int)>& readsWhole = {}, JpegWalk* walk = nullptr);

}  // namespace core
