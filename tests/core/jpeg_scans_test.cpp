#include "core/jpeg_scans.h"

#include "core/picture_file.h"

#include "arithmetic_jpeg.h"
#include "picture_samples.h"
#include "progressive_jpeg.h"
#include "segmented_jpeg.h"
#include "test_env.h"

#include <QBuffer>
#include <QColorSpace>
#include <QTemporaryDir>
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

// The room the walk gives a JPEG's ICC profile is what its decoder puts
// together: the ICC pieces ("ICC_PROFILE", its zero, the piece's number and
// the count, then past 146 bytes the profile's) before the first scan, each
// as far as the file holds it. Other APP2 segments (FlashPix's) are none of
// it: a thousand of them beside a 3 KB profile had the decoder make room for
// 64 MB, and a piece stating 64 KB in a file of 320 bytes was counted at 64 KB.
// Where the pieces hold a real profile, the picture shows with it, and the
// room is the profile's size.
TEST(JpegWalk, CountsTheProfileTheDecoderPutsTogether)
{
    testenv::ensureApp();
    const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    ASSERT_GT(profile.size(), 3 * 147);
    const QByteArray jpeg = testenv::JpegOf(testenv::Noise(64, 48), true);
    // `jpeg` with APP2 segments holding `bodies` after its start.
    const auto withApp2 = [&jpeg](const QList<QByteArray>& bodies) {
        return testenv::WithSegments(jpeg, 0xE2, int(bodies.size()), [&bodies](int i) { return bodies[i]; });
    };
    // The `number`-th of `count` pieces holding `part`.
    const auto piece = [](int number, int count, const QByteArray& part) {
        return QByteArray("ICC_PROFILE", 12) + char(number) + char(count) + part;
    };
    const qsizetype third = profile.size() / 3;
    const QByteArray flashPix = "FPXR" + QByteArray(1000, 'f');
    QList<QByteArray> amongFlashPix{flashPix, piece(1, 3, profile.left(third)), flashPix,
                                    piece(2, 3, profile.mid(third, third)), piece(3, 3, profile.mid(2 * third))};
    for (int i = 0; i < 1000; ++i) amongFlashPix.append(flashPix);
    const QByteArray whole = withApp2({piece(1, 1, profile)});
    const QByteArray secondScan = "\xFF\xDA";
    const qsizetype between = whole.indexOf(secondScan, whole.indexOf(secondScan) + 2);
    ASSERT_GT(between, 0);
    // A 320-byte file whose piece states 64 KB.
    const QByteArray cutShort =
        QByteArray("\xFF\xD8\xFF\xE2\xFF\xFFICC_PROFILE\0\x01\x01", 20) + QByteArray(300, '\x55');
    const struct {
        const char* file;
        QByteArray bytes;
        qint64 room;
        bool shownWithProfile;
    } cases[] = {
        {"a profile in one piece", whole, profile.size(), true},
        {"a profile in three pieces among FlashPix segments, a thousand more after", withApp2(amongFlashPix),
         profile.size(), true},
        {"a profile in one piece, another between the scans",
         whole.left(between) + testenv::JpegSegment(0xE2, piece(1, 1, profile)) + whole.mid(between), profile.size(),
         true},
        {"pieces of 146 bytes, which the decoder passes over",
         withApp2({piece(1, 2, profile.left(146 - 14)), piece(2, 2, profile.mid(146 - 14, 146 - 14))}), 0, false},
        {"a piece stating 64 KB, the file ending 300 bytes into its profile", cutShort, 300, false},
        {"a piece stating 64 KB, the file ending within its head", cutShort.left(15), 0, false},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(WalkOf(c.bytes).profileBytes, c.room);
        if (!c.shownWithProfile) continue;
        testenv::writeAll(path, c.bytes);
        QString error;
        const QImage shown = core::ReadPicture(path, &error, {}, core::PictureBudget{1e9, 0});
        EXPECT_EQ(error, "");
        EXPECT_EQ(shown.colorSpace().iccProfile(), profile);
    }
}

}  // namespace
