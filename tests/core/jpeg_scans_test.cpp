#include "core/jpeg_scans.h"

#include "arithmetic_jpeg.h"
#include "test_env.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <random>

namespace {

// `width` x `height` pixels of random colours.
QImage Noise(int width, int height)
{
    std::mt19937 random(2026);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = random() | 0xFF000000u;
    }
    return picture;
}

// What the walk of `jpeg` tells its budget.
core::JpegWalk WalkOf(QByteArray jpeg)
{
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    core::JpegWalk walk;
    EXPECT_TRUE(core::JpegWorkBounded(buffer, nullptr, {}, &walk));
    return walk;
}

// Arithmetic-coded data and Huffman-coded data each count at what their
// decoder spends on them, the one six times the other: Huffman-coded data
// taken for arithmetic-coded would give a 4096x4096 colour noise picture's
// read, its data 40 MB, some 20 s more.
TEST(JpegWalk, CountsEachCodingsDataApart)
{
    testenv::ensureApp();
    const QImage noise = Noise(512, 512);
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "sequential");
        QByteArray huffman;
        QBuffer buffer(&huffman);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(progressive);
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(noise));
        // Noise at quality 100: its data is nearly all of the file.
        const core::JpegWalk ofHuffman = WalkOf(huffman);
        EXPECT_EQ(ofHuffman.arithmeticBytes, 0);
        EXPECT_GT(ofHuffman.huffmanBytes, huffman.size() * 9 / 10);
        EXPECT_LT(ofHuffman.huffmanBytes, huffman.size());
        const QByteArray arithmetic = testenv::ArithmeticJpegOf(noise, progressive, 100, true);
        const core::JpegWalk ofArithmetic = WalkOf(arithmetic);
        EXPECT_EQ(ofArithmetic.huffmanBytes, 0);
        EXPECT_GT(ofArithmetic.arithmeticBytes, arithmetic.size() * 9 / 10);
        EXPECT_LT(ofArithmetic.arithmeticBytes, arithmetic.size());
    }
}

// A read hands the decoder no more than up to the next costly scan's start,
// from wherever it starts: one at a scan's start reads that scan, never
// nothing (the decoder would take it for the file's end), nor on into the
// scan after.
TEST(JpegWalk, AReadEndsAtTheNextScansStart)
{
    const std::vector<qint64> starts{100, 5000, 9000};
    const struct {
        qint64 at, most, bytes;
    } cases[] = {
        {0, 16384, 100},        // up to the first scan
        {99, 16384, 1},         // a byte short of it
        {100, 16384, 4900},     // at a scan's start: that scan, up to the next
        {101, 16384, 4899},
        {4999, 16384, 1},
        {5000, 16384, 4000},
        {9000, 16384, 16384},   // past the last start: as much as asked
        {20000, 16384, 16384},
        {0, 50, 50},            // asked for less than is up to the next
        {100, 4096, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.at << ", " << c.most << " asked");
        EXPECT_EQ(core::BytesUpToNextScan(starts, c.at, c.most), c.bytes);
    }
    EXPECT_EQ(core::BytesUpToNextScan({}, 100, 16384), 16384);
}

}  // namespace
