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

// Whether the JPEG `device` holds from where it stands costs a bounded work
// to decode: false, with `why`, when its scans together cover far more blocks
// than any real encoder writes for a picture of its size, when it holds far
// more comment and metadata segments than real files, or when a scan's data
// (or anything else before a marker) runs far past what its blocks can hold.
// Also false, with the reader's own "Unable to read image data", as soon as
// its frame states a size that `readsWhole` (given the size and the bits a
// pixel the reader counts, 32 for a JPEG) says the reader would refuse: its
// data would be crossed for nothing.
// Anything that is no JPEG, or whose markers the decoder itself would refuse,
// passes (the decoder says what is wrong). Only the markers' segments and the
// scans' data up to the end of the picture are read, no further than those
// bounds; the position is left where reading stopped.
bool JpegWorkBounded(QIODevice& device, QString* why = nullptr,
                     const std::function<bool(QSize, int)>& readsWhole = {});

}  // namespace core
