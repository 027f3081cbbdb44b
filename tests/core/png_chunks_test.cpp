#include "core/png_chunks.h"

#include "png_bytes.h"
#include "test_env.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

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

}  // namespace
