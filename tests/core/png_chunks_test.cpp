#include "core/png_chunks.h"

#include "decoder_work.h"
#include "png_bytes.h"
#include "test_env.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// A chunk the file cuts short counts at the length it states: the walk's own
// verdict, whatever the decoder would make of the file (it fails at once where
// memory is short, but with gigabytes free it makes room for the whole chunk
// and reads on). Within the bounds such a chunk is left to the decoder.
TEST(PngWorkBounded, CountsAChunkCutShortAtTheLengthItStates)
{
    testenv::ensureApp();
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The signature and IHDR of a 16x16 PNG.
    const QByteArray start = testenv::RgbPng(picture).left(33);
    const struct {
        const char* file;
        quint32 stated;
        bool bounded;
    } cases[] = {
        {"a text chunk stating 2 GB, the file ending 100 bytes into it", 0x7FFFFFFF, false},
        {"a text chunk stating 700 MB", 700 << 20, false},
        {"a text chunk stating 1,000 bytes", 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QByteArray bytes = start + QByteArray(4, '\0') + "tEXt" + QByteArray("Comment\0", 8) + QByteArray(92, 'x');
        qToBigEndian(c.stated, bytes.data() + start.size());
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        QString why;
        EXPECT_EQ(core::PngWorkBounded(buffer, &why), c.bounded);
        EXPECT_EQ(why, c.bounded ? "" : "Unable to read image data");
        EXPECT_LE(buffer.pos(), bytes.size());
    }
}

// A piece of a PNG the walk reads may inflate to tens of MB: it asks whether
// to stop at every stretch of what it inflates, the pixels' data, a
// compressed text or an ICC profile, and told to stop partway through any of
// them, ends within a stretch (64 KB), passing: what stopped it says why.
TEST(PngWorkBounded, EndsWithinAStretchOfWhatItInflatesOnceToldToStop)
{
    testenv::ensureApp();
    const QByteArray large = testenv::ZerosPng(4096, 4096);
    const QByteArray small = testenv::ZerosPng(16, 16);
    const QByteArray profile =
        testenv::PngChunk("iCCP", QByteArray("ICC profile\0\0", 13) + qCompress(QByteArray(7 << 20, '\0')).mid(4));
    const struct {
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"4096x4096 zeros", large},
        {"a text inflating to 4 MB before them", testenv::WithPngChunks(large, testenv::CompressedTexts(1, 4 << 20))},
        {"an ICC profile of 7 MB", testenv::WithPngChunks(small, profile)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        QString why;
        const testenv::InflatedBytes whole =
            testenv::InflatedBy([&] { EXPECT_TRUE(core::PngWorkBounded(buffer, &why)); });
        EXPECT_EQ(why, "");
        EXPECT_GT(whole.whole, 4 << 20);
        // Told to stop once it has inflated a megabyte.
        std::atomic<bool> stop{false};
        buffer.seek(0);
        const testenv::InflatedBytes stopped = testenv::InflatedBy(
            [&] { EXPECT_TRUE(core::PngWorkBounded(buffer, &why, {}, [&stop] { return stop.load(); })); }, 1 << 20,
            &stop);
        EXPECT_EQ(why, "");
        EXPECT_GE(stopped.afterMark, 0);
        EXPECT_LE(stopped.afterMark, 64 * 1024);
    }
}

}  // namespace
