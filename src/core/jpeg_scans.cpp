#include "core/jpeg_scans.h"

#include "core/device_bytes.h"
#include "core/reader_message.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace core {

namespace {

// The work all scans together may ask for, in blocks walked by a first pass
// of the AC coefficients (other passes count more, see Frame::scan). Real
// encoders walk each block a few times (libjpeg's progression of 10 scans
// counts some 15 such walks a block). The largest picture the image reader
// makes whole is 5792 x 5792 (its 128 MB limit at 4 bytes a pixel, grey too):
// 0.5 million blocks grey, 1.6 million in colour. 2^27 is 256 walks over the
// grey one, 85 over the colour one. Read whole here (CPU time), a colour
// picture of that size as libjpeg writes it takes 0.4 s (baseline) or 0.75 s
// (progressive); the costliest files found within the bound, at that size in
// colour, take 2.2 s with 27 interleaved DC scans (5 MB), 2.2 s with 41 scans
// refining all 63 coefficients (200 KB), and 3.2 s with 256 sequential scans
// of one component each (33 MB, the data they hold decoded on top, as any
// picture's is).
constexpr long long kMostWork = 1LL << 27;

// The data a scan may hold for each block it covers: four times the most its
// 64 coefficients can take in the longest codes (some 250 bytes with every
// byte stuffed). Real scans hold a small part of that.
constexpr qint64 kMostBytesPerBlock = 1024;

// What may stand before a marker that no block accounts for: the padding of
// a scan's data, filler between segments.
constexpr qint64 kMostLooseBytes = 64 * 1024;

// The comment, Exif and ICC segments the image reader keeps, each kept at the
// end of a list it walks from the start: thousands cost seconds. Real files
// hold a few (an ICC profile at most 255).
constexpr int kMostKeptSegments = 1024;

// NextMarker's answer when no marker comes within its bound.
constexpr int kTooFar = -2;

// The code after a 0xFF just read, past any fill bytes; 0 for a stuffed zero.
int CodeAfterFF(DeviceBytes& in, qint64 until)
{
    int code;
    do {
        if (in.position() > until) return kTooFar;
        code = in.next();
    } while (code == 0xFF);
    return code;
}

// The code of the next marker (the byte after 0xFF that is no fill, no
// stuffed zero): what lies before it is a segment's rest or a scan's data.
// -1 at the end; kTooFar when none comes before `until` (a position).
int NextMarker(DeviceBytes& in, qint64 until)
{
    for (;;) {
        for (;;) {
            const QByteArrayView piece = in.buffered();
            const void* ff = piece.isEmpty() ? nullptr : std::memchr(piece.data(), 0xFF, size_t(piece.size()));
            if (ff) {
                in.advance(static_cast<const char*>(ff) - piece.data() + 1);
                break;
            }
            in.advance(piece.size());
            if (in.position() > until) return kTooFar;
            if (!in.fill()) return -1;
        }
        const int code = CodeAfterFF(in, until);
        if (code != 0) return code;
    }
}

struct Component {
    int id, h, v;
};

struct Scan {
    long long blocks = 0;  // the blocks it covers
    long long work = 0;    // what walking them costs, in first-pass walks
};

// The frame: the picture's size and each component's sampling.
struct Frame {
    int width = 0, height = 0, hMax = 1, vMax = 1;
    bool progressive = false;
    std::vector<Component> components;

    Frame() = default;
    Frame(int marker, const QByteArray& s)
    {
        const auto at = [&s](int i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
        progressive = (marker & 3) == 2;  // SOF2, SOF6, SOF10, SOF14
        height = at(1) << 8 | at(2);
        width = at(3) << 8 | at(4);
        for (int c = 0, i = 6; c < at(5) && i + 2 < s.size(); ++c, i += 3) {
            components.push_back({at(i), at(i + 1) >> 4, at(i + 1) & 15});
            hMax = std::max(hMax, components.back().h);
            vMax = std::max(vMax, components.back().v);
        }
    }

    // The scan whose header is `s`: the blocks of every component it names,
    // and what walking them costs. A pass of the DC coefficients decodes a
    // code for every block: it costs some 2.5 times a first pass of the AC
    // coefficients, whose data may end all its blocks in a few bytes, and is
    // counted 3 times. A pass that refines the AC coefficients looks at each
    // one of its band in every block, whether or not its data says anything of
    // them: it costs from twice a first pass (a band of one) to four times (all
    // 63), and is counted 3 to 6 times.
    Scan scan(const QByteArray& s) const
    {
        const auto at = [&s](int i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
        const auto eighths = [](long long pixels, int of, int most) {
            return ((pixels * of + most - 1) / most + 7) / 8;
        };
        Scan out;
        const int count = at(0);
        for (int c = 0; c < count; ++c)
            for (const Component& k : components)
                if (k.id == at(1 + 2 * c)) out.blocks += eighths(width, k.h, hMax) * eighths(height, k.v, vMax);
        const int ss = at(1 + 2 * count), se = at(2 + 2 * count), ah = at(3 + 2 * count) >> 4;
        const int band = std::clamp(se - ss + 1, 1, 63);
        const int weight = !progressive ? 1 : ss == 0 ? 3 : ah > 0 ? 2 + (band + 15) / 16 : 1;
        out.work = out.blocks * weight;
        return out;
    }
};

bool Standalone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

// SOF0-SOF15; 0xC4, 0xC8 and 0xCC are other segments.
bool StartOfFrame(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// COM, APP1 (Exif), APP2 (ICC).
bool Kept(int marker) { return marker == 0xFE || marker == 0xE1 || marker == 0xE2; }

}  // namespace

bool JpegWorkBounded(QIODevice& device, QString* why, const std::function<bool(QSize, int)>& readsWhole)
{
    const auto refuse = [why](const char* reason) {
        if (why) *why = QString::fromLatin1(reason);
        return false;
    };
    DeviceBytes in(device);
    if (in.next() != 0xFF || in.next() != 0xD8 || in.next() != 0xFF) return true;
    Frame frame;
    long long work = 0;
    int kept = 0;
    // Markers up to the end of the picture. What follows a segment up to the
    // next marker (a scan's data, filler) is skipped, as far as it may go.
    qint64 until = in.position() + kMostLooseBytes;
    int marker = CodeAfterFF(in, until);
    for (; marker >= 0 && marker != 0xD9; marker = NextMarker(in, until)) {
        // A restart marker goes on with the scan's data.
        if (Standalone(marker)) continue;
        const int length = in.word();
        if (length < 2) return true;
        until = in.position() + (length - 2) + kMostLooseBytes;
        if (StartOfFrame(marker)) {
            frame = Frame(marker, in.take(length - 2));
            if (readsWhole && !readsWhole(QSize(frame.width, frame.height), 32)) {
                if (why) *why = UnreadablePicture();
                return false;
            }
        } else if (marker == 0xDA) {
            const Scan scan = frame.scan(in.take(length - 2));
            // Even a scan of nothing costs its start.
            work += std::max(scan.work, 1LL);
            if (work > kMostWork) return refuse("too many scans for a JPEG of its size");
            until += scan.blocks * kMostBytesPerBlock;
        } else {
            if (Kept(marker) && ++kept > kMostKeptSegments)
                return refuse("too many comment or metadata segments for a JPEG");
            in.skip(length - 2);
        }
    }
    if (marker == kTooFar) return refuse("more data than a JPEG of its size holds");
    return true;
}

}  // namespace core
