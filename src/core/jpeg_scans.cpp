#include "core/jpeg_scans.h"

#include "core/device_bytes.h"
#include "core/reader_message.h"

#include <QByteArray>

#include <algorithm>
#include <array>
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

// An arithmetic-coded scan's decoder decides each bit of a coefficient with a
// model of its odds, a few ns a decision, and may decide most of them from
// next to no data: a pass that refines every coefficient of a block from
// nothing, one that runs through every coefficient to the last before it
// finds one, from 1.4 bytes a block. At the largest size, grey (0.5 million
// blocks), a pass costs a block some 120 ns of the DC coefficient's (7 walks
// of a first pass of Huffman-coded AC coefficients, at what the costliest
// scans within the bound above cost), 300 ns of a first pass of the AC
// coefficients over all 63 (23), 200 ns of a refinement of all 63 (12), and a
// sequential scan 425 ns (25); a refinement of the DC coefficient decodes a
// bit of data a block (3, as Huffman-coded). libjpeg's ten scans of such a
// picture in colour, its colour whole, count 78 million walks; the costliest
// file found within the bound, grey at that size, 3.5 s (its first passes'
// data 1.7 s, then 18 refinements).
constexpr int kArithmeticSequential = 25;
constexpr int kArithmeticDcFirst = 7;

// The data a scan's blocks hold in the densest real picture (noise at quality
// 100, its colour whole: 64 bytes a block coded arithmetically, 88 Huffman-
// coded, sequential), some more: no more counts for the budget.
constexpr qint64 kDensestBytesPerBlock = 96;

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

// What an ICC profile's piece starts with, its zero too.
constexpr char kIccHead[] = "ICC_PROFILE";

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

// The frame: the picture's size, its coding and each component's sampling.
struct Frame {
    int width = 0, height = 0, hMax = 1, vMax = 1;
    bool progressive = false, arithmetic = false;
    std::vector<Component> components;

    Frame() = default;
    Frame(int marker, const QByteArray& s)
    {
        const auto at = [&s](int i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
        progressive = (marker & 3) == 2;  // SOF2, SOF6, SOF10, SOF14
        arithmetic = (marker & 8) != 0;   // SOF9 to SOF15
        height = at(1) << 8 | at(2);
        width = at(3) << 8 | at(4);
        for (int c = 0, i = 6; c < at(5) && i + 2 < s.size(); ++c, i += 3) {
            components.push_back({at(i), at(i + 1) >> 4, at(i + 1) & 15});
            hMax = std::max(hMax, components.back().h);
            vMax = std::max(vMax, components.back().v);
        }
    }

    // The blocks of component `k`.
    long long blocksOf(const Component& k) const
    {
        const auto eighths = [](long long pixels, int of, int most) {
            return ((pixels * of + most - 1) / most + 7) / 8;
        };
        return eighths(width, k.h, hMax) * eighths(height, k.v, vMax);
    }

    // The blocks of every component.
    long long blocks() const
    {
        long long all = 0;
        for (const Component& k : components) all += blocksOf(k);
        return all;
    }

    // The scan whose header is `s`: the blocks of every component it names,
    // and what walking them costs. Huffman-coded: a pass of the DC
    // coefficients decodes a code for every block: it costs some 2.5 times a
    // first pass of the AC coefficients, whose data may end all its blocks in
    // a few bytes, and is counted 3 times. A pass that refines the AC
    // coefficients looks at each one of its band in every block, whether or
    // not its data says anything of them: it costs from twice a first pass (a
    // band of one) to four times (all 63), and is counted 3 to 6 times.
    // Arithmetic-coded: see kArithmeticSequential; a first pass of the AC
    // coefficients and a refinement count by their band.
    Scan scan(const QByteArray& s) const
    {
        const auto at = [&s](int i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
        Scan out;
        const int count = at(0);
        for (int c = 0; c < count; ++c)
            for (const Component& k : components)
                if (k.id == at(1 + 2 * c)) out.blocks += blocksOf(k);
        const int ss = at(1 + 2 * count), se = at(2 + 2 * count), ah = at(3 + 2 * count) >> 4;
        const int band = std::clamp(se - ss + 1, 1, 63);
        int weight;
        if (!arithmetic)
            weight = !progressive ? 1 : ss == 0 ? 3 : ah > 0 ? 2 + (band + 15) / 16 : 1;
        else if (!progressive)
            weight = kArithmeticSequential;
        else if (ss == 0)
            weight = ah > 0 ? 3 : kArithmeticDcFirst;
        else
            weight = ah > 0 ? 1 + (band + 5) / 6 : 2 + band / 3;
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

bool JpegWorkBounded(QIODevice& device, QString* why, const std::function<bool(QSize, int)>& readsWhole,
                     JpegWalk* walk)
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
    qint64 profile = 0;
    bool scanned = false;
    // The arithmetic- and Huffman-coded data, and where the last scan's data began (-1 past its end).
    qint64 arithmetic = 0, huffman = 0, data = -1;
    const auto endData = [&](qint64 at) {
        if (data >= 0) (frame.arithmetic ? arithmetic : huffman) += at - data;
        data = -1;
    };
    // Markers up to the end of the picture. What follows a segment up to the
    // next marker (a scan's data, filler) is skipped, as far as it may go.
    qint64 until = in.position() + kMostLooseBytes;
    int marker = CodeAfterFF(in, until);
    for (; marker >= 0 && marker != 0xD9; marker = NextMarker(in, until)) {
        // A restart marker goes on with the scan's data.
        if (Standalone(marker)) continue;
        // The marker's 0xFF.
        const qint64 at = in.position() - 2;
        endData(at);
        const int length = in.word();
        if (length < 2) return true;
        until = in.position() + (length - 2) + kMostLooseBytes;
        if (StartOfFrame(marker)) {
            frame = Frame(marker, in.take(length - 2));
            if (const QSize size(frame.width, frame.height); readsWhole && !readsWhole(size, 32)) {
                if (why) *why = TooLargePicture(size, 32);
                return false;
            }
        } else if (marker == 0xDA) {
            const Scan scan = frame.scan(in.take(length - 2));
            // Even a scan of nothing costs its start.
            work += std::max(scan.work, 1LL);
            if (work > kMostWork) return refuse("too many scans for a JPEG of its size");
            until += scan.blocks * kMostBytesPerBlock;
            data = in.position();
            scanned = true;
        } else {
            if (Kept(marker) && ++kept > kMostKeptSegments)
                return refuse("too many comment or metadata segments for a JPEG");
            // An ICC profile's piece: "ICC_PROFILE", its zero, its number and
            // the count, then the profile's bytes; the reader takes a piece
            // past 146 bytes. Other APP2 segments (FlashPix's) are none of
            // it, and a piece counts as far as the file holds it.
            const qint64 from = in.position();
            std::array<char, sizeof kIccHead> head{};
            const bool icc = marker == 0xE2 && !scanned && length - 2 > 128 + 4 + 14 &&
                             in.read(head.data(), head.size()) == qsizetype(head.size()) &&
                             std::memcmp(head.data(), kIccHead, head.size()) == 0;
            in.skip(length - 2 - (in.position() - from));
            if (icc) profile += std::max<qint64>(in.position() - from - 14, 0);
        }
    }
    if (marker == kTooFar) return refuse("more data than a JPEG of its size holds");
    endData(in.position());
    if (walk) {
        walk->arithmeticBytes = std::min(arithmetic, kDensestBytesPerBlock * frame.blocks());
        walk->huffmanBytes = std::min(huffman, kDensestBytesPerBlock * frame.blocks());
        walk->profileBytes = profile;
    }
    return true;
}

}  // namespace core
