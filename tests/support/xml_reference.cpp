/*
 * Feeds a document's elements, attributes and character runs from Qt's QXmlStreamReader into the
 * same XmlEvents interface the byte scanner drives, and writes each cut document out as indented
 * text so the two readers' outputs can be compared byte for byte. Cut and CutFromDevice each
 * attach a CutBuilder whose onElement callback appends "cut <name>" and Written(doc) to one output
 * buffer. Cut chooses Qt's reader or the scanner over the whole bytes, while CutFromDevice always
 * uses the scanner over a Trickle device. A MissingName thrown during the read becomes a failed
 * Result saying "no name", and whatever was cut before it stays in the output.
 */
#include "xml_reference.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <vector>

namespace reference {

// Copies the view into a QByteArray that the QBuffer reads from; both live only for this call.
// Only start, end and character tokens reach events, and every other token type falls through the
// default case. An error ends the loop because atEnd turns true, and the error is reported after
// the loop with Qt's message.
Result ReadWithQt(QByteArrayView document, machines::XmlEvents& events)
{
    QByteArray bytes = document.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    reader.setNamespaceProcessing(false);
    std::vector<QByteArray> texts;
    std::vector<machines::XmlAttribute> attributes;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Both vectors are reused across elements. texts is filled completely before
            // attributes is built from it, so no entry is taken from texts while later push_backs
            // can still move its strings.
            texts.clear();
            attributes.clear();
            const QXmlStreamAttributes qt = reader.attributes();
            texts.reserve(size_t(qt.size()) * 2);
            for (const QXmlStreamAttribute& a : qt) {
                texts.push_back(a.qualifiedName().toUtf8());
                texts.push_back(a.value().toUtf8());
            }
            // Even indexes hold the names and odd ones their values, in the order Qt lists the
            // attributes.
            for (size_t i = 0; i < texts.size(); i += 2) attributes.push_back({texts[i], texts[i + 1]});
            events.startElement(reader.qualifiedName().toUtf8(), attributes);
            break;
        }
        case QXmlStreamReader::EndElement:
            events.endElement(reader.qualifiedName().toUtf8());
            break;
        case QXmlStreamReader::Characters:
            // The flag is true when the run holds only whitespace, which makes it a blank event.
            events.characters(reader.text().toUtf8(), reader.isWhitespace());
            break;
        default:
            break;
        }
    }
    // Covers malformed markup as well as a document that ends too early.
    if (reader.hasError()) return {false, reader.errorString()};
    return {true, {}};
}

// Walks the tree from node 0 with an explicit stack of (node, depth), so deep nesting cannot
// exhaust the call stack. Each line is indented two spaces per depth. The sibling is pushed before
// the first child, so the child pops first and the output is preorder. Example: root 0 with
// children 1 and 2 writes 0, then 1 and its subtree, then 2.
QByteArray Written(const machines::XmlDocument& document)
{
    QByteArray out;
    // Depth-first without recursion: (node, depth).
    std::vector<std::pair<int, int>> stack{{0, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        out += QByteArray(depth * 2, ' ');
        if (document.isText(node)) {
            out += "text \"" + document.text(node).toByteArray() + "\"\n";
        } else {
            out += "<" + document.name(node).toByteArray();
            for (int i = 0; i < document.attributeCount(node); ++i) {
                const machines::XmlAttribute a = document.attributeAt(node, i);
                out += " " + a.name.toByteArray() + "=\"" + a.value.toByteArray() + "\"";
            }
            out += ">";
            out += " content \"" + document.textContent(node) + "\"\n";
        }
        // Siblings at depth 0 are not followed, so only node 0's subtree is written.
        if (document.nextSibling(node) >= 0 && depth > 0) stack.push_back({document.nextSibling(node), depth});
        if (!document.isText(node) && document.firstChild(node) >= 0)
            stack.push_back({document.firstChild(node), depth + 1});
    }
    return out;
}

// Opens itself read-only at once, so readers can use it without calling open.
Trickle::Trickle(QByteArrayView bytes, qsizetype trickle) : bytes_(bytes), trickle_(trickle) { open(ReadOnly); }

qint64 Trickle::readData(char* data, qint64 max)
{
    // Clamps to the bytes left, so a read at the end returns 0.
    qint64 n = std::min<qint64>(max, bytes_.size() - at_);
    // Example: a max of 16384 with 100 bytes left and trickle 3 gives 33 reads of 3 bytes and then
    // one read of 1.
    if (trickle_ > 0) n = std::min<qint64>(n, trickle_);
    std::memcpy(data, bytes_.data() + at_, size_t(n));
    at_ += n;
    return n;
}

namespace {

// result is overwritten on every path. When the scanner is used, ok and error come from the
// scanner even after a failure, and any cut documents already written stay in out.
QByteArray Cut(QByteArrayView document, const QByteArray& cutElement, Result& result, bool qt)
{
    QByteArray out;
    machines::CutBuilder builder;
    builder.cutElement = cutElement;
    builder.onElement = [&out](const machines::XmlDocument& doc, const QString& name) {
        out += "cut " + name.toUtf8() + "\n" + Written(doc);
    };
    try {
        if (qt) {
            result = ReadWithQt(document, builder);
        } else {
            machines::XmlScanner scanner(builder);
            result.ok = scanner.scan(document);
            result.error = scanner.errorMessage();
        }
    } catch (const machines::CutBuilder::MissingName&) {
        result = {false, QStringLiteral("no name")};
    }
    return out;
}

}  // namespace

// Works like Cut with the scanner, but also sets the expansion limit and fills line. After a
// normal return line is errorLine; when the builder throws it is currentLine, the scanner's
// position at the throw.
QByteArray CutFromDevice(QByteArrayView document, const QByteArray& cutElement, Result& result, qsizetype trickle,
                         qsizetype* line, qint64 expansionLimitBytes)
{
    QByteArray out;
    machines::CutBuilder builder;
    builder.cutElement = cutElement;
    builder.onElement = [&out](const machines::XmlDocument& doc, const QString& name) {
        out += "cut " + name.toUtf8() + "\n" + Written(doc);
    };
    Trickle device(document, trickle);
    machines::XmlScanner scanner(builder);
    scanner.expansionLimitBytes = expansionLimitBytes;
    try {
        result.ok = scanner.scan(device);
        result.error = scanner.errorMessage();
        if (line) *line = scanner.errorLine();
    } catch (const machines::CutBuilder::MissingName&) {
        result = {false, QStringLiteral("no name")};
        if (line) *line = scanner.currentLine();
    }
    return out;
}

QByteArray CutWithScanner(QByteArrayView document, const QByteArray& cutElement, Result& result)
{
    return Cut(document, cutElement, result, false);
}

QByteArray CutWithQt(QByteArrayView document, const QByteArray& cutElement, Result& result)
{
    return Cut(document, cutElement, result, true);
}

}  // namespace reference
