#include "gif_bytes.h"

namespace testenv {

namespace {

// LZW codes packed as a GIF packs them, from their lowest bit, into blocks of 255 bytes.
class Codes {
public:
    void put(int code, int bits)
    {
        pending_ |= quint32(code) << count_;
        for (count_ += bits; count_ >= 8; count_ -= 8, pending_ >>= 8) bytes_ += char(pending_ & 0xFF);
    }
    qsizetype size() const { return bytes_.size(); }

    // The header of a picture of `size` with a palette of 256 greys, then the codes' blocks and the end.
    QByteArray gif(QSize size)
    {
        if (count_ > 0) bytes_ += char(pending_ & 0xFF);
        const auto word = [](int value) { return QByteArray(1, char(value & 0xFF)) + char(value >> 8); };
        QByteArray out = "GIF89a" + word(size.width()) + word(size.height()) + QByteArray("\xF7\0\0", 3);
        for (int grey = 0; grey < 256; ++grey) out += QByteArray(3, char(grey));
        out += ',' + word(0) + word(0) + word(size.width()) + word(size.height()) + QByteArray("\0\x08", 2);
        for (qsizetype at = 0; at < bytes_.size(); at += 255) {
            const QByteArray block = bytes_.mid(at, 255);
            out += char(block.size()) + block;
        }
        return out + QByteArray("\0;", 2);
    }

private:
    QByteArray bytes_;
    quint32 pending_ = 0;
    int count_ = 0;
};

constexpr int kClear = 256, kEnd = 257;

}  // namespace

QByteArray UncompressedGif(int width, int height, const std::vector<unsigned char>& pixels)
{
    Codes codes;
    // Each code after the first adds to the table: 254 of them fill its 9-bit codes.
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 254 == 0) codes.put(kClear, 9);
        codes.put(pixels[i], 9);
    }
    codes.put(kEnd, 9);
    return codes.gif(QSize(width, height));
}

QByteArray LongestStringsGif(QSize stated, qint64 bytes)
{
    Codes codes;
    codes.put(kClear, 9);
    codes.put(0, 9);
    // Each code the one the table is about to learn: its string the last one and its first pixel, a pixel longer.
    int bits = 9;
    for (int next = kEnd + 1; next < 4096; ++next) {
        codes.put(next, bits);
        if (next + 1 == 1 << bits && bits < 12) ++bits;
    }
    // The table full, its last string over and over.
    while (codes.size() < bytes) codes.put(4095, 12);
    codes.put(kEnd, 12);
    return codes.gif(stated);
}

}  // namespace testenv
