// The picture files that cost their readers the most, made here rather than
// downloaded, and a real MAME snapshot to compare them with. Each is made once
// into a folder and kept there.
#pragma once

#include "platform/services.h"

#include <QByteArray>
#include <QString>

namespace bench {

// The costly files, by the name each is kept under.
inline constexpr const char* kRepeatingGif = "repeating-lzw.gif";  // a snapshot named .png all the same
inline constexpr const char* kNoiseJpeg = "noise-arithmetic.jpg";
inline constexpr const char* kSequentialJpeg = "noise-arithmetic-sequential.jpg";
inline constexpr const char* kHuffmanJpeg = "noise-huffman-progressive.jpg";
inline constexpr const char* kCmykJpeg = "noise-cmyk-progressive.jpg";
inline constexpr const char* kLargePng = "large-rgba.png";
inline constexpr const char* kFailingIcon = "failing-pngs.ico";
// MAME's own snapshot of pong: what a real snapshot costs.
inline constexpr const char* kRealSnapshot = "pong-real.png";
// A 640x480 picture of many colours, told apart on the screen from a blank label.
inline constexpr const char* kColourfulSnapshot = "colourful-640x480.png";

// A GIF of `bytes` bytes or so stating `side` x `side` pixels, 256 colours,
// whose LZW codes each repeat the longest string the table can hold: each
// code from the first adds to the table the one before it and a pixel, and
// once the table is full every code is its last, 3,839 pixels from 12 bits.
// The decoder goes on decoding them past the picture's last pixel.
QByteArray RepeatingLzwGif(int side, qint64 bytes);

// Makes in `folder` those of the files above that are not there yet: the GIF
// (1 MB, 5792x5792); of 5792x5792 colour noise, `cjpeg -arithmetic
// -progressive -quality 100`, `cjpeg -arithmetic -quality 100 -sample 1x1`,
// `cjpeg -progressive -quality 100 -sample 1x1`, and a progressive CMYK JPEG
// at quality 100 written by libjpeg; an 8192x4096 RGBA PNG of noise on a
// gradient; an icon file of four 8192x4096 PNGs of zeros whose last row fails;
// the snapshot MAME takes of pong after a second; and a 640x480 picture of
// many colours. False, saying why, when one cannot be made.
bool MakeCostlyPictures(platform::ProcessRunner& runner, const QString& folder);

}  // namespace bench
