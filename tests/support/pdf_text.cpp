/*
 * Pulls the shown text out of a PDF by scanning its raw bytes, with no PDF parser. Every stream is
 * found, and it is inflated when its dictionary names FlateDecode. Streams holding a CMap are
 * parsed into a map from glyph code to character. The other streams that show text with Tj are
 * then walked for BT operators and hex strings. Each glyph code is looked up in that map, so the
 * CMap pass must run first.
 */
#include "pdf_text.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <zlib.h>

namespace testenv {

namespace {

QByteArray Inflate(const QByteArray& in)
{
    // Zero-initialised, so zalloc, zfree and opaque are null and inflateInit uses zlib's default
    // allocators.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    QByteArray out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    int rc = Z_OK;
    // Each round gives inflate a fresh 64 KB of output and keeps what it wrote; the loop ends at
    // the stream's end or at any error, including input running out.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
    }
    inflateEnd(&z);
    // A truncated or corrupt stream gives an empty array, not the part that did inflate.
    return rc == Z_STREAM_END ? out : QByteArray();
}

// Every stream of the file, inflated where it is compressed.
QList<QByteArray> Streams(const QByteArray& pdf)
{
    QList<QByteArray> streams;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        // The match is the tail of "endstream", so it is skipped past.
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
            at += 6;
            continue;
        }
        // The filter is looked for only between the nearest "<<" before the keyword and the
        // keyword itself.
        const qsizetype dict = pdf.lastIndexOf("<<", at);
        qsizetype start = at + 6;
        // The keyword is followed by CRLF or LF; skipping it makes the body start at the stream's
        // first data byte.
        if (pdf.mid(start, 2) == "\r\n") start += 2;
        else if (pdf.mid(start, 1) == "\n") start += 1;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) break;
        QByteArray body = pdf.mid(start, end - start);
        if (dict >= 0 && pdf.mid(dict, at - dict).contains("/FlateDecode")) body = Inflate(body);
        streams << body;
        // 9 is the length of "endstream", so the next search starts after it.
        at = end + 9;
    }
    return streams;
}

// Parses as base 16; text that is not hex gives 0.
uint Hex(const QByteArray& h) { return h.toUInt(nullptr, 16); }

}  // namespace

QString PdfText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> streams = Streams(file.readAll());

    QHash<uint, QChar> glyphs;
    // Matches "<first> <last>" followed either by an array of hex codes or by a single hex code.
    static const QRegularExpression range(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (const QByteArray& s : streams) {
        if (!s.contains("begincmap")) continue;
        const QString text = QString::fromLatin1(s);
        for (const char* section : {"beginbfrange", "beginbfchar"}) {
            qsizetype from = 0;
            while ((from = text.indexOf(QLatin1String(section), from)) >= 0) {
                // section + 5 drops "begin", so this finds "endbfrange" or "endbfchar".
                const qsizetype to = text.indexOf(QStringLiteral("end") + QLatin1String(section + 5), from);
                if (to < 0) break;
                const QString body = text.mid(from, to - from);
                if (QLatin1String(section) == QLatin1String("beginbfrange")) {
                    for (const auto& m : range.globalMatch(body)) {
                        const uint first = Hex(m.captured(1).toLatin1());
                        const QString target = m.captured(3);
                        // Array form: the codes from first upward take the listed values in turn,
                        // however many there are.
                        if (target.startsWith('[')) {
                            uint g = first;
                            for (const auto& c : code.globalMatch(target)) glyphs[g++] = QChar(Hex(c.captured(1).toLatin1()));
                        } else {
                            const uint last = Hex(m.captured(2).toLatin1());
                            const uint base = Hex(target.mid(1, target.size() - 2).toLatin1());
                            // For example, <0003> <0005> <0041> maps codes 3, 4 and 5 to 'A', 'B'
                            // and 'C'.
                            for (uint g = first; g <= last; ++g) glyphs[g] = QChar(base + (g - first));
                        }
                    }
                } else {
                    const auto pairs = code.globalMatch(body);
                    QList<uint> values;
                    for (const auto& c : pairs) values << Hex(c.captured(1).toLatin1());
                    // Hex strings alternate between source code and destination; an odd one left
                    // at the end is ignored.
                    for (qsizetype i = 0; i + 1 < values.size(); i += 2) glyphs[values[i]] = QChar(values[i + 1]);
                }
                from = to;
            }
        }
    }

    QString out;
    // \b keeps BT from matching inside longer words; the second form captures the hex string shown
    // by Tj.
    static const QRegularExpression shown(QStringLiteral("\\bBT\\b|<([0-9A-Fa-f]+)>\\s*Tj"));
    for (const QByteArray& s : streams) {
        if (s.contains("begincmap") || !s.contains("Tj")) continue;
        for (const auto& m : shown.globalMatch(QString::fromLatin1(s))) {
            if (m.captured(0) == QLatin1String("BT")) {
                // A line break is added only after text that does not already end in one, so there
                // are no leading or doubled breaks.
                if (!out.isEmpty() && !out.endsWith('\n')) out += '\n';
                continue;
            }
            const QString hex = m.captured(1);
            // Glyph codes are two bytes, four hex digits each: "00030004" gives codes 3 and 4. A
            // trailing partial code is dropped, and unmapped codes show as '?'.
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                const QChar c = glyphs.value(Hex(hex.mid(i, 4).toLatin1()), QChar('?'));
                out += c.isSpace() ? QChar(' ') : c;
            }
        }
    }
    return out;
}

}  // namespace testenv
