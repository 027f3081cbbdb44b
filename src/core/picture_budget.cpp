#include "core/picture_budget.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

namespace core {

namespace {

double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ThreadSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }

// What decoding the reference pictures takes the machine the figures were
// measured on (x86-64, Debian 12's Qt 6.4, libpng 1.6 and libjpeg-turbo
// 2.1), the least of a few tries: 780 to 960 microseconds, quiet, with eight
// busy loops or with eight loops copying memory beside.
constexpr double kReferenceSeconds = 850e-6;


// `picture` as the image writer writes it in `format`.
QByteArray Written(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    return writer.write(picture) ? bytes : QByteArray();
}

// The CPU seconds the least of a few decodings of a small PNG and a small
// JPEG of a photo's colours and some noise take this thread. Each is decoded
// into the same picture: what is measured is the decoders' work, not what
// the memory for a fresh picture costs the first time it is touched (in a
// virtual machine, or under a checking allocator, that alone is several times
// the work of a picture this small).
double ReferenceSeconds()
{
    QImage picture(256, 256, QImage::Format_ARGB32);
    std::mt19937 random(2026);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const unsigned noise = random();
            row[x] = qRgba(x + (noise & 15), y + (noise >> 4 & 15), (x ^ y) + (noise >> 8 & 15),
                           255 - (noise >> 12 & 15));
        }
    }
    const QByteArray pictures[] = {Written(picture, "png"), Written(picture, "jpeg")};
    QImage decoded[2];
    double least = 1e9;
    for (int run = 0; run < 9; ++run) {
        const double start = ThreadSeconds();
        for (int i = 0; i < 2; ++i) {
            QBuffer buffer;
            buffer.setData(pictures[i]);
            buffer.open(QIODevice::ReadOnly);
            QImageReader(&buffer).read(&decoded[i]);
        }
        // The first run loads the decoders.
        if (run > 0) least = std::min(least, ThreadSeconds() - start);
    }
    return least;
}

}  // namespace

double PerByteShare(const QByteArray& format)
{
    // The costliest real pictures of each, noise at 5792x5792 (a picture of
    // 128 MB as the reader makes it), CPU seconds of a read, quiet / beside
    // busy loops / beside loops copying memory, against the share's 16 s a
    // whole figure gives: a GIF of 256 colours 0.7-1.5 / 0.8-1.2 / 1.1-1.4 s;
    // a 24-bit bitmap 0.4-0.6 / 0.5-0.9 / 0.6-0.8; netpbm's plain PPM, at 16
    // bits a sample 4.7-7.1 / 7.0-8.2 / 5.8-5.9 (its text 590 MB), at 8 bits
    // 3.4-3.6 / 4.1-5.3 / 4.4-6.5; an XBM 0.3-0.4 / 0.3-0.4 / 0.4. The reader
    // detects an XBM by decoding it whole, within the budget's seconds. An
    // XPM keeps the whole figure (one of 256 colours costs 1.9-2.6 s); what
    // its colours cost beyond its size is in the budget of its own
    // (PictureBudget::perXpmColour).
    static const struct {
        const char* format;
        double share;
    } shares[] = {
        {"gif", 0.25}, {"bmp", 0.25}, {"dib", 0.25}, {"pbm", 1.75}, {"pgm", 1.75}, {"ppm", 1.75}, {"xbm", 0.125},
    };
    for (const auto& s : shares)
        if (format == s.format) return s.share;
    return 1;
}

double SlownessOf(double referenceSeconds) { return std::max(1.0, referenceSeconds / kReferenceSeconds); }

double MachineSlowness()
{
    static const double slowness = SlownessOf(ReferenceSeconds());
    return slowness;
}

PictureBudget PictureBudget::OfThisMachine()
{
    PictureBudget budget;
    budget.slowness = MachineSlowness();
    return budget;
}

BudgetClock::BudgetClock(const PictureBudget& budget) : budget_(budget), start_(ThreadSeconds()) {}

void BudgetClock::allowFor(qint64 bytes, double share) { pictureBytes_ = std::max(pictureBytes_, share * double(bytes)); }

void BudgetClock::allowForArithmeticData(qint64 bytes) { arithmeticBytes_ += bytes; }

void BudgetClock::allowForHuffmanData(qint64 bytes) { huffmanBytes_ += bytes; }

void BudgetClock::allowForXpm(qint64 colours, qint64 tableBytes, qint64 distinct, qint64 pixels)
{
    xpmSeconds_ = std::max(xpmSeconds_, budget_.perXpmColour * double(colours) +
                                            budget_.perXpmTableByte * double(tableBytes) +
                                            budget_.perXpmLookup * std::cbrt(double(distinct)) * double(pixels));
}

double BudgetClock::allowed() const
{
    return budget_.slowness * (budget_.seconds + budget_.perByte * pictureBytes_ +
                               budget_.perArithmeticByte * double(arithmeticBytes_) +
                               budget_.perHuffmanByte * double(huffmanBytes_) + xpmSeconds_);
}

bool BudgetClock::spent()
{
    if (spent_) return true;
    if (unwanted()) return spent_ = true;
    const double now = Seconds(CLOCK_MONOTONIC_COARSE);
    if (now - asked_ < 0.001) return false;
    asked_ = now;
    spent_ = ThreadSeconds() - start_ > allowed();
    return spent_;
}

}  // namespace core
