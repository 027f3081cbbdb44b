/*
 * Builds sample pictures. Noise comes from a fixed-seed generator, so every call gives identical
 * pixels. JPEGs are written by QImageWriter into a memory buffer.
 */
#include "picture_samples.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <random>

namespace testenv {

QImage Noise(int width, int height)
{
    std::mt19937 random(2026);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // ORing in 0xFF000000 makes every pixel opaque; only the low 24 bits are random.
        for (int x = 0; x < width; ++x) row[x] = random() | 0xFF000000u;
    }
    return picture;
}

QByteArray JpegOf(const QImage& picture, bool progressive, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(quality);
    // A failed write is a non-fatal test failure, and whatever bytes were written are still
    // returned.
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return bytes;
}

}  // namespace testenv
