// The hash-file reader on any bytes: the byte scanner reads or refuses them
// with a line inside the document; every title it cuts gives a cache line that
// reads back as ten fields; the text it hands out is no more than the bytes
// hold and the entities may give, and its duplicate-attribute check takes a
// few steps an attribute; read a few bytes at a time it gives what it gives
// read whole; and where Qt's reader, which hash files were once read with,
// reads the same bytes too, both cut the same documents.
#include "core/machine_record.h"
#include "machines/software_rows.h"
#include "xml_reference.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Entities may give this much text here: far below the program's limit, so
// that inputs of the fuzzer's size pass it.
constexpr qint64 kExpansionLimit = 64 * 1024;

// Hands every event on and adds up the text handed out.
class Metered : public machines::XmlEvents {
public:
    explicit Metered(machines::XmlEvents& to) : to_(to) {}
    qint64 text = 0;

    void startElement(QByteArrayView name, std::span<const machines::XmlAttribute> attributes) override
    {
        for (const machines::XmlAttribute& a : attributes) text += a.value.size();
        to_.startElement(name, attributes);
    }
    void endElement(QByteArrayView name) override { to_.endElement(name); }
    void characters(QByteArrayView run, bool blank) override
    {
        text += run.size();
        to_.characters(run, blank);
    }

private:
    machines::XmlEvents& to_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QStringList filter{QStringLiteral("NTSC")};

    machines::CutBuilder builder;
    builder.cutElement = "software";
    builder.onElement = [](const machines::XmlDocument& doc, const QString& name) {
        machines::SoftwareTitle t;
        if (!machines::ReadSoftwareElement(doc, name, filter, t)) return;
        t.status = "U";
        t.list = "list";
        const QByteArray line = t.cacheLine();
        if (!line.endsWith("\r\n")) std::abort();
        // No line break inside a field: the record stays one line of ten fields.
        if (line.chopped(2).contains('\n') || line.chopped(2).contains('\r') ||
            core::SplitQuotedRecordLine(line.chopped(2)).size() != 10)
            std::abort();
    };
    Metered metered(builder);
    machines::XmlScanner scanner(metered);
    scanner.expansionLimitBytes = kExpansionLimit;
    bool scanned = false;
    try {
        scanned = scanner.scan(bytes);
    } catch (const machines::CutBuilder::MissingName&) {
    }
    if (!scanned && !scanner.errorMessage().isEmpty() &&
        (scanner.errorLine() < 1 || scanner.errorLine() > bytes.count('\n') + bytes.count('\r') + 1))
        std::abort();
    // A byte may become up to four of UTF-8 when the document is converted.
    if (metered.text > 4 * qint64(size) + kExpansionLimit) std::abort();
    // An attribute takes five bytes at least (" a=''").
    if (scanner.attributeNameChecks() > 16 * (qint64(size) + 1)) std::abort();

    // Read from a device a few bytes at a time, every construct may be cut
    // between two pieces: the same documents and the same fault at the same line.
    {
        reference::Result whole, pieces;
        qsizetype wholeLine = 0, piecesLine = 0;
        const qsizetype trickle = size > 0 ? 1 + data[0] % 13 : 1;
        if (reference::CutFromDevice(bytes, "software", whole, 0, &wholeLine, kExpansionLimit) !=
                reference::CutFromDevice(bytes, "software", pieces, trickle, &piecesLine, kExpansionLimit) ||
            whole.ok != pieces.ok || whole.error != pieces.error || wholeLine != piecesLine)
            std::abort();
    }

    // Against Qt's reader. Declarations of an internal subset that give
    // attributes default values or entities markup are not read by the scanner.
    if (bytes.contains("<!ATTLIST") || bytes.contains("<!ENTITY")) return 0;
    reference::Result ours, qt;
    const QByteArray mine = reference::CutWithScanner(bytes, "software", ours);
    const QByteArray theirs = reference::CutWithQt(bytes, "software", qt);
    if (ours.ok && qt.ok && mine != theirs) std::abort();
    return 0;
}
