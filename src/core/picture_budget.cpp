#include "core/picture_budget.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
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

void BudgetClock::allowFor(qint64 bytes) { pictureBytes_ = std::max(pictureBytes_, bytes); }

void BudgetClock::allowForArithmeticData(qint64 bytes) { arithmeticBytes_ += bytes; }

double BudgetClock::allowed() const
{
    return budget_.slowness * (budget_.seconds + budget_.perByte * double(pictureBytes_) +
                               budget_.perArithmeticByte * double(arithmeticBytes_));
}

void BudgetClock::holdBack(qint64 samples, qint64 restBlocks)
{
    held_ = budget_.heldPerSample * double(samples) + budget_.heldPerBlock * double(restBlocks);
    // The clock is asked again at the next read: what is held back may spend it at once.
    asked_ = 0;
}

bool BudgetClock::spent()
{
    if (spent_) return true;
    if (budget_.unwanted && budget_.unwanted->load(std::memory_order_relaxed)) return spent_ = true;
    const double now = Seconds(CLOCK_MONOTONIC_COARSE);
    if (now - asked_ < 0.001) return false;
    asked_ = now;
    spent_ = ThreadSeconds() - start_ + budget_.slowness * held_ > allowed();
    return spent_;
}

}  // namespace core
