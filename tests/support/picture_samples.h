// Pictures the picture tests start from: noise, the costliest pixels for
// their size, and JPEGs as the image writer writes them.
#pragma once

#include <QByteArray>
#include <QImage>

namespace testenv {

// `width` x `height` pixels of random opaque colours, the same at every call.
QImage Noise(int width, int height);

// `picture` as the image writer (libjpeg) writes it: baseline, or
// progressive; at its default quality, or the one given.
QByteArray JpegOf(const QImage& picture, bool progressive = false, int quality = -1);

}  // namespace testenv
