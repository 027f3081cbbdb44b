#include "core/jpeg_scans.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace core {

namespace {

// The blocks all scans together may cover. Real encoders cover each block a
// few times, a few dozen at most (libjpeg's progression 6-10 scans): 2^27 is
// 64 passes over the largest grey picture the image reader makes whole (its
// 128 MB limit: 11585 x 11585 pixels, 2.1 million blocks), and about a second
// of a decoder's work when the scans hold nothing.
constexpr long long kMostBlocksDecoded = 1LL << 27;

// The device read a piece at a time.
class Bytes {
public:
    explicit Bytes(QIODevice& device) : device_(device) {}

    // The next byte; -1 at the end.
    int next()
    {
        if (at_ == buffer_.size() && !fill()) return -1;
        return static_cast<unsigned char>(buffer_[at_++]);
    }

    // A big-endian 16-bit number; -1 at the end.
    int word()
    {
        const int high = next(), low = next();
        return high < 0 || low < 0 ? -1 : high << 8 | low;
    }

    // The next `count` bytes; fewer at the end.
    QByteArray take(int count)
    {
        QByteArray out;
        while (out.size() < count && (at_ < buffer_.size() || fill())) {
            const qsizetype n = std::min<qsizetype>(count - out.size(), buffer_.size() - at_);
            out.append(buffer_.constData() + at_, n);
            at_ += n;
        }
        return out;
    }

    // Passes over `count` bytes.
    void skip(qint64 count)
    {
        while (count > 0 && (at_ < buffer_.size() || fill())) {
            const qsizetype n = std::min<qint64>(count, buffer_.size() - at_);
            at_ += n;
            count -= n;
        }
    }

    // The code of the next marker (the byte after 0xFF that is no fill, no
    // stuffed zero): what lies before it is a segment's rest or a scan's data.
    // -1 at the end.
    int nextMarker()
    {
        for (;;) {
            const void* ff = nullptr;
            while (!(ff = std::memchr(buffer_.constData() + at_, 0xFF, buffer_.size() - at_)))
                if (!fill()) return -1;
            at_ = static_cast<const char*>(ff) - buffer_.constData() + 1;
            int code = next();
            while (code == 0xFF) code = next();
            if (code != 0) return code;
        }
    }

private:
    bool fill()
    {
        buffer_.resize(64 * 1024);
        const qint64 got = device_.read(buffer_.data(), buffer_.size());
        buffer_.resize(std::max<qint64>(got, 0));
        at_ = 0;
        return got > 0;
    }

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype at_ = 0;
};

struct Component {
    int id, h, v;
};

// The frame: the picture's size and each component's sampling.
struct Frame {
    int width = 0, height = 0, hMax = 1, vMax = 1;
    std::vector<Component> components;

    explicit Frame(const QByteArray& s = {})
    {
        const auto at = [&s](int i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
        height = at(1) << 8 | at(2);
        width = at(3) << 8 | at(4);
        for (int c = 0, i = 6; c < at(5) && i + 2 < s.size(); ++c, i += 3) {
            components.push_back({at(i), at(i + 1) >> 4, at(i + 1) & 15});
            hMax = std::max(hMax, components.back().h);
            vMax = std::max(vMax, components.back().v);
        }
    }

    // The blocks the scan whose header is `s` covers.
    long long blocks(const QByteArray& s) const
    {
        const auto at = [&s](int i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
        const auto eighths = [](long long pixels, int of, int most) {
            return ((pixels * of + most - 1) / most + 7) / 8;
        };
        long long sum = 0;
        for (int c = 0; c < at(0); ++c)
            for (const Component& k : components)
                if (k.id == at(1 + 2 * c)) sum += eighths(width, k.h, hMax) * eighths(height, k.v, vMax);
        return sum;
    }
};

bool Standalone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

// SOF0-SOF15; 0xC4, 0xC8 and 0xCC are other segments.
bool StartOfFrame(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

bool JpegWorkBounded(QIODevice& device, QString* why)
{
    Bytes in(device);
    if (in.next() != 0xFF || in.next() != 0xD8 || in.next() != 0xFF) return true;
    Frame frame;
    long long blocks = 0;
    // Markers up to the end of the picture; the scans' data is skipped by
    // looking for the marker after it.
    int marker = in.next();
    while (marker == 0xFF) marker = in.next();
    for (; marker >= 0 && marker != 0xD9; marker = in.nextMarker()) {
        if (Standalone(marker)) continue;
        const int length = in.word();
        if (length < 2) return true;
        if (StartOfFrame(marker)) {
            frame = Frame(in.take(length - 2));
        } else if (marker == 0xDA) {
            // Even a scan of nothing costs its start.
            blocks += std::max(frame.blocks(in.take(length - 2)), 1LL);
            if (blocks > kMostBlocksDecoded) {
                if (why) *why = QStringLiteral("too many scans for a JPEG of its size");
                return false;
            }
        } else {
            in.skip(length - 2);
        }
    }
    return true;
}

}  // namespace core
