#include "core/xpm_header.h"

#include "core/device_bytes.h"

#include <algorithm>
#include <array>

namespace core {

namespace {

// The reader's bounds, beyond which it refuses a header.
constexpr int kMostSide = 32767, kMostColours = 1 << 24, kMostCharsPerPixel = 15;

// The white space scanf skips before a number in every locale.
bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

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

qint64 XpmHeader::tableBytesIn(qint64 bytes) const
{
    return std::clamp<qint64>(bytes, 0, coloursIn(bytes) * kMostEntryBytes);
}

std::optional<XpmHeader> ReadXpmHeader(QIODevice& device)
{
    DeviceBytes in(device);
    if (!in.passPast('"')) return std::nullopt;
    // The reader scans "%d %d %d %d" and ignores the rest. A number is read
    // however many zeros lead it, and none once its value passes the
    // reader's bounds (past an int, scanf would wrap it round to another);
    // a minus sign gives none, as only a value wrapped round would pass.
    std::array<qint64, 4> numbers{};
    int c = in.next();
    for (qint64& number : numbers) {
        while (IsSpace(c)) c = in.next();
        if (c == '+') c = in.next();
        if (!IsDigit(c)) return std::nullopt;
        for (; IsDigit(c) && number <= kMostColours; c = in.next()) number = number * 10 + (c - '0');
        if (IsDigit(c)) return std::nullopt;
    }
    // The reader reads the header once its string has ended.
    if (c != '"' && !in.passPast('"')) return std::nullopt;
    const XpmHeader header{int(numbers[0]), int(numbers[1]), int(numbers[2]), int(numbers[3])};
    if (header.width < 1 || header.width > kMostSide || header.height < 1 || header.height > kMostSide ||
        header.colours < 1 || header.colours > kMostColours || header.charsPerPixel < 1 ||
        header.charsPerPixel > kMostCharsPerPixel)
        return std::nullopt;
    return header;
}

}  // namespace core
