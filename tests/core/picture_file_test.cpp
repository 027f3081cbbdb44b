#include "core/picture_file.h"

#include "arithmetic_jpeg.h"
#include "core/png_chunks.h"
#include "decoder_work.h"
#include "file_status.h"
#include "gif_bytes.h"
#include "marked_read.h"
#include "picture_samples.h"
#include "png_bytes.h"
#include "progressive_jpeg.h"
#include "test_env.h"
#include "xpm_bytes.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <random>
#include <thread>

// A size shown as one, not as bytes, when a check fails.
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }

namespace {

using testenv::JpegOf;

QByteArray ProgressiveJpegAsLibjpegWritesIt(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 255));
    return JpegOf(picture, true);
}

// A baseline JPEG of random colour pixels at the highest quality: the most
// data a real picture's blocks hold.
QByteArray NoiseJpeg(int width, int height)
{
    std::mt19937 random(2026);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, random() | 0xFF000000u);
    return JpegOf(picture, false, 100);
}

// Colours changing over `width` x `height` pixels, as a photo's do.
QImage Gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = qRgb(x * 255 / width, y * 255 / height, (x + 2 * y) * 255 / (width + 2 * height));
    }
    return picture;
}

// Colours and alpha changing over `width` x `height` pixels, in `format`.
QImage GradientOf(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = qRgba(x * 255 / width, y * 255 / height, (x ^ y) & 255, 128 + (x & 127));
    }
    return picture.convertToFormat(format);
}

// `width` x `height` pixels of random colours (and alpha); on a gradient,
// a little noise in each colour and alpha: pixels that cost a PNG's decoder
// the most for their bytes.
QImage Noise(int width, int height, bool onAGradient = false)
{
    std::mt19937 random(2026);
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned noise = random();
            row[x] = !onAGradient ? noise
                                  : qRgba((x * 255 / width + (noise & 15)) & 255, (y * 255 / height + (noise >> 4 & 15)) & 255,
                                          ((x + y) & 255) ^ (noise >> 8 & 7), 255 - (noise >> 12 & 31));
        }
    }
    return picture;
}

// A baseline `jpeg` with its frame stating `width` x `height`.
QByteArray StatingSize(QByteArray jpeg, int width, int height)
{
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    EXPECT_GT(frame, 0);
    const char size[] = {char(height >> 8), char(height & 0xFF), char(width >> 8), char(width & 0xFF)};
    return jpeg.replace(frame + 5, 4, size, 4);
}

// `jpeg` with `count` empty segments of `marker` after its start.
QByteArray WithSegments(const QByteArray& jpeg, quint8 marker, int count)
{
    QByteArray segments;
    for (int i = 0; i < count; ++i) segments += QByteArray("\xFF") + char(marker) + QByteArray("\x00\x02", 2);
    return jpeg.left(2) + segments + jpeg.mid(2);
}

// Whether `error` says the read's budget ran out.
bool TooSlow(const QString& error) { return error.startsWith("Too slow to read: its decoding was stopped after "); }

// The CPU time the calling thread has taken.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A picture file, made by `make`, and what reading it gives: the picture's
// size, or a null image's, 0x0 (`kRefused`), and the reason; and the best
// picture's size where it is not the same (an icon file whose first picture
// is refused but not its best).
struct PictureCase {
    const char* file;
    std::function<void(const QString&)> make;
    QSize size;
    QString error;
    QSize best = QSize();
};
const QSize kRefused(0, 0);
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file; }

// Makes the file of what `made` makes, once the case runs.
std::function<void(const QString&)> Made(std::function<QByteArray()> made)
{
    return [made](const QString& path) { testenv::writeAll(path, made()); };
}

// What `work` did on the calling thread: its decoders' work, the bytes it
// read from files and the calls to the system it read them in.
struct ThreadWork {
    testenv::DecoderWork decoded;
    long long bytes = 0;
    long long calls = 0;
};

ThreadWork ThreadWorkOf(const std::function<void()>& work)
{
    const testenv::DecoderWork decoded = testenv::ThreadWorkSoFar();
    const long long bytes = testenv::ThreadBytesRead(), calls = testenv::ThreadReadCalls();
    work();
    return {testenv::ThreadWorkSoFar() - decoded, testenv::ThreadBytesRead() - bytes,
            testenv::ThreadReadCalls() - calls};
}

void PrintTo(const ThreadWork& w, std::ostream* os)
{
    *os << w.decoded.inflated << " bytes inflated, " << w.decoded.jpegSteps << " libjpeg steps, " << w.bytes
        << " bytes read in " << w.calls << " calls";
}

// Each case of the tables below a test of its own, which the test shards share.
class ReadPictureCase : public testing::TestWithParam<PictureCase> {};

// The file read as a snapshot and as the best picture of its file, with
// little memory to spare: shown at its size, or refused for its reason, read
// no further than 64 MB in all, and each read from reads of the system of 2
// KB on the average at least (a read of the system for each of a PNG's
// chunks, a million in some files, would fail it). A refused file is crossed
// no further than its walk's bounds: less than 16 MB inflated a read, and not
// a row of a JPEG's blocks decoded (refused by the budget alone, it would be
// crossed for seconds). A picture shown costs each read what the image
// reader's own decoding of it costs, twice over: its walk and its decoder
// each read the file and inflate what the reader's decoder does (the best
// picture's listing reads and inflates what lies before the pixels once
// more); 256 KB more read (each walk and the look at the format read the
// file's start again), 1 MB more inflated (a profile the decoder leaves at its
// header, the walk inflates whole); and no more of libjpeg's steps than the
// reader's decoder takes. What is shown is what the reader makes of the file
// on its own.
TEST_P(ReadPictureCase, ReadsAsTheReaderWithinABoundedCost)
{
    testenv::ensureApp();
    // Measured once a run, by decoding pictures of its own.
    core::MachineSlowness();
    const PictureCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    c.make(path);
    QString error;
    QImage picture, best;
    ThreadWork snapshotRead, bestRead;
    try {
        // Two of the largest pictures the reader makes, and room to spare.
        const testenv::MemoryLimit memory(1LL << 30);
        snapshotRead = ThreadWorkOf([&] { picture = core::ReadPicture(path, &error); });
        bestRead = ThreadWorkOf([&] { best = core::ReadBestPicture(path, [](QSize) { return 0; }); });
    } catch (const std::exception& e) {
        FAIL() << "thrown: " << e.what();
    }
    EXPECT_EQ(picture.size(), c.size);
    EXPECT_EQ(best.size(), c.best.isValid() ? c.best : c.size);
    EXPECT_EQ(error, c.error);
    EXPECT_LT(snapshotRead.bytes + bestRead.bytes, 64LL << 20);
    ThreadWork reader;
    if (c.size != kRefused) {
        QImage alone;
        reader = ThreadWorkOf([&] { alone = QImageReader(path).read(); });
        EXPECT_TRUE(picture == alone);
        EXPECT_TRUE(best == alone);
    }
    const struct {
        const char* read;
        ThreadWork work;
        int passes;  // over what the reader reads and inflates
    } reads[] = {{"as a snapshot", snapshotRead, 2}, {"as the best picture", bestRead, 3}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.read);
        EXPECT_LE(r.work.calls, r.work.bytes / 2048 + 32) << testing::PrintToString(r.work);
        if (c.size == kRefused) {
            EXPECT_LT(r.work.decoded.inflated, 16 << 20) << testing::PrintToString(r.work);
            EXPECT_EQ(r.work.decoded.jpegSteps, 0) << testing::PrintToString(r.work);
            continue;
        }
        const std::string against =
            testing::PrintToString(r.work) + " against the reader's " + testing::PrintToString(reader);
        EXPECT_LE(r.work.bytes, r.passes * reader.bytes + (256 << 10)) << against;
        EXPECT_LE(r.work.decoded.inflated, r.passes * reader.decoded.inflated + (1 << 20)) << against;
        EXPECT_LE(r.work.decoded.jpegSteps, reader.decoded.jpegSteps) << against;
    }
}

// A picture case's name as a test's.
std::string CaseName(const testing::TestParamInfo<PictureCase>& info) { return testenv::TestNameOf(info.param.file); }

// Real JPEGs whose scans each walk many blocks, and the densest data real
// pictures hold, show exactly as the reader decodes them, their decoder
// handed each such scan in reads of its own: progressive ones as libjpeg
// writes them, Huffman-coded or coded arithmetically, of three components or
// four (CMYK).
const PictureCase kRealJpegs[] = {
    {"3840x2160 progressive, as libjpeg writes it", Made([] { return ProgressiveJpegAsLibjpegWritesIt(3840, 2160); }),
     QSize(3840, 2160), ""},
    {"1600x1200 noise at quality 100", Made([] { return NoiseJpeg(1600, 1200); }), QSize(1600, 1200), ""},
    {"1600x1200 noise at quality 100, progressive", Made([] { return JpegOf(Noise(1600, 1200), true, 100); }),
     QSize(1600, 1200), ""},
    {"1024x768 CMYK noise at quality 100, progressive", Made([] { return testenv::CmykJpegOf(Noise(1024, 768), true); }),
     QSize(1024, 768), ""},
    {"1600x1200 coded arithmetically, progressive, at quality 90",
     Made([] { return testenv::ArithmeticJpegOf(Gradient(1600, 1200), true, 90); }), QSize(1600, 1200), ""},
    {"1024x768 noise at quality 100, coded arithmetically, progressive, its colour whole",
     Made([] { return testenv::ArithmeticJpegOf(Noise(1024, 768), true, 100, true); }), QSize(1024, 768), ""},
    {"1024x768 noise at quality 100, coded arithmetically, sequential",
     Made([] { return testenv::ArithmeticJpegOf(Noise(1024, 768), false); }), QSize(1024, 768), ""},
};

INSTANTIATE_TEST_SUITE_P(RealJpeg, ReadPictureCase, testing::ValuesIn(kRealJpegs), CaseName);

const QString kTooManyScans = "Invalid picture: too many scans for a JPEG of its size";
const QString kTooManySegments = "Invalid picture: too many comment or metadata segments for a JPEG";

// A 64x64 baseline JPEG whose frame states `width` x `height`, its data running on for 3 GB.
std::function<void(const QString&)> StatingOver3GB(int width, int height)
{
    return [width, height](const QString& path) {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        testenv::writeSparse(path, StatingSize(JpegOf(picture), width, height).chopped(2), 3LL << 30, "");
    };
}

// A small JPEG as libjpeg writes it, with `count` empty segments of `marker` after its start.
QByteArray SmallJpegWithSegments(quint8 marker, int count)
{
    return WithSegments(ProgressiveJpegAsLibjpegWritesIt(64, 64), marker, count);
}

// A JPEG is read only when it costs a bounded work to decode: JPEGs of as
// many scans as real ones show, whatever their size or name, and so do the
// few metadata segments real files hold. A file that
// would have the decoder walk every block of a large picture thousands of
// times (first passes, refinement passes, scans of three components), keep a
// list of tens of thousands of segments, or cross gigabytes of scan data is
// refused before its decoder starts, in a bounded time, and read no further
// than its picture's end or the bound. A picture too large to read whole is
// refused before any of its data is crossed, with its size. The same holds of
// arithmetic-coded JPEGs, whose scans count at what they cost: such a scan may
// refine every coefficient of every block from 20 bytes of data.
const PictureCase kCostlyJpegs[] = {
    {"5600x5600 grey of 10 scans", Made([] { return testenv::ProgressiveGreyJpeg(5600, 5600, 9); }),
     QSize(5600, 5600), ""},
    {"5600x5600 grey of 6,000 scans", Made([] { return testenv::ProgressiveGreyJpeg(5600, 5600, 5999); }), kRefused,
     kTooManyScans},
    {"5600x5600 grey of 300 scans", Made([] { return testenv::ProgressiveGreyJpeg(5600, 5600, 299); }), kRefused,
     kTooManyScans},
    {"5600x5600 grey, a DC scan and 9 refinement scans",
     Made([] { return testenv::ProgressiveGreyJpeg(5600, 5600, 9, true); }), QSize(5600, 5600), ""},
    {"5600x5600 grey, a DC scan and 150 refinement scans",
     Made([] { return testenv::ProgressiveGreyJpeg(5600, 5600, 150, true); }), kRefused, kTooManyScans},
    {"5600x5600 grey, a DC scan and 272 refinement scans",
     Made([] { return testenv::ProgressiveGreyJpeg(5600, 5600, 272, true); }), kRefused, kTooManyScans},
    {"2800x2800 colour of 10 interleaved scans", Made([] { return testenv::InterleavedColourJpeg(2800, 2800, 10); }),
     QSize(2800, 2800), ""},
    {"5600x5600 colour of 40 interleaved scans", Made([] { return testenv::InterleavedColourJpeg(5600, 5600, 40); }),
     kRefused, kTooManyScans},
    {"640x480 grey of 10 scans, then 3 GB",
     [](const QString& path) {
         testenv::writeSparse(path, testenv::ProgressiveGreyJpeg(640, 480, 9), 3LL << 30, "");
     },
     QSize(640, 480), ""},
    {"64x64 grey whose scan's data runs on for 3 GB",
     [](const QString& path) {
         testenv::writeSparse(path, testenv::ProgressiveGreyJpeg(64, 64, 0).chopped(2), 3LL << 30, "");
     },
     kRefused, "Invalid picture: more data than a JPEG of its size holds"},
    {"64x64 baseline stating 65500x65500, whose data runs on for 3 GB", StatingOver3GB(65500, 65500), kRefused,
     "Invalid picture: a picture of 65500 x 65500 pixels, too large to read: 16367 MB at 32 bits a pixel, past "
     "the 128 MB limit"},
    {"64x64 baseline stating 5000x65000, whose data runs on for 3 GB", StatingOver3GB(5000, 65000), kRefused,
     "Invalid picture: a picture of 5000 x 65000 pixels, too large to read: 1240 MB at 32 bits a pixel, past "
     "the 128 MB limit"},
    {"2680x2680 grey, coded arithmetically, a refinement of every coefficient",
     Made([] { return testenv::RefinedTileJpeg(2680, 2680, 1); }), QSize(2680, 2680), ""},
    {"2680x2680 grey, coded arithmetically, 198 refinements of every coefficient",
     Made([] { return testenv::RefinedTileJpeg(2680, 2680, 198); }), kRefused, kTooManyScans},
    {"the same, its refinements and end in one piece of the file as its decoder reads it",
     Made([] { return testenv::RefinedTileJpeg(2680, 2680, 198, true); }), kRefused, kTooManyScans},
    {"1024x1024 grey, coded arithmetically, 1,000 refinements of every coefficient",
     Made([] { return testenv::RefinedTileJpeg(1024, 1024, 1000); }), kRefused, kTooManyScans},
    {"64x64 with an ICC profile in 255 pieces and a comment",
     Made([] { return WithSegments(SmallJpegWithSegments(0xE2, 255), 0xFE, 1); }), QSize(64, 64), ""},
    {"64x64 with 65,536 empty comment segments", Made([] { return SmallJpegWithSegments(0xFE, 65536); }), kRefused,
     kTooManySegments},
    {"64x64 with 65,536 empty Exif segments", Made([] { return SmallJpegWithSegments(0xE1, 65536); }), kRefused,
     kTooManySegments},
    {"64x64 with 65,536 empty ICC segments", Made([] { return SmallJpegWithSegments(0xE2, 65536); }), kRefused,
     kTooManySegments},
};

INSTANTIATE_TEST_SUITE_P(Jpeg, ReadPictureCase, testing::ValuesIn(kCostlyJpegs), CaseName);

// `width` x `height` of random colours and alpha in `format`.
QImage NoiseIn(int width, int height, QImage::Format format) { return Noise(width, height).convertToFormat(format); }

// The gradient, its colours' lowest bits random in its first `rows` rows:
// data that compresses as the PNG test suite's pictures do.
QImage Speckled(int width, int height, int rows, QImage::Format format)
{
    std::mt19937 random(2026);
    QImage picture = GradientOf(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < rows; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] ^= random() & 0x01010101u;
    }
    return picture.convertToFormat(format);
}

// A 16x16 RGB PNG, a 16x16 and a 32x32 one with alpha (an icon's).
QByteArray SmallPng() { return testenv::RgbPng(GradientOf(16, 16)); }
QByteArray SmallIcon() { return testenv::PngOf(GradientOf(16, 16, QImage::Format_ARGB32)); }
QByteArray Icon() { return testenv::PngOf(GradientOf(32, 32, QImage::Format_ARGB32)); }

// The PNG `made` up to its chunk of `type`, then a chunk of `chunk` stating 2 GB that runs on to the file's end.
std::function<void(const QString&)> RunningOn(std::function<QByteArray()> made, const char* chunk, const char* type)
{
    return [=](const QString& path) {
        const QByteArray png = made();
        // The chunk's length comes before its type.
        const qsizetype at = png.indexOf(type, 8) - 4;
        ASSERT_GT(at, 8);
        const QByteArray head = QByteArray("\x7F\xFF\xFF\xFF", 4) + chunk;
        testenv::writeSparse(path, png.left(at) + head, 0x7FFFFFFF, QByteArray(4, '\0') + png.mid(at));
    };
}

// `tEXt` text chunks, then `count` compressed ones.
QByteArray Texts(int count, int tEXt)
{
    QByteArray chunks;
    for (int i = 0; i < tEXt; ++i) chunks += testenv::PngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray::number(i));
    return chunks + testenv::CompressedTexts(count, 4096);
}

// An ICC profile of 500 KB of noise in an iCCP chunk.
QByteArray NoiseIccp()
{
    QByteArray profile(500 * 1024, '\0');
    std::mt19937 random(2026);
    for (char& b : profile) b = char(random());
    return testenv::PngChunk("iCCP", QByteArray("ICC profile\0\0", 13) + qCompress(profile).mid(4));
}

// An ICC profile of `tags` tags, each in its place or one byte past it
// (a place the decoder warns of), stating `stated` bytes (zeros after its
// tags), or its bytes without its signature; in an iCCP chunk, its stream
// after `emptyBlocks` empty blocks of codes of their own where given.
QByteArray ProfileOf(int tags, bool misplaced, bool signature = true, qsizetype stated = 0, int emptyBlocks = -1)
{
    QByteArray p(std::max<qsizetype>(stated, 132 + 12 * tags + 4), '\0');
    const auto put = [&p](int at, quint32 value) { qToBigEndian(value, p.data() + at); };
    put(0, quint32(p.size()));
    put(8, 0x02100000);  // version 2.1
    p.replace(12, 12, "mntrRGB XYZ ");
    if (signature) p.replace(36, 4, "acsp");
    put(68, 0xF6D6), put(72, 0x10000), put(76, 0xD32D);  // the D50 white
    put(128, quint32(tags));
    for (int t = 0; t < tags; ++t) {
        p.replace(132 + 12 * t, 4, "desc");
        put(136 + 12 * t, quint32(132 + 12 * tags + (misplaced ? 1 : 0)));
    }
    const QByteArray stream = emptyBlocks < 0 ? qCompress(p).mid(4) : testenv::ZlibAfterEmptyBlocks(p, emptyBlocks);
    return testenv::PngChunk("iCCP", QByteArray("ICC profile\0\0", 13) + stream);
}

// Suggested palettes of `entries` colours in all, 8 bits a sample, 65,536 a palette at most.
QByteArray Palettes(int entries)
{
    QByteArray chunks;
    for (int left = entries; left > 0; left -= 65536)
        chunks += testenv::PngChunk("sPLT", QByteArray("colours\0\x08", 9) + QByteArray(6 * std::min(left, 65536), '\x40'));
    return chunks;
}

// Exif of `bytes` in one chunk, as a camera writes it: its byte order first.
QByteArray ExifOf(qsizetype bytes)
{
    return testenv::PngChunk("eXIf", QByteArray("MM\0*", 4) + QByteArray(bytes - 4, '\0'));
}

// A photo tool's XMP packet of 110 KB as an iTXt, and again hex-coded in
// the "Raw profile" zTXt an image converter keeps it in: 332 KB of text.
QByteArray PhotoText()
{
    QByteArray xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF><rdf:Description>\n";
    for (int i = 0; xmp.size() < 110 * 1024; ++i)
        xmp += "<dc:subject>keyword " + QByteArray::number(i) + "</dc:subject>\n";
    const QByteArray xmpHex = xmp.toHex();
    QByteArray rawProfile = "\nxmp\n" + QByteArray::number(xmp.size()).rightJustified(8) + "\n";
    for (qsizetype at = 0; at < xmpHex.size(); at += 72) rawProfile += xmpHex.mid(at, 72) + "\n";
    return testenv::PngChunk("iTXt", QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) + xmp) +
           testenv::PngChunk("zTXt", QByteArray("Raw profile type xmp\0\0", 22) + qCompress(rawProfile).mid(4));
}

// 16x16 yellow.
QImage Yellow()
{
    QImage yellow(16, 16, QImage::Format_RGB32);
    yellow.fill(Qt::yellow);
    return yellow;
}

// 16x16, 200 compressed texts of 7.9 MB before its pixels.
QByteArray TextPng() { return testenv::WithPngChunks(testenv::RgbPng(Yellow()), testenv::CompressedTexts(200, 7900000)); }

// An animation's further frames, each a frame control and its data (noise: 530 KB).
QByteArray AnimationFrames()
{
    std::mt19937 random(2026);
    QByteArray frames;
    for (int frame = 1, sequence = 0; frame <= 24; ++frame) {
        QByteArray control(26, '\0'), data(4 + 530 * 1024, '\0');
        qToBigEndian(quint32(sequence++), control.data());
        qToBigEndian(quint32(640), control.data() + 4);
        qToBigEndian(quint32(480), control.data() + 8);
        qToBigEndian(quint32(sequence++), data.data());
        std::generate(data.begin() + 4, data.end(), [&random] { return char(random()); });
        frames += testenv::PngChunk("fcTL", control) + testenv::PngChunk("fdAT", data);
    }
    return frames;
}

// A 16x16 PNG's signature and IHDR, then a text chunk stating `stated`
// bytes, the file ending `held` bytes into it (a sparse file).
std::function<void(const QString&)> TextCutShort(quint32 stated, qint64 held)
{
    return [=](const QString& path) {
        QByteArray head(4, '\0');
        qToBigEndian(stated, head.data());
        testenv::writeSparse(path, SmallPng().left(33) + head + "tEXt", held, "");
    };
}

// `count` empty chunks of `type`.
QByteArray EmptyChunks(QByteArrayView type, int count) { return testenv::PngChunk(type, {}).repeated(count); }

// 16x16, its last row spoilt, with 20 MB of private chunks before its pixels.
QByteArray PrivatePng()
{
    return testenv::WithPngChunks(testenv::RgbPng(Yellow(), false, true),
                                  testenv::PngChunk("prVt", QByteArray(1 << 20, '\0')).repeated(20));
}

const QString kTooMuchText = "Invalid picture: too much text for a PNG";
const QString kTooMuchMetadata = "Invalid picture: more metadata than a PNG of its size holds";
const QString kTooManyChunks = "Invalid picture: too many chunks for a PNG of its size";
const QString kTooManyBlocks = "Invalid picture: compressed data in far more blocks than encoders write";
const QString kUnreadable = "Invalid picture: Unable to read image data";
const QString kListedLonger = "Invalid picture: a PNG listed as far longer than it is";
const QString kTooLarge8193 =
    "Invalid picture: a picture of 8193 x 4096 pixels, too large to read: 129 MB at 32 bits a pixel, past the 128 "
    "MB limit";
const QString kTooLargeMillion =
    "Invalid picture: a picture of 1000000 x 1000000 pixels, too large to read: 3814698 MB at 32 bits a pixel, "
    "past the 128 MB limit";

// An icon file of a PNG stating 1,000,000 x 1,000,000, 100 compressed texts of 7.9 MB before its pixels.
QByteArray IconOfAMillionSquared()
{
    return testenv::IconFileOf({{testenv::StatingSize(
        testenv::WithPngChunks(SmallIcon(), testenv::CompressedTexts(100, 7900000)), 1000000, 1000000)}});
}

// A PNG is read only when it costs a bounded work to decode, and then exactly
// as the reader reads it: real kinds show (a snapshot as MAME writes it, a
// palette, grey, 16 bits a channel, alpha, interlaced rows, pixels that hardly
// compress, a few dozen text chunks, an ICC profile of 500 KB, Exif, a
// photo's XMP stored twice as text on a picture of any size, more text on a
// large picture, an animation's further frames; the largest picture the
// reader makes whole, in a test of its own), however their pixels' data is
// cut into chunks (chunks of one byte; a row to each chunk, in tests of their
// own). A file cut short within a chunk is left to the reader, which says so,
// unless the chunk states more than the bounds allow. A file of far more text
// than its size accounts for, plain or compressed (texts that would inflate to
// gigabytes among them), whose private chunk or pixels' data runs on for
// gigabytes, or which holds a million chunks (of its pixels' data, past a
// million rows; others, past a few thousand, wherever they lie) is refused
// before its decoder starts, in a bounded time and read no further than the
// bound; so is one stating a size the decoder or the reader refuses, before
// its chunks are crossed. The same holds of an icon or cursor file's PNG read
// as a picture (its first one as a snapshot), walked and decoded once however
// many entries name it, and an icon file whose entry states far more bytes
// than its PNG takes is refused unread; one that lists a PNG after another
// shows either.
const PictureCase kCostlyPngs[] = {
    {"pong's snapshot, as MAME 0.251 writes it (RGB, text after the pixels)",
     Made([] { return testenv::readAll(testenv::fixture("pictures/pong-snapshot.png")); }), QSize(1552, 240), ""},
    {"256 colours", Made([] { return testenv::PngOf(GradientOf(300, 200).convertToFormat(QImage::Format_Indexed8)); }),
     QSize(300, 200), ""},
    {"grey", Made([] { return testenv::PngOf(GradientOf(300, 200, QImage::Format_Grayscale8)); }), QSize(300, 200),
     ""},
    {"16 bits a channel with alpha", Made([] { return testenv::PngOf(GradientOf(300, 200, QImage::Format_RGBA64)); }),
     QSize(300, 200), ""},
    {"alpha", Made([] { return testenv::PngOf(GradientOf(300, 200, QImage::Format_ARGB32)); }), QSize(300, 200), ""},
    {"interlaced", Made([] { return testenv::RgbPng(GradientOf(301, 203), true); }), QSize(301, 203), ""},
    {"45 text chunks and 3 compressed ones", Made([] { return testenv::WithPngChunks(SmallPng(), Texts(3, 45)); }),
     QSize(16, 16), ""},
    {"compressed texts inflating to 480 KB",
     Made([] { return testenv::WithPngChunks(SmallPng(), testenv::CompressedTexts(6, 80 * 1024)); }), QSize(16, 16),
     ""},
    {"an ICC profile of 500 KB and Exif",
     Made([] { return testenv::WithPngChunks(SmallPng(), NoiseIccp() + ExifOf(64 * 1024)); }), QSize(16, 16), ""},
    {"Exif of 1,000,000 bytes", Made([] { return testenv::WithPngChunks(SmallPng(), ExifOf(1000000)); }),
     QSize(16, 16), ""},
    {"an icon file of a 32x32 PNG with Exif of 1,000,000 bytes, which its decoder reads a byte at a time",
     Made([] { return testenv::IconFileOf({{testenv::WithPngChunks(Icon(), ExifOf(1000000))}}); }), QSize(32, 32),
     ""},
    {"16x16 stating 8192x4096 at 16 bits a sample, which the reader makes at 64 bits a pixel, 48 MB of private "
     "chunks before its pixels",
     Made([] {
         return testenv::WithPngChunks(
             testenv::StatingSize(testenv::PngOf(GradientOf(16, 16, QImage::Format_RGBA64)), 8192, 4096),
             testenv::PngChunk("prVt", QByteArray(1 << 20, '\0')).repeated(48));
     }),
     kRefused,
     "Invalid picture: a picture of 8192 x 4096 pixels, too large to read: 256 MB at 64 bits a pixel, past the "
     "128 MB limit"},
    {"1,100 compressed texts inflating to 7.9 MB each",
     Made([] { return testenv::WithPngChunks(SmallPng(), testenv::CompressedTexts(1100, 7900000)); }), kRefused,
     kTooMuchText},
    {"compressed texts inflating to 560 KB",
     Made([] { return testenv::WithPngChunks(SmallPng(), testenv::CompressedTexts(7, 80 * 1024)); }), kRefused,
     kTooMuchText},
    {"a text of 600 KB",
     Made([] {
         return testenv::WithPngChunks(
             SmallPng(), testenv::PngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(600 * 1024, 'x')));
     }),
     kRefused, kTooMuchText},
    {"a private chunk of 2 GB before the pixels", RunningOn(SmallPng, "prVt", "IDAT"), kRefused, kTooMuchMetadata},
    {"an IDAT chunk of 2 GB after the pixels", RunningOn(SmallPng, "IDAT", "IEND"), kRefused,
     "Invalid picture: more data than a PNG of its size holds"},
    {"a million empty IDAT chunks after the pixels",
     Made([] { return testenv::WithPngChunks(SmallPng(), EmptyChunks("IDAT", 1000000), "IEND"); }), kRefused,
     kTooManyChunks},
    {"IDAT chunks of 1 byte: 16x16 RGBA, 360 of them",
     Made([] { return testenv::WithIdatPieces(testenv::PngOf(Speckled(16, 16, 16, QImage::Format_ARGB32)), 1); }),
     QSize(16, 16), ""},
    {"IDAT chunks of 1 byte: 32x32 16-bit RGB, 872",
     Made([] { return testenv::WithIdatPieces(testenv::PngOf(Speckled(32, 32, 16, QImage::Format_RGBX64)), 1); }),
     QSize(32, 32), ""},
    {"IDAT chunks of 1 byte: 64x64 RGB, 1,353",
     Made([] { return testenv::WithIdatPieces(testenv::PngOf(Speckled(64, 64, 18, QImage::Format_RGB32)), 1); }),
     QSize(64, 64), ""},
    {"IDAT chunks of 1 byte: 64x64 RGB noise, some 12,400",
     Made([] { return testenv::WithIdatPieces(testenv::PngOf(NoiseIn(64, 64, QImage::Format_RGB32)), 1); }),
     QSize(64, 64), ""},
    {"a 256x192 picture with a photo's XMP as text twice",
     Made([] { return testenv::WithPngChunks(testenv::PngOf(GradientOf(256, 192)), PhotoText()); }), QSize(256, 192),
     ""},
    {"a 4000x3000 photo with its XMP as text twice",
     Made([] { return testenv::WithPngChunks(testenv::PngOf(GradientOf(4000, 3000)), PhotoText()); }),
     QSize(4000, 3000), ""},
    {"3000x2000 with 300 compressed comments of 1 KB",
     Made([] {
         return testenv::WithPngChunks(testenv::PngOf(GradientOf(3000, 2000)), testenv::CompressedTexts(300, 1024));
     }),
     QSize(3000, 2000), ""},
    {"noise, RGB", Made([] { return testenv::RgbPng(NoiseIn(600, 400, QImage::Format_RGB32)); }), QSize(600, 400), ""},
    {"noise, RGB interlaced", Made([] { return testenv::RgbPng(NoiseIn(600, 400, QImage::Format_RGB32), true); }),
     QSize(600, 400), ""},
    {"noise, 16-bit RGBA", Made([] { return testenv::PngOf(NoiseIn(600, 400, QImage::Format_RGBA64)); }),
     QSize(600, 400), ""},
    {"7 texts of 80 KB",
     Made([] {
         return testenv::WithPngChunks(
             SmallPng(),
             testenv::PngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(80 * 1024, 'x')).repeated(7));
     }),
     kRefused, kTooMuchText},
    {"compressed iTXt texts inflating to 560 KB",
     Made([] { return testenv::WithPngChunks(SmallPng(), testenv::CompressedTexts(7, 80 * 1024, true)); }), kRefused,
     kTooMuchText},
    {"a chunk stating more bytes than the file holds",
     Made([] { return testenv::WithPngChunks(SmallPng(), QByteArray("\x6A\xAA\xAA\xAAtRNS\0\0\0\0\0\0", 14)); }),
     kRefused, kUnreadable},
    {"an animation of 24 frames of 640x480 beside its first picture, 12 MB",
     Made([] {
         return testenv::WithPngChunks(
             testenv::WithPngChunks(testenv::PngOf(GradientOf(640, 480)),
                                    testenv::PngChunk("acTL", QByteArray("\0\0\0\x19\0\0\0\0", 8))),
             AnimationFrames(), "IEND");
     }),
     QSize(640, 480), ""},
    {"a PNG stating 1,000,000 x 1,000,000, a private chunk of 2 GB before its pixels",
     RunningOn([] { return testenv::StatingSize(SmallPng(), 1000000, 1000000); }, "prVt", "IDAT"), kRefused, kTooLargeMillion},
    {"an icon file of a PNG of 200 compressed texts", Made([] { return testenv::IconFileOf({{TextPng()}}); }),
     kRefused, kTooMuchText},
    {"an icon file whose entry states 4 GB for its 32x32 PNG",
     [](const QString& path) {
         const QByteArray icon = Icon();
         testenv::writeSparse(path, testenv::IconFileOf({{icon, 0xFFFFFFFF}}), 0xFFFFFFFFLL - icon.size(), "");
     },
     kRefused, kListedLonger},
    {"an icon file whose entry states its 32x32 PNG's length", Made([] { return testenv::IconFileOf({{Icon()}}); }),
     QSize(32, 32), ""},
    {"a text chunk stating 2 GB, the file ending 100 bytes into it", TextCutShort(0x7FFFFFFF, 100), kRefused,
     kUnreadable},
    {"a text chunk stating 700 MB, the file ending 16 bytes short of it", TextCutShort(700 << 20, (700 << 20) - 16),
     kRefused, kUnreadable},
    {"a good 4x100,000 RGBA picture, then 100,000 empty private chunks",
     Made([] {
         return testenv::WithPngChunks(testenv::PngOf(GradientOf(4, 100000, QImage::Format_ARGB32)),
                                       EmptyChunks("prVt", 100000), "IEND");
     }),
     kRefused, kTooManyChunks},
    {"a PNG stating 5x4,000,000, then 1,200,000 empty IDAT chunks",
     Made([] { return testenv::WithPngChunks(testenv::StatingSize(SmallPng(), 5, 4000000), EmptyChunks("IDAT", 1200000)); }),
     kRefused, kUnreadable},
    {"an icon file of 4 entries at one offset, differing in their bit count, naming a 16x16 PNG of 20 MB of "
     "private chunks, its last row spoilt",
     Made([] { return testenv::IconFileOf({{PrivatePng(), -1, 4}}); }), kRefused, kUnreadable},
    {"the same as a cursor file, its entries differing in their hot spots",
     Made([] { return testenv::IconFileOf({{PrivatePng(), -1, 4}}, 2); }), kRefused, kUnreadable},
    {"2000x1500 with 700 KB of iTXt",
     Made([] {
         return testenv::WithPngChunks(
             testenv::PngOf(GradientOf(2000, 1500)),
             testenv::PngChunk("iTXt", QByteArray("Comment\0\0\0\0\0", 12) + QByteArray(700 * 1024, 'x')));
     }),
     QSize(2000, 1500), ""},
    {"16x16 stating 8192x4096 RGBA, compressed texts inflating to 126 MB",
     Made([] {
         return testenv::WithPngChunks(testenv::StatingSize(SmallIcon(), 8192, 4096),
                                       testenv::CompressedTexts(16, 7900000));
     }),
     kRefused, kTooMuchText},
    {"32x32 stating 32x1,000,000 interlaced, 1,200,000 empty IDAT chunks",
     Made([] {
         return testenv::WithPngChunks(testenv::StatingSize(testenv::RgbPng(GradientOf(32, 32), true), 32, 1000000),
                                       EmptyChunks("IDAT", 1200000));
     }),
     kRefused, kTooManyChunks},
    {"a PNG stating 8193x4096, 200 compressed texts of 7.9 MB before its pixels",
     Made([] { return testenv::StatingSize(TextPng(), 8193, 4096); }), kRefused, kTooLarge8193},
    {"an icon file of a PNG of 200 compressed texts, then a 32x32 PNG",
     Made([] { return testenv::IconFileOf({{TextPng()}, {Icon()}}); }), kRefused, kTooMuchText, QSize(32, 32)},
    {"an icon file whose entry states 1 MB more than its 32x32 PNG",
     Made([] {
         const QByteArray icon = Icon();
         return testenv::IconFileOf({{icon, icon.size() + (1 << 20)}}) + QByteArray(1 << 20, '\0');
     }),
     kRefused, kListedLonger},
    {"an icon file of a 32x32 PNG, then a 16x16 PNG", Made([] { return testenv::IconFileOf({{Icon()}, {SmallIcon()}}); }),
     QSize(32, 32), ""},
    {"a 256x256 picture whose pixels' data runs on past its rows, 64 MB of zeros",
     Made([] { return testenv::WithPixelsRunningOn(testenv::PngOf(GradientOf(256, 256)), 64 << 20); }), kRefused,
     "Invalid picture: more data than a PNG of its size holds"},
    {"a 256x256 picture whose pixels' data runs on past its rows, 60 KB of zeros",
     Made([] { return testenv::WithPixelsRunningOn(testenv::PngOf(GradientOf(256, 256)), 60 * 1024); }),
     QSize(256, 256), ""},
    {"16x16, then 20,000 empty IDAT chunks after its pixels' data",
     Made([] { return testenv::WithPngChunks(SmallPng(), EmptyChunks("IDAT", 20000), "IEND"); }), kRefused,
     kTooManyChunks},
    {"a suggested palette of 256 colours", Made([] { return testenv::WithPngChunks(SmallPng(), Palettes(256)); }),
     QSize(16, 16), ""},
    {"suggested palettes of 180,000 colours, 1 MB",
     Made([] { return testenv::WithPngChunks(SmallPng(), Palettes(180000)); }), kRefused, kTooMuchMetadata},
    {"an ICC profile of 1,000 tags out of place",
     Made([] { return testenv::WithPngChunks(SmallPng(), ProfileOf(1000, true)); }), QSize(16, 16), ""},
    {"an ICC profile of 2,000 tags out of place",
     Made([] { return testenv::WithPngChunks(SmallPng(), ProfileOf(2000, true)); }), kRefused,
     "Invalid picture: an ICC profile of far more tags than real ones hold"},
    {"a profile's bytes of 2,000 tags without its signature",
     Made([] { return testenv::WithPngChunks(SmallPng(), ProfileOf(2000, true, false)); }), QSize(16, 16), ""},
    {"16 ICC profiles of 70 tags out of place",
     Made([] { return testenv::WithPngChunks(SmallPng(), ProfileOf(70, true).repeated(16)); }), kRefused,
     "Invalid picture: an ICC profile of far more tags than real ones hold"},
    {"17 ICC profiles of 3 tags", Made([] { return testenv::WithPngChunks(SmallPng(), ProfileOf(3, false).repeated(17)); }),
     kRefused, "Invalid picture: far more ICC profiles than real files hold"},
    {"Exif of 2 MB in 32 chunks", Made([] { return testenv::WithPngChunks(SmallPng(), ExifOf(64 * 1024).repeated(32)); }),
     kRefused, kTooMuchMetadata},
    {"a compressed text after 15 empty blocks of codes of their own",
     Made([] {
         return testenv::WithPngChunks(SmallPng(), testenv::PngChunk("zTXt", QByteArray("Comment\0\0", 9) +
                                                                               testenv::ZlibAfterEmptyBlocks("text", 15)));
     }),
     QSize(16, 16), ""},
    {"two ICC profiles of 3 tags stating 7.9 MB",
     Made([] { return testenv::WithPngChunks(SmallPng(), ProfileOf(3, false, true, 7900000).repeated(2)); }), kRefused,
     "Invalid picture: an ICC profile far larger than real ones"},
    {"an ICC profile of 3 tags stating 7.9 MB",
     Made([] { return testenv::WithPngChunks(SmallPng(), ProfileOf(3, false, true, 7900000)); }), QSize(16, 16), ""},
    {"an ICC profile after 2,000 empty blocks of codes of their own",
     Made([] { return testenv::WithPngChunks(SmallPng(), ProfileOf(3, false, true, 0, 2000)); }), kRefused,
     kTooManyBlocks},
    {"a compressed text after 12,000 empty blocks of codes of their own, 140 KB",
     Made([] {
         return testenv::WithPngChunks(SmallPng(), testenv::PngChunk("zTXt", QByteArray("Comment\0\0", 9) +
                                                                               testenv::ZlibAfterEmptyBlocks("text", 12000)));
     }),
     kRefused, kTooManyBlocks},
    {"compressed texts of 100 KB each, 6 of them, whose streams inflate to a word",
     Made([] {
         return testenv::WithPngChunks(SmallPng(), testenv::PngChunk("zTXt", QByteArray("Comment\0\0", 9) +
                                                                               qCompress("word").mid(4) +
                                                                               QByteArray(100 * 1024, 'x'))
                                                       .repeated(6));
     }),
     kRefused, kTooMuchText},
    {"256x256 RGBA whose pixels' data starts with 10,000 empty blocks of codes of their own",
     Made([] {
         return testenv::WithPixelsAfterEmptyBlocks(testenv::PngOf(GradientOf(256, 256, QImage::Format_ARGB32)), 10000);
     }),
     kRefused, kTooManyBlocks},
    {"256x256 RGBA whose pixels' data starts with 500 empty stored blocks",
     Made([] {
         return testenv::WithPixelsAfterEmptyBlocks(testenv::PngOf(GradientOf(256, 256, QImage::Format_ARGB32)), 500,
                                                    false);
     }),
     QSize(256, 256), ""},
    {"256x256 RGBA whose pixels' data starts with 5,000 empty stored blocks",
     Made([] {
         return testenv::WithPixelsAfterEmptyBlocks(testenv::PngOf(GradientOf(256, 256, QImage::Format_ARGB32)), 5000,
                                                    false);
     }),
     kRefused, kTooManyBlocks},
    {"64x64 RGBA whose pixels' data starts with 16 empty blocks of codes of their own, in IDAT chunks of 1 byte",
     Made([] {
         return testenv::WithIdatPieces(
             testenv::WithPixelsAfterEmptyBlocks(testenv::PngOf(GradientOf(64, 64, QImage::Format_ARGB32)), 16), 1);
     }),
     QSize(64, 64), ""},
    {"the same after 17 empty blocks of codes of their own",
     Made([] {
         return testenv::WithIdatPieces(
             testenv::WithPixelsAfterEmptyBlocks(testenv::PngOf(GradientOf(64, 64, QImage::Format_ARGB32)), 17), 1);
     }),
     kRefused, kTooManyBlocks},
    {"IDAT chunks of 1 byte: 128x128 16-bit RGBA noise, some 100,000",
     Made([] { return testenv::WithIdatPieces(testenv::PngOf(NoiseIn(128, 128, QImage::Format_RGBA64)), 1); }),
     QSize(128, 128), ""},
    {"an icon file of a PNG stating 1,000,000 x 1,000,000, 100 compressed texts of 7.9 MB before its pixels",
     Made(IconOfAMillionSquared), kRefused, kTooLargeMillion},
    {"an icon file of two entries naming one 32x32 PNG, the first stating 40 bytes too few",
     [](const QString& path) {
         const QByteArray icon = Icon();
         QByteArray file = testenv::IconFileOf({{icon, -1, 2}});
         qToLittleEndian(quint32(icon.size() - 40), file.data() + 6 + 8);
         testenv::writeAll(path, file);
     },
     kRefused, kUnreadable, QSize(32, 32)},
};

INSTANTIATE_TEST_SUITE_P(Png, ReadPictureCase, testing::ValuesIn(kCostlyPngs), CaseName);

// An icon file's PNG stating a size the reader refuses is refused by its
// walk at its header, not by the budget: none of its texts (790 MB as they
// inflate, with no budget to stop them) is inflated, and most of the file,
// where they lie, is not read.
TEST(ReadPicture, AnIconFilesPngOfASizeTheReaderRefusesIsRefusedAtItsHeader)
{
    testenv::ensureApp();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.ico";
    const QByteArray icon = IconOfAMillionSquared();
    testenv::writeAll(path, icon);
    const ThreadWork work =
        ThreadWorkOf([&] { EXPECT_TRUE(core::ReadBestPicture(path, [](QSize) { return 0; }, {1e9, 0}).isNull()); });
    EXPECT_EQ(work.decoded.inflated, 0) << testing::PrintToString(work);
    EXPECT_LT(work.bytes, icon.size() / 2) << testing::PrintToString(work);
}

// A PNG shows, exactly as the reader makes it, as an encoder that flushes
// every row writes it: each row, or each row of an interlaced picture's
// passes, in an IDAT chunk of its own, on pictures of up to hundreds of
// thousands of rows (a strip one pixel wide among them).
const PictureCase kRowFlushedPngs[] = {
    {"a row to each IDAT chunk: 256x1024 grey",
     Made([] { return testenv::RowFlushedPng(GradientOf(256, 1024, QImage::Format_Grayscale8)); }), QSize(256, 1024),
     ""},
    {"a row to each IDAT chunk: 100x3000 RGBA",
     Made([] { return testenv::RowFlushedPng(GradientOf(100, 3000, QImage::Format_ARGB32)); }), QSize(100, 3000), ""},
    {"a row to each IDAT chunk: 64x4000 grey",
     Made([] { return testenv::RowFlushedPng(GradientOf(64, 4000, QImage::Format_Grayscale8)); }), QSize(64, 4000),
     ""},
    {"a row to each IDAT chunk: 10x20000 RGB", Made([] { return testenv::RowFlushedPng(GradientOf(10, 20000)); }),
     QSize(10, 20000), ""},
    {"a row to each IDAT chunk: 5x40000 RGB noise",
     Made([] { return testenv::RowFlushedPng(NoiseIn(5, 40000, QImage::Format_RGB32)); }), QSize(5, 40000), ""},
    {"a row to each IDAT chunk: 4x400,000 RGBA",
     Made([] { return testenv::RowFlushedPng(GradientOf(4, 400000, QImage::Format_ARGB32)); }), QSize(4, 400000), ""},
    {"a row to each IDAT chunk: 32x100,000 grey",
     Made([] { return testenv::RowFlushedPng(GradientOf(32, 100000, QImage::Format_Grayscale8)); }),
     QSize(32, 100000), ""},
    {"a row to each IDAT chunk: 1x40,000 grey",
     Made([] { return testenv::RowFlushedPng(GradientOf(1, 40000, QImage::Format_Grayscale8)); }), QSize(1, 40000),
     ""},
    {"a row to each IDAT chunk: 1x100,000 grey",
     Made([] { return testenv::RowFlushedPng(GradientOf(1, 100000, QImage::Format_Grayscale8)); }), QSize(1, 100000),
     ""},
    {"a row of a pass to each IDAT chunk: 4x100,000 grey interlaced",
     Made([] { return testenv::RowFlushedInterlacedPng(GradientOf(4, 100000, QImage::Format_Grayscale8)); }),
     QSize(4, 100000), ""},
    {"a row of a pass to each IDAT chunk: 64x100,000 grey interlaced, 187,501 of them",
     Made([] { return testenv::RowFlushedInterlacedPng(GradientOf(64, 100000, QImage::Format_Grayscale8)); }),
     QSize(64, 100000), ""},
};

INSTANTIATE_TEST_SUITE_P(RowFlushed, ReadPictureCase, testing::ValuesIn(kRowFlushedPngs), CaseName);

// The largest PNGs the reader makes whole (8192x4096 at 32 bits a pixel, its
// 128 MB, of colours or of 16-bit grey) show, exactly as the reader makes
// them, and one a column wider is refused with its size.
const PictureCase kLargestPngs[] = {
    {"8192x4096, the largest the reader makes whole",
     Made([] { return testenv::PngOf(GradientOf(8192, 4096, QImage::Format_ARGB32)); }), QSize(8192, 4096), ""},
    {"8193x4096", Made([] { return testenv::PngOf(QImage(8193, 4096, QImage::Format_Grayscale8)); }), kRefused,
     kTooLarge8193},
    {"8192x4096 16-bit grey, the largest the reader makes whole",
     Made([] {
         QImage ramp(8192, 4096, QImage::Format_Grayscale16);
         for (int y = 0; y < ramp.height(); ++y) {
             auto* row = reinterpret_cast<quint16*>(ramp.scanLine(y));
             for (int x = 0; x < ramp.width(); ++x) row[x] = quint16(x * 8 + y);
         }
         return testenv::PngOf(ramp);
     }),
     QSize(8192, 4096), ""},
};

INSTANTIATE_TEST_SUITE_P(Largest, ReadPictureCase, testing::ValuesIn(kLargestPngs), CaseName);

// What a read stopped for its budget says, with the CPU seconds it was
// allowed to a tenth.
TEST(TooSlowPicture, SaysTheSecondsOfWorkItWasStoppedAfter)
{
    const struct {
        double seconds;
        const char* figure;
    } cases[] = {{5.4, "5.4"}, {0.06, "0.1"}, {1.0, "1.0"}, {12.345, "12.3"}};
    for (const auto& c : cases)
        EXPECT_EQ(core::TooSlowPicture(c.seconds),
                  QString("Too slow to read: its decoding was stopped after %1 s of work, far longer than a real "
                          "picture of its size takes")
                      .arg(c.figure));
}

// What `read` takes with no budget to stop it, the least of three (a
// picture's fresh memory costs the first more).
double LeastCpu(const std::function<void()>& read)
{
    double least = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double cpu = testenv::CpuSeconds();
        read();
        least = std::min(least, testenv::CpuSeconds() - cpu);
    }
    return least;
}

// A file whose read a budget stops, its size as a read within the budget
// for its size shows it (kRefused: the reader makes none), and what its
// decoder's work is counted in.
struct BudgetCase {
    const char* file;
    std::function<QByteArray()> bytes;
    QSize size;
    long long testenv::DecoderWork::*work = &testenv::DecoderWork::inflated;
};
void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.file; }

const BudgetCase kBudgetCases[] = {
    {"2000x2000 RGBA noise", [] { return testenv::PngOf(Noise(2000, 2000)); }, QSize(2000, 2000)},
    {"an icon file of a 2000x2000 interlaced PNG of noise",
     [] { return testenv::IconFileOf({{testenv::RgbPng(Noise(2000, 2000), true)}}); }, QSize(2000, 2000)},
    {"2000x2000 bitmap",
     [] {
         QByteArray bitmap;
         QBuffer buffer(&bitmap);
         buffer.open(QIODevice::WriteOnly);
         EXPECT_TRUE(QImageWriter(&buffer, "bmp").write(Noise(2000, 2000).convertToFormat(QImage::Format_RGB32)));
         return bitmap;
     },
     QSize(2000, 2000), &testenv::DecoderWork::readBytes},
    {"an icon file of four 2048x2048 PNGs that fail at their last row",
     [] {
         // Four distinct pictures of zeros, their last rows spoilt.
         std::vector<testenv::IconEntry> failing;
         for (int i = 0; i < 4; ++i) failing.push_back({testenv::ZerosPng(2048 + i, 2048, true)});
         return testenv::IconFileOf(failing);
     },
     kRefused},
};

// Each of them a test of its own, which the test shards share.
class ReadPictureOfABudget : public testing::TestWithParam<BudgetCase> {};

// A read stops once it has spent its CPU budget, wherever the time goes (a
// walk, a decoder reading a plain file, an icon file's PNG decoded from its
// entry's bytes, a bitmap's decoder, which would make a picture of what it
// read), where the decoder next reads: some 16 KB of the file, 1 KB of a
// PNG's data, which may inflate to 1 MB of rows (testenv::kUnderWay): spent
// halfway through its read, it does no more once its clock finds it spent,
// and no longer wanted (the same stop) three quarters into its work, no more
// than that. The file is then refused as too slow to read. Every try of an
// icon file spends one budget: four tries within half their cost stop short
// of three quarters of their work. The budgets are shares of what the reads
// take here, so the checks hold on a machine of any speed and load. The
// budget grows with the size the file states: the same files are shown
// within the budget every read has.
TEST_P(ReadPictureOfABudget, StopsOnceItIsSpent)
{
    testenv::ensureApp();
    const BudgetCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    testenv::writeAll(path, c.bytes());
    const QString unreadable = "Invalid picture: Unable to read image data";
    const auto best = [](QSize) { return 0; };
    const core::PictureBudget none{1e9, 0};
    // The work of `read` in the case's measure.
    const auto workOf = [&c](const std::function<void()>& read) { return testenv::WorkOf(read).*c.work; };
    // Half of what its read takes here: past its walks, within its decoding.
    long long whole = 0;
    const core::PictureBudget half{
        LeastCpu([&] { whole = workOf([&] { core::ReadPicture(path, nullptr, {}, none); }); }) / 2, 0};
    testenv::ExpectSpentReadsStopAtOnce(path, half);
    testenv::DecoderWork threeQuarters;
    threeQuarters.*c.work = whole * 3 / 4;
    testenv::ExpectStopsAtOnceMarkedAt(path, threeQuarters);

    // A budget for its size, as fast as this machine decodes.
    core::PictureBudget forItsSize{0.01, 100e-9};
    forItsSize.slowness = core::MachineSlowness();
    QString error;
    EXPECT_EQ(core::ReadPicture(path, &error, {}, forItsSize).size(), c.size);
    EXPECT_EQ(error, c.size == kRefused ? unreadable : "");
    EXPECT_EQ(core::ReadBestPicture(path, best, forItsSize).size(), c.size);
    EXPECT_EQ(core::ReadBestPicture(path, best).size(), c.size);
    if (c.size != kRefused) return;
    // Four tries, each within a budget of half their cost, and all within it together.
    long long tries = 0;
    const double seconds = LeastCpu([&] { tries = workOf([&] { core::ReadBestPicture(path, best, none); }); });
    ASSERT_GT(tries, 3 * whole) << "the icon file's four pictures were not all tried";
    const long long spent =
        workOf([&] { EXPECT_TRUE(core::ReadBestPicture(path, best, {seconds / 2, 0}).isNull()); });
    EXPECT_LT(spent, tries * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Picture, ReadPictureOfABudget, testing::ValuesIn(kBudgetCases),
                         [](const testing::TestParamInfo<BudgetCase>& info) {
                             return testenv::TestNameOf(info.param.file);
                         });

// Chunks after a PNG's pixels cost the program no call to the system each:
// the decoder asks the file's size at each read there, four times a chunk,
// and is answered from the size asked once at the file's open (a few calls
// asking the file's status in all, where 64,000 would be one a question);
// their bytes come from reads ahead (a read of the system for 2 KB at least,
// on the average), and the file is read twice, by the walk and the decoder,
// and its start again by the other walk and the look at its format.
TEST(ReadPicture, ChunksAfterThePixelsCostWhatTheDecoderSpendsOnThem)
{
    testenv::ensureApp();
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // Empty private chunks after the pixels' data, nearly as many as a PNG may hold.
    const QByteArray png = testenv::WithPngChunks(testenv::PngOf(picture), testenv::PngChunk("prVt", {}).repeated(16000),
                                                  "IEND");
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    testenv::writeAll(path, png);
    const long long status = testenv::ThreadFileStatusCalls();
    const ThreadWork work = ThreadWorkOf([&] { EXPECT_EQ(core::ReadPicture(path).size(), QSize(16, 16)); });
    EXPECT_LT(testenv::ThreadFileStatusCalls() - status, 64) << "calls asking the file's status";
    EXPECT_LE(work.calls, work.bytes / 2048 + 32) << testing::PrintToString(work);
    EXPECT_LE(work.bytes, 2 * png.size() + (256 << 10)) << testing::PrintToString(work);
}

// Read at a smaller size where the decoder scales, a picture costs what its
// whole size costs to decode: one too large to read whole is refused as it is
// without a size asked for, never decoded at the smaller size. The reader
// counts at least 32 bits a pixel against its limit, a grey one's too, so a
// grey JPEG is shown or refused alike at every size asked for.
TEST(ReadPicture, AtASizeAskedForOnlyWhatWouldBeReadWhole)
{
    testenv::ensureApp();
    QTemporaryDir dir;
    const auto fit = [](QSize) { return QSize(400, 400); };
    const QString small = dir.path() + "/small.png";
    testenv::writeAll(small, testenv::ProgressiveGreyJpeg(1600, 1600, 9));
    QString error;
    EXPECT_EQ(core::ReadPicture(small, &error, fit).size(), QSize(400, 400));
    EXPECT_EQ(error, "");
    // 5792 x 5792 x 4 bytes is within the reader's 128 MB, 5793 x 5793 x 4 past it.
    for (const int side : {5792, 5793}) {
        SCOPED_TRACE(side);
        const QString grey = dir.path() + QString("/grey%1.png").arg(side);
        QImage picture(side, side, QImage::Format_Grayscale8);
        picture.fill(128);
        ASSERT_TRUE(picture.save(grey, "JPEG", 50));
        const bool within = side == 5792;
        error.clear();
        const QImage whole = core::ReadPicture(grey, &error);
        EXPECT_EQ(whole.size(), within ? QSize(side, side) : QSize(0, 0));
        EXPECT_EQ(error, within ? ""
                                : "Invalid picture: a picture of 5793 x 5793 pixels, too large to read: 129 MB at 32 "
                                  "bits a pixel, past the 128 MB limit");
        const QString refusedWhole = error;
        error.clear();
        EXPECT_EQ(core::ReadPicture(grey, &error, fit).size(), within ? QSize(400, 400) : QSize(0, 0));
        EXPECT_EQ(error, refusedWhole);
    }
    // Grey, 11585 x 11585, of 60 passes (within the bound on scans): a second
    // or two to decode at any size, but never read whole, so refused at its
    // header: not a row of its blocks decoded, most of its data not read.
    const QString crafted = dir.path() + "/crafted.png";
    testenv::writeAll(crafted, testenv::ProgressiveGreyJpeg(11585, 11585, 59));
    error.clear();
    const ThreadWork work = ThreadWorkOf([&] { EXPECT_EQ(core::ReadPicture(crafted, &error, fit).size(), QSize(0, 0)); });
    EXPECT_EQ(work.decoded.jpegSteps, 0) << testing::PrintToString(work);
    EXPECT_LT(work.bytes, QFileInfo(crafted).size() / 2) << testing::PrintToString(work);
    EXPECT_EQ(error, "Invalid picture: a picture of 11585 x 11585 pixels, too large to read: 512 MB at 32 bits a "
                     "pixel, past the 128 MB limit");
}

// What a read of the file at `path` does, with no budget to stop it, and the
// CPU seconds it takes, the least of three.
struct UnstoppedRead {
    testenv::DecoderWork work;
    double seconds = 0;
};

UnstoppedRead ReadUnstopped(const QString& path)
{
    UnstoppedRead read;
    read.seconds = LeastCpu([&] {
        read.work = testenv::WorkOf(
            [&] { EXPECT_FALSE(core::ReadPicture(path, nullptr, {}, core::PictureBudget{1e9, 0}).isNull()); });
    });
    return read;
}

// A read stops within its budget whatever its decoder does between two reads
// of the file: an arithmetic-coded scan may refine every coefficient of a
// large picture from 20 bytes, and one piece of the file as its decoder reads
// it may hold a hundred such scans. The decoder is stopped between any two
// rows of blocks it takes in: spent among the refinements, the read is
// refused as too slow, and takes in no more than the row under way once its
// clock finds it spent; no longer wanted (the same stop) a quarter into
// them, no more than that.
TEST(ReadPicture, StopsWithinItsBudgetBetweenTheScansOfItsDecoder)
{
    testenv::ensureApp();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    // 2680x2680 grey: its first passes, then 60 refinements (within the bound
    // on scans) in one piece, some 25 ms each.
    testenv::writeAll(path, testenv::RefinedTileJpeg(2680, 2680, 1));
    const UnstoppedRead first = ReadUnstopped(path);
    testenv::writeAll(path, testenv::RefinedTileJpeg(2680, 2680, 60, true));
    const UnstoppedRead whole = ReadUnstopped(path);
    const long long refinements = whole.work.jpegSteps - first.work.jpegSteps;
    ASSERT_GT(refinements, first.work.jpegSteps);
    // Spent among the refinements, whatever the picture's size and data.
    core::PictureBudget budget;
    budget.perByte = budget.perArithmeticByte = 0;
    budget.seconds = first.seconds + (whole.seconds - first.seconds) / 4;
    testenv::ExpectSpentReadsStopAtOnce(path, budget);
    testenv::ExpectStopsAtOnceMarkedAt(path, {0, first.work.jpegSteps + refinements / 4});
}

// A progressive JPEG's decoder puts its whole picture out after its last read
// of the file: a read stops within its budget there too, its decoder stopped
// between any two rows it puts out: spent halfway through the read, it is
// refused as too slow, and puts out no more than the row under way once its
// clock finds it spent; no longer wanted (the same stop) halfway through the
// rows it puts out, no more than that.
TEST(ReadPicture, StopsWithinItsBudgetWhileItsDecoderPutsThePictureOut)
{
    testenv::ensureApp();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    // 2048x2048 of one colour, progressive: a few KB, its read all putting it
    // out, a row at each of its last 2,048 steps.
    QImage flat(2048, 2048, QImage::Format_RGB32);
    flat.fill(Qt::darkCyan);
    testenv::writeAll(path, JpegOf(flat, true));
    const UnstoppedRead putOut = ReadUnstopped(path);
    const core::PictureBudget half{putOut.seconds / 2, 0, 0, 0};
    testenv::ExpectSpentReadsStopAtOnce(path, half, true);
    testenv::ExpectStopsAtOnceMarkedAt(path, {0, putOut.work.jpegSteps - 1024});
}

// A read's budget is the reading thread's own CPU time: a read held up (a
// stopped process, a suspended machine) or the work of other threads spends
// none of it. Once spent, it says so within a millisecond of the thread's time.
// Its own time before the work (starting a thread, waking, on a loaded machine
// a few ms) counts as well.
TEST(PictureBudget, IsTheReadingThreadsCpuTime)
{
    const auto work = [](double seconds) {
        for (const double end = ThreadSeconds() + seconds; ThreadSeconds() < end;) {
        }
    };
    const double started = ThreadSeconds();
    core::BudgetClock clock(core::PictureBudget{0.05, 0});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(clock.spent());
    std::thread(work, 0.2).join();
    EXPECT_FALSE(clock.spent());
    const double start = ThreadSeconds();
    while (!clock.spent() && ThreadSeconds() - start < 1) {
    }
    EXPECT_GE(ThreadSeconds() - started, 0.05);
    EXPECT_LT(ThreadSeconds() - start, 0.06);
}

// The machine's slowness only ever raises a budget: a machine faster than the
// one the figures were measured on keeps them, a slower one gets as many
// times more as it is slower.
TEST(PictureBudget, ItsSlownessIsOneAtLeast)
{
    EXPECT_EQ(core::SlownessOf(0), 1);
    EXPECT_EQ(core::SlownessOf(1e-6), 1);
    const double slower = core::SlownessOf(1.0);
    EXPECT_GT(slower, 100);
    EXPECT_DOUBLE_EQ(core::SlownessOf(2.0), 2 * slower);
    EXPECT_GE(core::MachineSlowness(), 1);
}

// `budget`'s figures for a picture's size, data and colours, scaled `by`,
// with `seconds` besides (next to nothing).
core::PictureBudget Scaled(core::PictureBudget budget, double by, double seconds = 0.005)
{
    budget.seconds = seconds;
    budget.perByte *= by;
    budget.perArithmeticByte *= by;
    budget.perHuffmanByte *= by;
    budget.perXpmColour *= by;
    budget.perXpmLookup *= by;
    budget.perXpmTableByte *= by;
    return budget;
}

// `picture`'s colours as netpbm writes a plain (text) PPM of 16 bits a
// sample: what a PPM costs its decoder the most for its size.
QByteArray PlainPpm16(const QImage& picture)
{
    QByteArray text = "P3\n" + QByteArray::number(picture.width()) + ' ' + QByteArray::number(picture.height()) +
                      "\n65535\n";
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            for (const int sample : {qRed(row[x]), qGreen(row[x]), qBlue(row[x])})
                text += QByteArray::number(sample * 257) + ' ';
            if (x % 4 == 3) text += '\n';
        }
        text += '\n';
    }
    return text;
}

// A valid picture of those that cost their decoder the most for their size,
// format and data.
struct CostliestPicture {
    const char* file;
    std::function<QByteArray()> bytes;
};

const CostliestPicture kCostliestPictures[] = {
    {"2048x2048 RGBA noise on a gradient", [] { return testenv::PngOf(Noise(2048, 2048, true)); }},
    {"1024x1024 noise at quality 100, coded arithmetically, progressive, its colour whole",
     [] { return testenv::ArithmeticJpegOf(Noise(1024, 1024), true, 100, true); }},
    {"1024x1024 CMYK noise at quality 100, progressive", [] { return testenv::CmykJpegOf(Noise(1024, 1024), true); }},
    {"2048x2048 GIF of noise",
     [] {
         std::vector<unsigned char> greys(2048 * 2048);
         std::mt19937 random(2026);
         for (unsigned char& g : greys) g = static_cast<unsigned char>(random());
         return testenv::UncompressedGif(2048, 2048, greys);
     }},
    {"1024x1024 plain PPM of noise at 16 bits a sample", [] { return PlainPpm16(Noise(1024, 1024)); }},
    {"724x724 XPM of a colour a pixel at 3 characters a pixel", [] { return testenv::Xpm(724, 724, 724 * 724, 3); }},
    {"512x512 XPM of a colour a pixel at 4 characters a pixel", [] { return testenv::Xpm(512, 512, 512 * 512, 4); }},
    {"1024x1024 XPM of all 8,464 colours 2 characters a pixel tell apart",
     [] { return testenv::Xpm(1024, 1024, 92 * 92, 2); }},
};

// Each of them a test of its own, which the test shards share.
class DefaultBudget : public testing::TestWithParam<CostliestPicture> {};

// The valid pictures of the test below.
TEST_P(DefaultBudget, ShowsAValidPictureWithinAThirdOfItsFiguresAndRefusesItWithinAThirtieth)
{
    testenv::ensureApp();
    const core::PictureBudget budget = core::PictureBudget::OfThisMachine();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    testenv::writeAll(path, GetParam().bytes());
    // The reader learns a GIF's size by scanning the whole file (16 MB of
    // codes here, some ms, several times that in a sanitized build), within
    // the figures' base; it is in the base of the third below.
    const double asked = ThreadSeconds();
    QImageReader(path).size();
    core::PictureBudget third = Scaled(budget, 1.0 / 3);
    third.seconds += 3 * (ThreadSeconds() - asked);
    third.slowness *= testenv::kAllocatorSlowness;
    QString error;
    bool shown = false;
    for (int read = 0; read < 3 && !shown; ++read) {
        error.clear();  // what a refused try said is not the shown read's
        shown = !core::ReadPicture(path, &error, {}, third).isNull();
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(shown ? error.isEmpty() : TooSlow(error)) << error.toStdString();
    // Refused as fast as the figures' own machine decodes: a slower machine
    // spends more, and a loaded one's measure of its slowness, which may
    // double the figures, would blur the check.
    core::PictureBudget least = Scaled(budget, 1.0 / 30);
    least.slowness = 1;
    error.clear();
    EXPECT_TRUE(core::ReadPicture(path, &error, {}, least).isNull());
    EXPECT_TRUE(TooSlow(error)) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ValidPicture, DefaultBudget, testing::ValuesIn(kCostliestPictures),
                         [](const testing::TestParamInfo<CostliestPicture>& info) {
                             return testenv::TestNameOf(info.param.file);
                         });

// The default budget of a read is a few times what a valid picture like it
// costs, of its stated size, its format, its amount of data and an XPM's
// colours, as fast as this machine decodes: each valid picture above, of those
// that cost their decoder the most for their size, format and data (XPMs of a
// colour a pixel, and of all the colours two characters tell apart), is shown
// within a third of the budget's figures for them (a busy or a slower machine
// shows it too; a burst of load on the read alone is given two more tries) and
// refused within a thirtieth of them. A format no walk reads gets its own
// share of the figure for its size: a GIF whose codes each repeat a long
// string costs far more than a real one, and is refused within it. A 128x128
// file whose scans would cost its decoder ten seconds is stopped at about a
// second. (Each costs several times what it is allowed, so that a slowness
// measured in a burst of load, which may more than double it, lets neither
// through.)
TEST(ReadPicture, ItsDefaultBudgetIsAFewTimesWhatAValidPictureCosts)
{
    testenv::ensureApp();
    const core::PictureBudget budget = core::PictureBudget::OfThisMachine();
    ASSERT_GE(budget.slowness, 1.0);
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    {
        // Some 5 s of codes: seven times the figures for its size and more (more than twice where
        // the machine's slowness was measured in a burst of load), less than a PNG's.
        testenv::writeAll(path, testenv::LongestStringsGif(QSize(2048, 2048), 512 * 1024));
        const core::PictureBudget figures = Scaled(budget, 1);
        const double allowed =
            figures.slowness * (figures.seconds + core::PerByteShare("gif") * figures.perByte * 2048 * 2048 * 4);
        // Stopped where its decoder next reads, 4 KB of codes (some 50 ms) after its budget.
        QString error;
        double cpu = testenv::CpuSeconds();
        EXPECT_TRUE(core::ReadPicture(path, &error, {}, figures).isNull());
        EXPECT_TRUE(TooSlow(error)) << error.toStdString();
        EXPECT_LT(testenv::CpuSeconds() - cpu, allowed + 0.2);
        cpu = testenv::CpuSeconds();
        EXPECT_TRUE(core::ReadBestPicture(path, [](QSize) { return 0; }, figures).isNull());
        EXPECT_LT(testenv::CpuSeconds() - cpu, allowed + 0.2);
    }
    testenv::writeAll(path, testenv::RepeatedNoiseScansJpeg(128, 128, 5000));
    const double allowed = budget.seconds * budget.slowness;
    QString error;
    const double cpu = testenv::CpuSeconds();
    EXPECT_TRUE(core::ReadPicture(path, &error).isNull());
    const double spent = testenv::CpuSeconds() - cpu;
    EXPECT_TRUE(TooSlow(error)) << error.toStdString();
    EXPECT_GT(spent, allowed - 0.05);
    EXPECT_LT(spent, allowed + 0.2);
}

// An XPM's colours are in its budget as its header states them, no more than
// the file can hold: one whose reader works far beyond what its header states
// (a huge line, a colour padded with a huge name or with spaces, a colour
// count the file cannot hold) is shown or refused as the reader makes it with
// the default budget (a sanitized build's allocator's slowness in it), and stopped as too slow at a thirtieth of the figures
// (and a twentieth of a second: the memory a read of many colours frees may
// cost the next read's first allocation some ms), as fast as the figures' own
// machine decodes. A valid XPM's budget is the same for a cabinet icon.
TEST(ReadPicture, AnXpmsBudgetCountsNoMoreColoursThanItsHeaderStatesAndItsFileHolds)
{
    testenv::ensureApp();
    core::PictureBudget budget = core::PictureBudget::OfThisMachine();
    budget.slowness *= testenv::kAllocatorSlowness;
    const QByteArray start = "/* XPM */\nstatic char *pong[] = {\n\"2 2 2 1\",\n";
    const QByteArray red = "\"a c red\",\n", blue = "\"b c blue\",\n", rows = "\"ab\",\n\"ba\"\n};\n";
    const qint64 huge = 16 << 20;
    // 800,000 colours of four characters, each in the least bytes, of 16,777,216 stated.
    QByteArray entries;
    for (int colour = 0; colour < 800000; ++colour) {
        entries += '"';
        for (int c = colour, i = 0; i < 4; ++i, c /= 90) entries += char('#' + c % 90);
        entries += "c #\"";
    }
    const struct {
        const char* file;
        QByteArray bytes;
        QSize size;  // as the reader makes it, kRefused where it refuses it
    } cases[] = {
        {"a row of 16 MB", start + red + blue + "\"ab" + QByteArray(huge, 'a') + "\",\n\"ba\"\n};\n", QSize(2, 2)},
        {"a colour named in 16 MB", start + "\"a c " + QByteArray(huge, 'x') + "\",\n" + blue + rows, QSize(2, 2)},
        {"a colour padded with 16 MB of spaces", start + "\"a" + QByteArray(huge, ' ') + "c red\",\n" + blue + rows,
         QSize(2, 2)},
        {"16,777,216 colours stated, 800,000 listed", "/* XPM */\n\"1 1 16777216 4\"\n" + entries, kRefused},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testenv::writeAll(path, c.bytes);
        QString error;
        EXPECT_EQ(core::ReadPicture(path, &error, {}, budget).size(), c.size);
        EXPECT_EQ(error, c.size == kRefused ? "Invalid picture: Unable to read image data" : "");
        core::PictureBudget least = Scaled(budget, 1.0 / 30, 0.05);
        least.slowness = 1;
        error.clear();
        EXPECT_TRUE(core::ReadPicture(path, &error, {}, least).isNull());
        EXPECT_TRUE(TooSlow(error)) << error.toStdString();
        EXPECT_TRUE(core::ReadBestPicture(path, [](QSize) { return 0; }, least).isNull());
    }
    // A valid one is shown as the reader makes it, as a snapshot and, within
    // a third of the figures, as a cabinet icon.
    testenv::writeAll(path, testenv::Xpm(362, 362, 362 * 362, 3));
    const QImage alone = QImageReader(path).read();
    ASSERT_EQ(alone.size(), QSize(362, 362));
    EXPECT_TRUE(core::ReadPicture(path, nullptr, {}, budget) == alone);
    QImage best;
    for (int read = 0; read < 3 && best.isNull(); ++read)
        best = core::ReadBestPicture(path, [](QSize) { return 0; }, Scaled(budget, 1.0 / 3));
    EXPECT_TRUE(best == alone);
}

// An XPM's header is found where the reader finds it, past a long comment
// too, and its numbers read as the reader reads them, leading zeros and plus
// signs too: such an XPM has the budget for its colours that it has with its
// header plain, and is shown as the reader shows it (the figures, with a
// twentieth of a second besides: the memory a read of many colours frees may
// cost the next read's first allocation some ms); without that budget (the
// figures for its size alone, next to nothing besides) each is stopped.
TEST(ReadPicture, AnXpmsHeaderIsReadWhereAndAsTheReaderReadsIt)
{
    testenv::ensureApp();
    core::PictureBudget budget = Scaled(core::PictureBudget::OfThisMachine(), 1, 0.05);
    budget.slowness *= testenv::kAllocatorSlowness;
    core::PictureBudget sizeAlone = budget;
    sizeAlone.seconds = 0.005;
    sizeAlone.perXpmColour = sizeAlone.perXpmLookup = sizeAlone.perXpmTableByte = 0;
    const QByteArray plain = testenv::Xpm(512, 512, 512 * 512, 3);
    const QByteArray header = "\"512 512 262144 3\"", comment = "/* columns rows colors chars-per-pixel */";
    ASSERT_TRUE(plain.contains(header) && plain.contains(comment));
    const auto with = [&plain](const QByteArray& before, const QByteArray& after) {
        return QByteArray(plain).replace(before, after);
    };
    const struct {
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"its header plain", plain},
        {"5,000 bytes of comment before its header", with(comment, "/* " + QByteArray(5000, 'x') + " */")},
        {"its width in ten digits", with(header, "\"0000000512 512 262144 3\"")},
        {"plus signs", with(header, "\"+512 +512 +262144 +3\"")},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testenv::writeAll(path, c.bytes);
        const QImage alone = QImageReader(path).read();
        ASSERT_EQ(alone.size(), QSize(512, 512));
        QString error;
        QImage shown;
        for (int read = 0; read < 3 && shown.isNull(); ++read) {
            error.clear();  // what a refused try said is not the shown read's
            shown = core::ReadPicture(path, &error, {}, budget);
        }
        EXPECT_TRUE(shown == alone) << error.toStdString();
        error.clear();
        EXPECT_TRUE(core::ReadPicture(path, &error, {}, sizeAlone).isNull());
        EXPECT_TRUE(TooSlow(error)) << error.toStdString();
    }
}

// An XPM's budget counts its colour table's bytes, the words of its entries
// costing the reader more than the figure a colour: with the figure for
// those bytes alone, twice the reader's own read of an XPM of the longest
// real entries over the file's bytes, it is shown (with a twentieth of a
// second besides, as above), and at an eighth of that figure (a quarter of
// its read, next to nothing besides) stopped; a file of two colours, one
// named in 16 MB, counts the bytes of two long entries at most, and is
// stopped at once at that figure (counting its bytes would show it).
TEST(ReadPicture, AnXpmsBudgetCountsItsColourTablesBytes)
{
    testenv::ensureApp();
    const QByteArray xpm = testenv::Xpm(256, 256, 256 * 256, 3, testenv::XpmEntries::Long);
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    testenv::writeAll(path, xpm);
    double read = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double cpu = testenv::CpuSeconds();
        EXPECT_EQ(QImageReader(path).read().size(), QSize(256, 256));
        read = std::min(read, testenv::CpuSeconds() - cpu);
    }
    const core::PictureBudget bytesAlone{.seconds = 0.05,
                                         .perByte = 0,
                                         .perArithmeticByte = 0,
                                         .perHuffmanByte = 0,
                                         .perXpmColour = 0,
                                         .perXpmLookup = 0,
                                         .perXpmTableByte = 2 * read / double(xpm.size())};
    QString error;
    QImage shown;
    for (int run = 0; run < 3 && shown.isNull(); ++run) {
        error.clear();  // what a refused try said is not the shown read's
        shown = core::ReadPicture(path, &error, {}, bytesAlone);
    }
    EXPECT_EQ(shown.size(), QSize(256, 256)) << error.toStdString();
    core::PictureBudget little = bytesAlone;
    little.seconds = 0.005;
    little.perXpmTableByte /= 8;
    error.clear();
    EXPECT_TRUE(core::ReadPicture(path, &error, {}, little).isNull());
    EXPECT_TRUE(TooSlow(error)) << error.toStdString();
    testenv::writeAll(path, "/* XPM */\nstatic char *pong[] = {\n\"2 2 2 1\",\n\"a c " + QByteArray(16 << 20, 'x') +
                                "\",\n\"b c blue\",\n\"ab\",\n\"ba\"\n};\n");
    little.perXpmTableByte = bytesAlone.perXpmTableByte;
    error.clear();
    EXPECT_TRUE(core::ReadPicture(path, &error, {}, little).isNull());
    EXPECT_TRUE(TooSlow(error)) << error.toStdString();
}

// An icon file's PNG is decoded within the read's budget, not only walked
// within it: a budget between what its walk costs and what its whole read
// costs stops it. Its budget grows with its size: the same budget with some
// time for each byte of its stated size shows it.
TEST(ReadPicture, AnIconFilesPngIsDecodedWithinTheBudget)
{
    testenv::ensureApp();
    // 2048x2048 RGBA of zeros, 21 KB: its decoding costs more than its walk.
    const QByteArray png = testenv::ZerosPng(2048, 2048);
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.ico";
    testenv::writeAll(path, testenv::IconFileOf({{png}}));
    const auto best = [](QSize) { return 0; };
    double walk = 1e9, read = 1e9;
    long long inflated = 0;
    for (int run = 0; run < 3; ++run) {
        QBuffer bytes;
        bytes.setData(png);
        bytes.open(QIODevice::ReadOnly);
        double cpu = testenv::CpuSeconds();
        EXPECT_TRUE(core::PngWorkBounded(bytes));
        walk = std::min(walk, testenv::CpuSeconds() - cpu);
        cpu = testenv::CpuSeconds();
        inflated = testenv::WorkOf([&] {
                       EXPECT_EQ(core::ReadBestPicture(path, best, {1e9, 0}).size(), QSize(2048, 2048));
                   }).inflated;
        read = std::min(read, testenv::CpuSeconds() - cpu);
    }
    ASSERT_GT(read, 1.5 * walk);
    const core::PictureBudget between{(walk + read) / 2, 0};
    // Each stops within the piece of the data its decoder holds (1 KB of
    // these zeros inflates to 1 MB of rows) once its clock finds it spent, or
    // once no longer wanted (the same stop) three quarters into what it
    // inflates, its walk's half behind it.
    testenv::ExpectSpentReadsStopAtOnce(path, between);
    testenv::ExpectStopsAtOnceMarkedAt(path, {inflated * 3 / 4});
    const core::PictureBudget forItsSize{between.seconds, 100e-9};
    EXPECT_EQ(core::ReadPicture(path, nullptr, {}, forItsSize).size(), QSize(2048, 2048));
    EXPECT_EQ(core::ReadBestPicture(path, best, forItsSize).size(), QSize(2048, 2048));
}

}  // namespace
