// A JPEG read by the program's own driving of libjpeg is the picture the image
// reader makes of it: the same pixels in the same format, at every size asked
// for, with the same texts, resolution and colour space; a file cut short is
// put out as far as it goes, as the reader does, and one it cannot decode
// gives none.
#include "core/jpeg_decoder.h"
#include "core/picture_file.h"

#include "arithmetic_jpeg.h"
#include "picture_samples.h"
#include "test_env.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    const int length = int(text.size()) + 2;
    return jpeg.left(2) + "\xFF\xFE" + char(length >> 8) + char(length & 0xFF) + text + jpeg.mid(2);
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
            if (theirs.isNull()) continue;
            EXPECT_EQ(ours.format(), theirs.format());
            EXPECT_EQ(ours.size(), theirs.size());
            EXPECT_TRUE(ours == theirs) << "the pixels differ";
            EXPECT_EQ(ours.dotsPerMeterX(), theirs.dotsPerMeterX());
            EXPECT_EQ(ours.dotsPerMeterY(), theirs.dotsPerMeterY());
            EXPECT_EQ(ours.textKeys(), theirs.textKeys());
            for (const QString& key : theirs.textKeys()) EXPECT_EQ(ours.text(key), theirs.text(key));
            EXPECT_EQ(ours.colorSpace(), theirs.colorSpace());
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
