#include "progressive_jpeg.h"

#include <utility>

namespace testenv {

QByteArray JpegSegment(quint8 marker, const QByteArray& body)
{
    const int length = int(body.size()) + 2;
    return QByteArray(1, char(0xFF)) + char(marker) + char(length >> 8) + char(length & 0xFF) + body;
}

namespace {

void Segment(QByteArray& out, quint8 marker, const QByteArray& body) { out += JpegSegment(marker, body); }

// Entropy-coded bits, most significant first, a 0xFF byte followed by a
// stuffed zero; the last byte is padded with ones.
class Bits {
public:
    void put(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = quint8(byte_ << 1 | (value >> i & 1));
            if (++filled_ == 8) flush();
        }
    }
    QByteArray take()
    {
        while (filled_ != 0) put(1, 1);
        return std::exchange(bytes_, {});
    }

private:
    void flush()
    {
        bytes_ += char(byte_);
        if (byte_ == 0xFF) bytes_ += char(0);
        byte_ = 0;
        filled_ = 0;
    }
    QByteArray bytes_;
    quint8 byte_ = 0;
    int filled_ = 0;
};

// A Huffman table holding one symbol, coded as the one bit 0.
QByteArray OneSymbolTable(quint8 classAndId, quint8 symbol)
{
    QByteArray t(1 + 16 + 1, '\0');
    t[0] = char(classAndId);
    t[1] = 1;  // one code of length 1
    t[17] = char(symbol);
    return t;
}

QByteArray Frame(int width, int height, int components)
{
    QByteArray frame;
    frame += char(8);
    frame += char(height >> 8);
    frame += char(height & 0xFF);
    frame += char(width >> 8);
    frame += char(width & 0xFF);
    frame += char(components);
    for (int c = 1; c <= components; ++c) {
        frame += char(c);
        frame += char(0x11);  // no subsampling
        frame += char(0);
    }
    return frame;
}

}  // namespace

QByteArray ProgressiveGreyJpeg(int width, int height, int acScans, bool refinement)
{
    const long long blocks = (long long)((width + 7) / 8) * ((height + 7) / 8);
    QByteArray out("\xFF\xD8", 2);
    Segment(out, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
    Segment(out, 0xC2, Frame(width, height, 1));
    // DC: every difference 0. AC: an end-of-band run of 2^14 + 14 more bits.
    Segment(out, 0xC4, OneSymbolTable(0x00, 0x00) + OneSymbolTable(0x10, 0xE0));

    const char dcScan[] = {1, 1, 0x00, 0, 0, 0x00};
    Segment(out, 0xDA, QByteArray(dcScan, sizeof dcScan));
    Bits dc;
    for (long long b = 0; b < blocks; ++b) dc.put(0, 1);
    out += dc.take();

    constexpr long long kLongestRun = (1 << 15) - 1;
    // A refinement pass takes the coefficients from bit 1 to bit 0.
    const char acScan[] = {1, 1, 0x00, 1, 63, char(refinement ? 0x10 : 0x00)};
    for (int s = 0; s < acScans; ++s) {
        Segment(out, 0xDA, QByteArray(acScan, sizeof acScan));
        Bits ac;
        for (long long covered = 0; covered < blocks; covered += kLongestRun) ac.put(0x3FFF, 15);
        out += ac.take();
    }
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

QByteArray InterleavedColourJpeg(int width, int height, int dcScans)
{
    const long long blocks = 3LL * ((width + 7) / 8) * ((height + 7) / 8);
    QByteArray out("\xFF\xD8", 2);
    Segment(out, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
    Segment(out, 0xC2, Frame(width, height, 3));
    Segment(out, 0xC4, OneSymbolTable(0x00, 0x00));
    const char dcScan[] = {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0x00};
    // Each block's difference 0, coded as the bit 0: whole bytes of zeros.
    const QByteArray data((blocks + 7) / 8, '\0');
    for (int s = 0; s < dcScans; ++s) {
        Segment(out, 0xDA, QByteArray(dcScan, sizeof dcScan));
        out += data;
    }
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

}  // namespace testenv
