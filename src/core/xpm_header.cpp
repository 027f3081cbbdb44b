#include "core/xpm_header.h"

#include <QByteArray>

#include <algorithm>
#include <array>

namespace core {

namespace {

// How far into the file the header is looked for.
constexpr qint64 kHeaderBytes = 4096;

// The reader's bounds, beyond which it refuses a header.
constexpr int kMostSide = 32767, kMostColours = 1 << 24, kMostCharsPerPixel = 15;

// The white space scanf skips before a number in every locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

qint64 XpmHeader::coloursIn(qint64 bytes) const
{
    return std::clamp<qint64>(bytes / (charsPerPixel + 5), 0, colours);
}

qint64 XpmHeader::distinctColoursIn(qint64 bytes) const
{
    // Codes of three bytes tell apart as many as the reader's most colours.
    return std::min(coloursIn(bytes), qint64(1) << 8 * std::clamp(charsPerPixel, 0, 3));
}

qint64 XpmHeader::pixelsIn(qint64 bytes) const
{
    return charsPerPixel <= 0 ? 0 : std::clamp<qint64>(bytes / charsPerPixel, 0, qint64(width) * height);
}

std::optional<XpmHeader> ReadXpmHeader(QIODevice& device)
{
    const QByteArray start = device.read(kHeaderBytes);
    const qsizetype open = start.indexOf('"');
    const qsizetype close = open < 0 ? -1 : start.indexOf('"', open + 1);
    if (close < 0) return std::nullopt;
    const QByteArrayView text = QByteArrayView(start).sliced(open + 1, close - open - 1);
    // The reader scans "%d %d %d %d" and ignores the rest. Only numbers of
    // plain digits, nine at most, are read: a sign, or a number past an
    // int's range, which scanf may read otherwise, gives none.
    std::array<int, 4> numbers{};
    qsizetype at = 0;
    for (int& number : numbers) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        const qsizetype digits = at;
        for (; at < text.size() && IsDigit(text[at]); ++at)
            if (at - digits < 9) number = number * 10 + (text[at] - '0');
        if (at == digits || at - digits > 9) return std::nullopt;
    }
    const XpmHeader header{numbers[0], numbers[1], numbers[2], numbers[3]};
    if (header.width < 1 || header.width > kMostSide || header.height < 1 || header.height > kMostSide ||
        header.colours < 1 || header.colours > kMostColours || header.charsPerPixel < 1 ||
        header.charsPerPixel > kMostCharsPerPixel)
        return std::nullopt;
    return header;
}

}  // namespace core
