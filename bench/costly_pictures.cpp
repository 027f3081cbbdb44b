/*
 * Makes, once each, the picture files the benchmarks read. MakeCostlyPictures walks a table that
 * pairs each file name with a maker, skips any name already present as a file, and stops at the
 * first maker that fails. Most makers write under a temporary name and rename the result into
 * place only once it is complete. The RGB noise JPEGs go through a PPM handed to cjpeg, the real
 * snapshot comes from a MAME run, and the rest are built in memory.
 */
#include "costly_pictures.h"

#include "bench_support.h"
#include "arithmetic_jpeg.h"
#include "png_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QColor>
#include <QImage>
#include <QRandomGenerator>

#include <cstdio>

namespace bench {

namespace {

// Appends the low 16 bits of v, low byte first, which is the byte order of every 16-bit field in a
// GIF header and image descriptor.
void Little16(QByteArray& out, int v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

// LZW codes packed as GIF packs them: the first bit of a code in the lowest bit of a byte.
class CodePacker {
public:
    // The new code goes in above the count_ bits still pending, then whole bytes leave from the
    // bottom. Example: put(256, 9) on an empty packer emits 0x00 and keeps one set bit; put(0, 9)
    // then makes ten pending bits, emits 0x01 and keeps two zero bits.
    void put(int code, int width)
    {
        bits_ |= quint64(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_ += char(bits_ & 0xFF);
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    QByteArray end()
    {
        if (count_ > 0) bytes_ += char(bits_ & 0xFF);
        return bytes_;
    }
    qsizetype size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
    quint64 bits_ = 0;
    int count_ = 0;
};

// The bytes go to path.part first, and path is replaced by the rename only after the write and
// flush succeed. A failed write therefore leaves no file under path, and the next call makes it
// again.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path + ".part");
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) return false;
    f.close();
    QFile::remove(path);
    return QFile::rename(path + ".part", path);
}

constexpr int kSide = 5792;

// 5792x5792 colour noise as `cjpeg` writes it with `options`.
bool NoiseJpeg(platform::ProcessRunner& runner, const QString& path, const QStringList& options)
{
    // The file is a P6 header followed by kSide rows of three bytes a pixel. A row is 5792 * 3 =
    // 17376 bytes, which is 4344 whole 32-bit words, so fillRange covers it exactly. The inner
    // block closes the file before cjpeg reads it.
    const QString ppm = path + ".ppm";
    {
        QFile f(ppm);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(QStringLiteral("P6\n%1 %1\n255\n").arg(kSide).toLatin1());
        QRandomGenerator random(5792);
        QByteArray row(kSide * 3, '\0');
        for (int y = 0; y < kSide; ++y) {
            random.fillRange(reinterpret_cast<quint32*>(row.data()), row.size() / 4);
            if (f.write(row) != row.size()) return false;
        }
    }
    // cjpeg writes path.part. Its output logs are removed together with the PPM and any old file
    // under path before the rename.
    const ChildRun run = RunChild(runner, QStringLiteral("/usr/bin/cjpeg"),
                                  options + QStringList{QStringLiteral("-outfile"), path + ".part", ppm}, path + ".out");
    for (const QString& made : {ppm, path + ".out", path + ".out.err", path}) QFile::remove(made);
    return run.ok && QFile::rename(path + ".part", path);
}

bool LargePng(const QString& path)
{
    // Each channel is a gradient plus noise of -32 to 31 taken from its own 6-bit slice of one
    // random word, then clamped to 0..255. Example: at x = 4096 the red gradient is 4096 * 255 /
    // 8192 = 127, so a slice of 63 gives 158.
    constexpr int kWidth = 8192, kHeight = 4096;
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
    QRandomGenerator random(8192);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const quint32 noise = random.generate();
            auto channel = [&](int gradient, int shift) { return qBound(0, gradient + int((noise >> shift) & 63) - 32, 255); };
            line[x] = qRgba(channel(x * 255 / kWidth, 0), channel(y * 255 / kHeight, 6),
                            channel((x + y) * 255 / (kWidth + kHeight), 12), channel(255 - y * 127 / kHeight, 18));
        }
    }
    return picture.save(path + ".part.png", "PNG") && (QFile::remove(path), QFile::rename(path + ".part.png", path));
}

// 5792x5792 noise in its four components as a progressive CMYK JPEG at
// quality 100, as libjpeg writes it (cjpeg writes no CMYK).
bool CmykJpeg(const QString& path)
{
    // fillRange writes one random word per pixel into each ARGB32 row, so all four bytes of every
    // pixel are noise, alpha included.
    QImage noise(kSide, kSide, QImage::Format_ARGB32);
    QRandomGenerator random(5793);
    for (int y = 0; y < kSide; ++y)
        random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), kSide);
    return Write(path, testenv::CmykJpegOf(noise, true, 100));
}

// 640x480 of hues across and lightness down: many colours in any part of it.
bool Colourful(const QString& path)
{
    // Hue runs from 0 at the left to 639 * 359 / 640 = 358 at the right, and lightness from 40 at
    // the top to 40 + 479 * 175 / 480 = 214 at the bottom.
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor::fromHsl(x * 359 / 640, 255, 40 + y * 175 / 480));
    return picture.save(path + ".part.png", "PNG") && (QFile::remove(path), QFile::rename(path + ".part.png", path));
}

QByteArray FailingIcon()
{
    const QByteArray png = testenv::ZerosPng(8192, 4096, true);
    return testenv::IconFileOf({{png}, {png}, {png}, {png}});
}

// MAME's snapshot of the last frame of a second of pong, taken into a folder of its own.
bool RealSnapshot(platform::ProcessRunner& runner, const QString& path)
{
    // MAME's snapshot, cfg and nvram folders are pointed into a fresh work folder, which is
    // removed again whether or not the run succeeds. The SDL variables stay set for the rest of
    // this process.
    const QString work = path + ".mame";
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QStringList args{QStringLiteral("pong"), QStringLiteral("-video"), QStringLiteral("none"), QStringLiteral("-sound"),
                     QStringLiteral("none"), QStringLiteral("-seconds_to_run"), QStringLiteral("1"),
                     QStringLiteral("-skip_gameinfo")};
    for (const char* folder : {"snapshot_directory", "cfg_directory", "nvram_directory"})
        args << QStringLiteral("-%1").arg(QLatin1String(folder)) << work + "/" + folder;
    const ChildRun run = RunChild(runner, QStringLiteral("/usr/games/mame"), args, work + "/out.txt");
    const QString shot = work + "/snapshot_directory/pong/0000.png";
    // The picture counts as made only when MAME exited cleanly and left 0000.png in its pong
    // snapshot folder; the picture is copied out before the work folder goes.
    const bool made = run.ok && QFileInfo(shot).isFile() && (QFile::remove(path), QFile::copy(shot, path));
    QDir(work).removeRecursively();
    return made;
}

}  // namespace

// The screen is side x side, and flags 0xF7 declare a global table of 256 entries, where entry i
// is the grey (i, i, i). The descriptor places one side x side image at 0,0 with no local table.
// With the code size byte, the header comes to 792 bytes.
QByteArray RepeatingLzwGif(int side, qint64 bytes)
{
    QByteArray gif("GIF89a");
    Little16(gif, side);
    Little16(gif, side);
    gif += char(0xF7);  // a global table of 256 colours
    gif += char(0);
    gif += char(0);
    for (int i = 0; i < 256; ++i) gif += QByteArray(3, char(i));
    gif += char(0x2C);
    Little16(gif, 0);
    Little16(gif, 0);
    Little16(gif, side);
    Little16(gif, side);
    gif += char(0);
    constexpr int kMinCodeSize = 8, kClear = 1 << kMinCodeSize, kFirst = kClear + 2, kLast = 4095;
    gif += char(kMinCodeSize);

    // The first pixel, then each code the one the table is about to add:
    // the string before it and its first pixel again, one pixel longer.
    CodePacker codes;
    int width = kMinCodeSize + 1;
    codes.put(kClear, width);
    codes.put(0, width);
    int next = kFirst;
    // Data sub-blocks add a byte in 256.
    const qint64 data = (bytes - gif.size() - 2) * 255 / 256;
    // For 1 << 20 bytes: data = (1048576 - 792 - 2) * 255 / 256 = 1043689. That fills 4093
    // sub-blocks with a length byte each, so 792 + 1043689 + 4093 + 2 = 1048576 bytes, where the 2
    // is the block terminator and the trailer.
    while (codes.size() < data) {
        codes.put(next <= kLast ? next : kLast, width);
        // The width grows from 9 to 12 as next reaches 512, 1024 and 2048. Past 4095 it stays 12,
        // and every later code is 4095.
        if (next <= kLast) {
            ++next;
            if (next == (1 << width) && width < 12) ++width;
        }
    }
    const QByteArray packed = codes.end();
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += char(0x3B);
    return gif;
}

bool MakeCostlyPictures(platform::ProcessRunner& runner, const QString& folder)
{
    QDir().mkpath(folder);
    struct Maker {
        const char* name;
        std::function<bool(const QString&)> make;
    };
    const Maker makers[] = {
        {kRepeatingGif, [](const QString& p) { return Write(p, RepeatingLzwGif(5792, 1 << 20)); }},
        {kNoiseJpeg,
         [&](const QString& p) { return NoiseJpeg(runner, p, {"-arithmetic", "-progressive", "-quality", "100"}); }},
        {kSequentialJpeg,
         [&](const QString& p) { return NoiseJpeg(runner, p, {"-arithmetic", "-quality", "100", "-sample", "1x1"}); }},
        {kHuffmanJpeg,
         [&](const QString& p) { return NoiseJpeg(runner, p, {"-progressive", "-quality", "100", "-sample", "1x1"}); }},
        {kCmykJpeg, [](const QString& p) { return CmykJpeg(p); }},
        {kColourfulSnapshot, [](const QString& p) { return Colourful(p); }},
        {kLargePng, [](const QString& p) { return LargePng(p); }},
        {kFailingIcon, [](const QString& p) { return Write(p, FailingIcon()); }},
        {kRealSnapshot, [&](const QString& p) { return RealSnapshot(runner, p); }},
    };
    for (const Maker& m : makers) {
        const QString path = folder + "/" + m.name;
        // A file already under its name counts as made. A failure stops at once, and the files
        // made before it stay for the next call.
        if (QFileInfo(path).isFile()) continue;
        std::printf("making %s...\n", m.name);
        std::fflush(stdout);
        if (!m.make(path)) {
            std::fprintf(stderr, "could not make %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

}  // namespace bench
