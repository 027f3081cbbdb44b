// The cost of decoding a PNG, learnt from its chunks before the decoder
// starts. The decoder inflates every compressed text (zTXt, compressed iTXt),
// whatever the picture's size, inflates its pixels' data to the stream's end,
// whatever follows the last row in it, and reads every chunk to its end up to
// the end of the picture: a small file of a thousand compressed texts, a
// stream running on past its rows, or a sparse file of gigabytes, would hold
// the window for minutes.
#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QSize>
#include <QString>

#include <functional>

namespace core {

// Whether the PNG `device` holds from where it stands costs a bounded work to
// decode: false, with `why`, when its text (a compressed one as it inflates,
// or as it is compressed where that is more) is far more than real files
// hold, when its chunks beside the pixels' data are far larger or more than
// real files hold (suggested palettes, which the decoder keeps, far more than
// any), when the ICC profiles the decoder reads hold far more tags or bytes
// together than a real one, when a compressed stream (a text, a profile, the
// pixels' data) is cut into far more blocks than encoders write, when its
// pixels' data is cut into far more chunks than its size needs, or when that
// data runs far past what its stated size needs or inflates to more than its
// rows. The bounds on text, chunks, blocks and data grow with the size. A
// chunk counts at the length it states, whether or not the file holds it: one
// the file cuts short passes within the bounds (the decoder says the file is
// cut short) and past them is refused with the reader's own "Unable to read
// image data".
// Also false as soon as it states a size the decoder refuses at its header
// (with that message) or that `readsWhole` (given the size and the bits a
// pixel the reader counts: 64 where it keeps 16 bits a sample of colour or
// alpha, else 32) says the reader would refuse (saying so, with its size):
// the reader would read every chunk before its pixels for nothing.
// Anything that is no PNG, or whose chunks the decoder itself would refuse,
// passes (the decoder says what is wrong). The chunks' headers, the
// compressed texts, the ICC profiles and the pixels' data are read
// (the device in pieces, core/device_bytes.h), inflated as the decoder
// inflates them and no further than the bounds; the position is left where
// reading stopped, past a whole PNG at its end, at the file's end where a
// chunk runs past it.
// A piece of the file may inflate to tens of MB: `stopped`, where given, is
// asked at every stretch of what a stream inflates to (64 KB at most), and
// once it holds the walk ends there and passes (what stopped it says why).
bool PngWorkBounded(QIODevice& device, QString* why = nullptr,
                    const std::function<bool(QSize, int)>& readsWhole = {},
                    const std::function<bool()>& stopped = {});

// The eight bytes every PNG starts with.
inline constexpr QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The bits a pixel of the picture whose IHDR data (13 bytes) is `ihdr`
// states; 0 for a bit depth and colour type the decoder refuses.
int PngBitsPerPixel(QByteArrayView ihdr);

// The bytes the rows of the picture whose IHDR data is `ihdr` inflate to, as
// the decoder inflates them (each pass's rows of an interlaced one); 0 for a
// picture the decoder refuses at its header.
qint64 PngRowBytes(QByteArrayView ihdr);

}  // namespace core
