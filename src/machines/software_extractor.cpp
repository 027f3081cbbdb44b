/*
 * Builds a small in-memory tree for each cut element while the scanner reads a file once.
 * XmlDocument keeps every name, value and text in one byte arena and refers to them by offset and
 * size. Its nodes sit in a vector, linked by first-child and next-sibling indices, with an end
 * index marking where each node's descendants stop. CutBuilder feeds scanner events into it: it
 * ignores everything until an element named cutElement opens, then tracks open elements on a stack
 * and calls the callback when that stack empties. clsExtractor::Parse wires a CutBuilder to a
 * scanner and turns scanner errors and a missing name attribute into errorText and errorLine.
 */
#include "machines/software_extractor.h"

#include "core/whole_file.h"

#include <QFile>

#include <cstring>

namespace machines {

// ---------------------------------------------------------------- the document

void XmlDocument::clear()
{
    arena_.clear();
    nodes_.clear();
    attributes_.clear();
}

qsizetype XmlDocument::store(QByteArrayView bytes)
{
    // Offsets are kept instead of pointers because appending may reallocate arena_; views are made
    // from offsets only when read.
    const qsizetype at = qsizetype(arena_.size());
    arena_.append(bytes.data(), size_t(bytes.size()));
    return at;
}

int XmlDocument::addNode(int parent, const Node& node)
{
    const int id = int(nodes_.size());
    nodes_.push_back(node);
    // End starts one past the node itself, so a text node or an element that is never closed spans
    // only itself; close widens it.
    nodes_.back().end = id + 1;
    if (parent >= 0) {
        Node& p = nodes_[size_t(parent)];
        // lastChild lets each child be appended in constant time without walking the sibling
        // chain.
        if (p.lastChild >= 0) nodes_[size_t(p.lastChild)].nextSibling = id;
        else p.firstChild = id;
        p.lastChild = id;
    }
    return id;
}

int XmlDocument::addElement(int parent, QByteArrayView elementName, std::span<const XmlAttribute> attributes)
{
    Node n;
    n.nameAt = store(elementName);
    n.nameSize = elementName.size();
    // An element's attributes are contiguous from firstAttribute, so findAttribute scans one
    // range.
    n.firstAttribute = int(attributes_.size());
    n.attributeCount = int(attributes.size());
    for (const XmlAttribute& a : attributes) {
        const qsizetype nameAt = store(a.name);
        attributes_.push_back({nameAt, a.name.size(), store(a.value), a.value.size()});
    }
    return addNode(parent, n);
}

void XmlDocument::addText(int parent, QByteArrayView text, bool blank)
{
    const int last = nodes_[size_t(parent)].lastChild;
    if (last >= 0 && isText(last)) {
        Node& t = nodes_[size_t(last)];
        // When other bytes lie after the node's text, the text is copied to the arena's end first.
        // It is copied into a std::string because store may reallocate arena_ under a view.
        // Example: "ab" at 10 with arena size 15 moves to 15, and the new text follows at 17.
        if (t.textAt + t.textSize != qsizetype(arena_.size())) {
            // Keep the node's characters in one piece at the end.
            const std::string before = arena_.substr(size_t(t.textAt), size_t(t.textSize));
            t.textAt = store(QByteArrayView(before.data(), qsizetype(before.size())));
        }
        store(text);
        t.textSize += text.size();
        return;
    }
    // A blank run starts no node, but a blank run after text joins that text.
    if (blank) return;
    Node n;
    n.textAt = store(text);
    n.textSize = text.size();
    addNode(parent, n);
}

std::optional<QByteArrayView> XmlDocument::findAttribute(int element, QByteArrayView attributeName) const
{
    const Node& n = nodes_[size_t(element)];
    // The first attribute with a matching name wins, compared byte for byte and case-sensitive.
    for (int i = n.firstAttribute; i < n.firstAttribute + n.attributeCount; ++i) {
        const Attribute& a = attributes_[size_t(i)];
        if (a.nameSize == attributeName.size() &&
            std::memcmp(arena_.data() + a.nameAt, attributeName.data(), size_t(a.nameSize)) == 0)
            return piece(a.valueAt, a.valueSize);
    }
    return std::nullopt;
}

QByteArray XmlDocument::textContent(int node) const
{
    // The nodes inside an element follow it in document order.
    QByteArray out;
    // This relies on the nodes inside node being exactly the indices from node to its end minus
    // one.
    forEachText(node, [&out](QByteArrayView text) { out += text; });
    return out;
}

// ---------------------------------------------------------------- the cut

void CutBuilder::startElement(QByteArrayView name, std::span<const XmlAttribute> attributes)
{
    // Outside a cut, elements other than cutElement are skipped, and their text too, since
    // characters also checks open_.
    if (open_.empty()) {
        if (name != QByteArrayView(cutElement)) return;
        // The cut element always becomes node 0 of a fresh document; views into the previous
        // document are no longer valid.
        document_.clear();
        const int root = document_.addElement(-1, name, attributes);
        // This throws before the root is pushed, so the builder stays outside any cut.
        if (!document_.hasAttribute(root, "name")) throw MissingName{};
        if (!onElementUtf8) cutName_ = QString::fromUtf8(document_.attribute(root, "name"));
        open_.push_back(root);
        return;
    }
    // Elements nested in a cut join it whatever their name, under the innermost open element.
    open_.push_back(document_.addElement(open_.back(), name, attributes));
}

void CutBuilder::endElement(QByteArrayView)
{
    if (open_.empty()) return;
    // The element is closed before it is popped, so its end covers every descendant.
    document_.close(open_.back());
    open_.pop_back();
    if (!open_.empty()) return;
    // Callbacks run only when the cut element itself ends, never for its inner elements.
    if (onElementUtf8) onElementUtf8(document_, document_.attribute(0, "name"));
    else if (onElement) onElement(document_, cutName_);
}

void CutBuilder::characters(QByteArrayView text, bool blank)
{
    if (!open_.empty()) document_.addText(open_.back(), text, blank);
}

// ---------------------------------------------------------------- the file

bool clsExtractor::Parse(const QString& path)
{
    errorText_.clear();
    errorLine_ = 0;
    QFile file;
    // If the file cannot be opened, errorLine stays 0.
    if (!core::OpenRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered, &errorText_)) return false;
    CutBuilder builder;
    builder.cutElement = strCutElement.toUtf8();
    builder.onElement = onElement;
    builder.onElementUtf8 = onElementUtf8;
    XmlScanner scanner(builder);
    try {
        // Exceptions other than MissingName, such as those thrown by the callbacks, pass through
        // to the caller.
        if (scanner.scan(file)) return true;
    } catch (const CutBuilder::MissingName&) {
        errorText_ = QStringLiteral("The %1 element has no name attribute.").arg(strCutElement);
        // This uses the current line, because the scanner itself reported no error.
        errorLine_ = scanner.currentLine();
        return false;
    }
    errorText_ = scanner.errorMessage();
    errorLine_ = scanner.errorLine();
    return false;
}

}  // namespace machines
