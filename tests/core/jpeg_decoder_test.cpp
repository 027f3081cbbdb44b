// A JPEG read by the program's own driving of libjpeg is the picture the image
// reader makes of it: the same pixels in the same format, at every size asked
// for, with the same texts, resolution and colour space; a file cut short is
// put out as far as it goes, as the reader does, and one it cannot decode
// gives none.
#include "core/jpeg_decoder.h"
#include "core/jpeg_scans.h"
#include "core/picture_file.h"

#include "arithmetic_jpeg.h"
#include "picture_samples.h"
#include "progressive_jpeg.h"
#include "segmented_jpeg.h"
#include "test_env.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <functional>
#include <random>

namespace {

// A photo's colours with some noise, `width` x `height`.
QImage Photo(int width, int height)
{
    std::mt19937 random(2026);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned noise = random();
            row[x] = qRgb((x * 255 / width + (noise & 31)) & 255, (y * 255 / height + (noise >> 5 & 31)) & 255,
                          ((x ^ y) + (noise >> 10 & 15)) & 255);
        }
    }
    return picture;
}

// `jpeg` with a comment segment holding `text` after its start.
QByteArray WithComment(const QByteArray& jpeg, const QByteArray& text)
{
    return jpeg.left(2) + testenv::JpegSegment(0xFE, text) + jpeg.mid(2);
}

// A progressive `jpeg` with `segments` before its second scan, where the
// reader takes neither texts nor a profile from them.
QByteArray BetweenScans(const QByteArray& jpeg, const QByteArray& segments)
{
    const qsizetype second = jpeg.indexOf("\xFF\xDA", jpeg.indexOf("\xFF\xDA") + 2);
    EXPECT_GT(second, 0);
    return jpeg.left(second) + segments + jpeg.mid(second);
}

// The same picture as the reader makes: pixels, format, resolution, texts, colour space.
void ExpectSamePicture(const QImage& ours, const QImage& theirs)
{
    ASSERT_FALSE(theirs.isNull());
    EXPECT_EQ(ours.format(), theirs.format());
    EXPECT_EQ(ours.size(), theirs.size());
    EXPECT_TRUE(ours == theirs) << "the pixels differ";
    EXPECT_EQ(ours.dotsPerMeterX(), theirs.dotsPerMeterX());
    EXPECT_EQ(ours.dotsPerMeterY(), theirs.dotsPerMeterY());
    EXPECT_EQ(ours.textKeys(), theirs.textKeys());
    for (const QString& key : theirs.textKeys()) EXPECT_TRUE(ours.text(key) == theirs.text(key)) << "text " << key.toStdString();
    EXPECT_EQ(ours.colorSpace(), theirs.colorSpace());
    EXPECT_TRUE(ours.colorSpace().iccProfile() == theirs.colorSpace().iccProfile());
}

QImage WithMetadata(QImage picture)
{
    picture.setDotsPerMeterX(5905);
    picture.setDotsPerMeterY(2953);
    picture.setText("Title", "A machine's snapshot");
    picture.setColorSpace(QColorSpace::DisplayP3);
    return picture;
}

struct File {
    const char* name;
    std::function<QByteArray()> bytes;
};

}  // namespace

TEST(DecodeJpeg, MakesThePictureTheImageReaderMakes)
{
    testenv::ensureApp();
    const File files[] = {
        {"baseline colour", [] { return testenv::JpegOf(Photo(640, 480)); }},
        {"progressive colour at quality 95", [] { return testenv::JpegOf(Photo(640, 480), true, 95); }},
        {"baseline grey", [] { return testenv::JpegOf(Photo(333, 211).convertToFormat(QImage::Format_Grayscale8)); }},
        {"progressive grey",
         [] { return testenv::JpegOf(Photo(333, 211).convertToFormat(QImage::Format_Grayscale8), true); }},
        {"sequential CMYK", [] { return testenv::CmykJpegOf(Photo(300, 200), false, 90); }},
        {"progressive CMYK", [] { return testenv::CmykJpegOf(Photo(300, 200), true, 90); }},
        {"arithmetic-coded, subsampled", [] { return testenv::ArithmeticJpegOf(Photo(401, 299), false, 85); }},
        {"arithmetic-coded, progressive, its colour whole",
         [] { return testenv::ArithmeticJpegOf(Photo(401, 299), true, 100, true); }},
        {"texts, a resolution and a colour space", [] { return testenv::JpegOf(WithMetadata(Photo(320, 240))); }},
        {"comments of each kind",
         [] { return WithComment(WithComment(testenv::JpegOf(Photo(64, 48)), "Author: someone"), "a plain note: with a colon"); }},
        {"a comment and an ICC profile between its scans",
         [] {
             const QByteArray icc = QByteArray("ICC_PROFILE", 12) + "\x01\x01" + QColorSpace(QColorSpace::SRgb).iccProfile();
             return BetweenScans(WithComment(testenv::JpegOf(Photo(64, 48), true), "Author: someone"),
                                 testenv::JpegSegment(0xFE, "Author: someone else") + testenv::JpegSegment(0xE2, icc));
         }},
        {"baseline cut short", [] { return testenv::JpegOf(Photo(640, 480)).chopped(30000); }},
        {"progressive cut short", [] { return testenv::JpegOf(Photo(640, 480), true).chopped(30000); }},
        {"a start and nothing more", [] { return QByteArray("\xFF\xD8\xFF\xE0 not a picture", 19); }},
        {"an end of picture alone", [] { return QByteArray("\xFF\xD8\xFF\xD9", 4); }},
    };
    const QSize sizes[] = {QSize(), QSize(320, 240), QSize(100, 75), QSize(333, 250), QSize(1280, 960), QSize(640, 100)};
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    for (const File& f : files) {
        testenv::writeAll(path, f.bytes());
        {
            // Its header states the size and format the reader states (which
            // leaves the format unset where it cannot read the header).
            SCOPED_TRACE(f.name);
            QImageReader reader(path);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            core::BudgetClock clock(core::PictureBudget{1e9, 0});
            core::JpegDecoder decoder(file, clock);
            const bool read = decoder.readHeader();
            EXPECT_EQ(decoder.size(), reader.size());
            EXPECT_EQ(read, reader.size().isValid());
            if (read) {
                EXPECT_EQ(decoder.format(), reader.imageFormat());
            }
        }
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << f.name << " at " << size.width() << "x" << size.height());
            QImageReader reader(path);
            const QSize stated = reader.size();
            if (size.isValid() && size != stated) reader.setScaledSize(size);
            const QImage theirs = reader.read();
            QString error;
            const QImage ours = core::ReadPicture(path, &error, [size](QSize s) { return size.isValid() ? size : s; },
                                                  core::PictureBudget{1e9, 0});
            ASSERT_EQ(ours.isNull(), theirs.isNull());
            EXPECT_EQ(error, theirs.isNull() ? "Invalid picture: Unable to read image data" : "");
            if (!theirs.isNull()) ExpectSamePicture(ours, theirs);
        }
    }
}

// The decoder alone, from a device standing anywhere: it reads from where the
// device stands, and its clock, spent before it starts, makes nothing.
TEST(DecodeJpeg, ReadsFromWhereTheDeviceStandsWithinItsClock)
{
    testenv::ensureApp();
    const QByteArray jpeg = testenv::JpegOf(Photo(200, 100));
    QBuffer buffer;
    buffer.setData("padding:" + jpeg);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(8);
    core::BudgetClock clock(core::PictureBudget{1e9, 0});
    EXPECT_EQ(core::DecodeJpeg(buffer, clock), QImage::fromData(jpeg, "jpeg"));
    EXPECT_FALSE(clock.stoppedARead());

    std::atomic<bool> unwanted{true};
    core::PictureBudget budget{1e9, 0};
    budget.unwanted = &unwanted;
    core::BudgetClock stopped(budget);
    buffer.seek(8);
    EXPECT_TRUE(core::DecodeJpeg(buffer, stopped).isNull());
    EXPECT_TRUE(stopped.stoppedARead());
}

namespace {

// The bytes this process reads from files while `read` runs.
long long BytesReadBy(const std::function<void()>& read)
{
    const long long before = testenv::BytesRead();
    read();
    return testenv::BytesRead() - before;
}

// A line of /proc/self/status, in bytes.
long long StatusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The most memory this process held at once while `read` ran, over what it
// held before: its resident pages' high-water mark, reset first, once the
// memory freed before is given back (else a read may take it unseen).
long long PeakGrowthBy(const std::function<void()>& read)
{
    ::malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return -1;
    reset.close();
    const long long before = StatusBytes("VmRSS:");
    read();
    return StatusBytes("VmHWM:") - before;
}

}  // namespace

// A JPEG of as many segments as the walk lets through, and what of its size
// a read may hold at once; each a test of its own, which the test shards share.
struct SegmentsHeld {
    const char* name;
    std::function<QByteArray()> bytes;
    double heldAtMost;  // of the file's size
};
class ReadPictureOfManySegments : public testing::TestWithParam<SegmentsHeld> {};

// A JPEG's header is read once, by the program's own decoder, which tells the
// size the budget and the scaling need: of a JPEG carrying the most comment
// or ICC segments the walk lets through (67 MB before a 64x64 picture), a
// read takes the file from its device no more than once beside the walk
// (the image reader, asked its size, read the header a second time), and its
// segments are held once (the reader's decoder kept a copy of them beside the
// program's); what is shown is what the reader makes of it on its own: the
// same pixels, texts and colour space.
TEST_P(ReadPictureOfManySegments, ReadsAJpegsHeaderOnceAndHoldsItsSegmentsOnce)
{
    testenv::ensureApp();
    const SegmentsHeld& f = GetParam();
    const QByteArray bytes = f.bytes();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    testenv::writeAll(path, bytes);
    const long long size = bytes.size();
    // What the walk of its markers reads, as every read walks it first.
    const long long walk = BytesReadBy([&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(core::JpegWorkBounded(file));
    });
    QImage ours, best;
    QString error;
    long long held = 0;
    const long long read = BytesReadBy([&] {
        held = PeakGrowthBy([&] { ours = core::ReadPicture(path, &error, {}, core::PictureBudget{1e9, 0}); });
    });
    EXPECT_EQ(error, "");
    EXPECT_LT(read, walk + size + size / 32) << "the walk read " << walk << " bytes of " << size;
    const long long bestRead =
        BytesReadBy([&] { best = core::ReadBestPicture(path, [](QSize) { return 0; }, core::PictureBudget{1e9, 0}); });
    EXPECT_LT(bestRead, walk + size + size / 32) << "the walk read " << walk << " bytes of " << size;
    EXPECT_GE(held, 0) << "the resident high-water mark could not be reset";
#if !defined(__SANITIZE_ADDRESS__)  // AddressSanitizer keeps what is freed, in its quarantine
    EXPECT_LT(held, f.heldAtMost * double(size)) << "of a file of " << size << " bytes";
#endif
    const QImage theirs = QImageReader(path).read();
    ExpectSamePicture(ours, theirs);
    ExpectSamePicture(best, theirs);
}

INSTANTIATE_TEST_SUITE_P(JpegOfManySegments, ReadPictureOfManySegments,
                         // Its texts are kept as they are made, the last of each key.
                         testing::Values(SegmentsHeld{"1,024 comment segments of 64 KB", testenv::ManyCommentsJpeg, 0.25},
                                         // Its profile is the pieces together, as the reader keeps it.
                                         SegmentsHeld{"an ICC profile in 1,024 pieces of 64 KB",
                                                      testenv::ManyIccPiecesJpeg, 1.25}),
                         [](const testing::TestParamInfo<SegmentsHeld>& info) {
                             return testenv::TestNameOf(info.param.name);
                         });
