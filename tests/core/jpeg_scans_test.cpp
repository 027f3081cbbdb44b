#include "core/jpeg_scans.h"

#include "arithmetic_jpeg.h"
#include "picture_samples.h"
#include "test_env.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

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
    const QImage noise = testenv::Noise(512, 512);
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "sequential");
        const QByteArray huffman = testenv::JpegOf(noise, progressive, 100);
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

}  // namespace
