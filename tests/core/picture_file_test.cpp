#include "core/picture_file.h"

#include "progressive_jpeg.h"
#include "test_env.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray ProgressiveJpegAsLibjpegWritesIt(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return bytes;
}

// A JPEG is read only when its scans cost a bounded work to decode: real
// progressive JPEGs (a few scans) show, whatever their size or name, while a
// small file whose thousands of empty scans would each walk every block of a
// large picture is refused before its decoder starts, in a bounded time. The
// check reads the file no further than the picture's end.
TEST(ReadPicture, AJpegWhoseScansWouldCostMinutesIsRefused)
{
    testenv::ensureApp();
    struct Case {
        const char* file;
        std::function<void(const QString&)> make;
        QSize size;  // a null image's, 0x0, when refused
    };
    const Case cases[] = {
        {"3840x2160 progressive, as libjpeg writes it",
         [](const QString& path) { testenv::writeAll(path, ProgressiveJpegAsLibjpegWritesIt(3840, 2160)); },
         QSize(3840, 2160)},
        {"5600x5600 grey of 10 scans",
         [](const QString& path) { testenv::writeAll(path, testenv::ProgressiveGreyJpeg(5600, 5600, 9)); },
         QSize(5600, 5600)},
        {"5600x5600 grey of 6,000 scans",
         [](const QString& path) { testenv::writeAll(path, testenv::ProgressiveGreyJpeg(5600, 5600, 5999)); },
         QSize(0, 0)},
        {"5600x5600 grey of 300 scans",
         [](const QString& path) { testenv::writeAll(path, testenv::ProgressiveGreyJpeg(5600, 5600, 299)); },
         QSize(0, 0)},
        {"640x480 grey of 10 scans, then 3 GB",
         [](const QString& path) {
             testenv::writeSparse(path, testenv::ProgressiveGreyJpeg(640, 480, 9), 3LL << 30, "");
         },
         QSize(640, 480)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        const QString path = dir.path() + "/pong.png";
        c.make(path);
        const double cpu = testenv::CpuSeconds();
        const long long read = testenv::BytesRead();
        QString error;
        const QImage picture = core::ReadPicture(path, &error);
        const QImage best = core::ReadBestPicture(path, [](QSize) { return 0; });
        EXPECT_LT(testenv::CpuSeconds() - cpu, 5.0);
        EXPECT_LT(testenv::BytesRead() - read, 64LL << 20);
        EXPECT_EQ(picture.size(), c.size);
        EXPECT_EQ(best.size(), c.size);
        EXPECT_EQ(error, !c.size.isEmpty() ? "" : "Invalid picture: too many scans for a JPEG of its size");
    }
}

// Read at a smaller size where the decoder scales, a picture costs what its
// whole size costs to decode: one too large to read whole is refused as it is
// without a size asked for, never decoded at the smaller size.
TEST(ReadPicture, AtASizeAskedForOnlyWhatWouldBeReadWhole)
{
    testenv::ensureApp();
    QTemporaryDir dir;
    const QString small = dir.path() + "/small.png", large = dir.path() + "/large.png";
    testenv::writeAll(small, testenv::ProgressiveGreyJpeg(1600, 1600, 9));
    // Grey at one byte a pixel: 16000 x 16000 is past the reader's allocation limit.
    testenv::writeAll(large, testenv::ProgressiveGreyJpeg(16000, 16000, 0));
    const auto fit = [](QSize) { return QSize(400, 400); };
    QString error;
    EXPECT_EQ(core::ReadPicture(small, &error, fit).size(), QSize(400, 400));
    EXPECT_EQ(error, "");
    const QImage whole = core::ReadPicture(large, &error);
    EXPECT_TRUE(whole.isNull());
    const QString refusedWhole = error;
    EXPECT_TRUE(refusedWhole.startsWith("Invalid picture: ")) << refusedWhole.toStdString();
    error.clear();
    EXPECT_TRUE(core::ReadPicture(large, &error, fit).isNull());
    EXPECT_EQ(error, refusedWhole);
}

}  // namespace
