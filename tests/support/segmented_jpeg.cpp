#include "segmented_jpeg.h"

#include "picture_samples.h"
#include "progressive_jpeg.h"

#include <QColorSpace>
#include <QImage>

#include <gtest/gtest.h>

namespace testenv {

namespace {

// 64x64 of a photo's colours, progressive.
QByteArray SmallProgressiveJpeg()
{
    QImage picture(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
    return JpegOf(picture, true);
}

// `start`, then `pattern` repeated to `bytes` in all, the last repeat cut where it falls.
QByteArray Filled(QByteArray start, const QByteArray& pattern, int bytes)
{
    start.reserve(bytes);
    while (start.size() < bytes) start += pattern;
    start.truncate(bytes);
    return start;
}

}  // namespace

QByteArray WithSegments(const QByteArray& jpeg, quint8 marker, int count, const std::function<QByteArray(int)>& body)
{
    // After the JFIF segment, which the reader looks for first.
    qsizetype at = 2;
    if (jpeg.mid(2, 2) == "\xFF\xE0") at = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    QByteArray segments;
    for (int i = 0; i < count; ++i) {
        const QByteArray data = body(i);
        EXPECT_LE(data.size(), kMostSegmentBytes);
        segments += JpegSegment(marker, data);
    }
    return jpeg.left(at) + segments + jpeg.mid(at);
}

QByteArray ManyCommentsJpeg()
{
    const QByteArray plain = "A snapshot's note, taken at the 3rd level; ";
    const QByteArray beyondAscii = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E \xE6\xBC\xA2\xE5\xAD\x97 ";  // é € 𝄞 漢字
    const QByteArray notUtf8 = "\xC3( \xA0\xA1 \xE2\x82( \xF0\x28\x8C\xBC \xFF\xFE\xED\xA0\x80 ";
    return WithSegments(SmallProgressiveJpeg(), 0xFE, kMostSegments, [&](int i) {
        const QByteArray n = QByteArray::number(i);
        switch (i % 6) {
        case 0: return Filled("Note " + n + ": " + plain, plain, kMostSegmentBytes);  // a space before the colon
        case 1: return Filled("Author: " + n + ' ', beyondAscii, kMostSegmentBytes);
        case 2: return Filled("Key" + QByteArray::number(i % 5) + ": " + n, beyondAscii + notUtf8, kMostSegmentBytes);
        case 3: return Filled(n + ' ', notUtf8 + plain, kMostSegmentBytes - i % 3);
        case 4: return Filled("Title:" + n, beyondAscii, kMostSegmentBytes - i % 4);  // no blank after the colon
        default: return Filled("\xC3: \xA9" + n, notUtf8 + beyondAscii, kMostSegmentBytes - 1);
        }
    });
}

QByteArray ManyIccPiecesJpeg()
{
    const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    EXPECT_FALSE(profile.isEmpty());
    QByteArray padding(kMostSegmentBytes, '\0');
    for (qsizetype i = 0; i < padding.size(); ++i) padding[i] = char(i * 7 + i / 251);
    return WithSegments(SmallProgressiveJpeg(), 0xE2, kMostSegments, [&](int i) {
        // "ICC_PROFILE", its zero, the piece's number and the count (past 255 they wrap).
        const QByteArray head = QByteArray("ICC_PROFILE", 12) + char((i + 1) & 0xFF) + char(kMostSegments & 0xFF);
        return Filled(head + (i == 0 ? profile : QByteArray()), padding, kMostSegmentBytes);
    });
}

}  // namespace testenv
