// The software element extractor: reads a MAME hash file in one pass and cuts
// out every element whose name is strCutElement ("software"), with all it
// holds, as a small document of its own, which it hands on at the element's
// end. Only one title is ever held as a document; what stands between the cut
// elements is dropped.
#pragma once

#include "machines/hash_xml_scanner.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace machines {

// One cut element and everything inside it: elements with their attributes,
// and runs of text (nodes without a name), in document order. Names, values
// and text are UTF-8. Node 0 is the cut element.
class XmlDocument {
public:
    bool isText(int node) const { return nodes_[size_t(node)].nameSize < 0; }
    QByteArrayView name(int node) const { return piece(nodes_[size_t(node)].nameAt, nodes_[size_t(node)].nameSize); }
    int firstChild(int node) const { return nodes_[size_t(node)].firstChild; }
    int nextSibling(int node) const { return nodes_[size_t(node)].nextSibling; }
    bool hasChildNodes(int node) const { return firstChild(node) >= 0; }
    bool hasAttribute(int element, QByteArrayView attributeName) const
    {
        return findAttribute(element, attributeName).has_value();
    }
    // The attribute's value; empty when absent.
    QByteArrayView attribute(int element, QByteArrayView attributeName) const
    {
        return findAttribute(element, attributeName).value_or(QByteArrayView());
    }
    // The attribute's value; none when absent.
    std::optional<QByteArrayView> findAttribute(int element, QByteArrayView attributeName) const;
    // The element's attributes in document order.
    int attributeCount(int element) const { return nodes_[size_t(element)].attributeCount; }
    XmlAttribute attributeAt(int element, int i) const
    {
        const Attribute& a = attributes_[size_t(nodes_[size_t(element)].firstAttribute + i)];
        return {piece(a.nameAt, a.nameSize), piece(a.valueAt, a.valueSize)};
    }
    // A text node's characters.
    QByteArrayView text(int node) const { return piece(nodes_[size_t(node)].textAt, nodes_[size_t(node)].textSize); }
    // The characters of this node and of every node inside it, in document order.
    QByteArray textContent(int node) const;
    // The same, one text node at a time.
    template <typename F>
    void forEachText(int node, F&& f) const
    {
        for (int i = node; i < nodes_[size_t(node)].end; ++i)
            if (isText(i)) f(text(i));
    }

    // Building, in document order.
    void clear();
    int addElement(int parent, QByteArrayView elementName, std::span<const XmlAttribute> attributes);
    // A run of text: joins a text node that is its parent's last child; a
    // blank run starts none (layout between elements makes no node).
    void addText(int parent, QByteArrayView text, bool blank);
    // The element's end: every node added since lies inside it.
    void close(int element) { nodes_[size_t(element)].end = int(nodes_.size()); }

private:
    struct Node {
        qsizetype nameAt = 0;
        qsizetype nameSize = -1;  // -1: a text node
        qsizetype textAt = 0;
        qsizetype textSize = 0;
        int firstChild = -1;
        int lastChild = -1;
        int nextSibling = -1;
        int firstAttribute = 0;
        int attributeCount = 0;
        int end = 0;  // one past the last node inside
    };
    struct Attribute {
        qsizetype nameAt, nameSize, valueAt, valueSize;
    };
    QByteArrayView piece(qsizetype at, qsizetype size) const
    {
        return size <= 0 ? QByteArrayView() : QByteArrayView(arena_.data() + at, size);
    }
    qsizetype store(QByteArrayView bytes);
    int addNode(int parent, const Node& node);

    std::string arena_;
    std::vector<Node> nodes_;
    std::vector<Attribute> attributes_;
};

// Builds one document per cut element from the reader's events.
class CutBuilder : public XmlEvents {
public:
    QByteArray cutElement;  // UTF-8, exact letter case
    // Called at the end of every cut element with its document and its
    // "name" attribute. What it throws ends the reading.
    std::function<void(const XmlDocument& document, const QString& name)> onElement;
    // Called instead of onElement when set: the name as UTF-8, never made text.
    std::function<void(const XmlDocument& document, QByteArrayView name)> onElementUtf8;
    // A cut element without a "name" attribute.
    struct MissingName {};

    void reset() { open_.clear(); }
    void startElement(QByteArrayView name, std::span<const XmlAttribute> attributes) override;
    void endElement(QByteArrayView name) override;
    void characters(QByteArrayView text, bool blank) override;

private:
    XmlDocument document_;
    std::vector<int> open_;  // the elements of the cut being built, innermost last
    QString cutName_;
};

class clsExtractor {
public:
    // The qualified name of the element to cut out (exact letter case).
    QString strCutElement;
    // Called at the end of every cut element with its document (node 0 the
    // element itself) and its "name" attribute. What it throws ends the parse
    // and reaches the caller of Parse.
    std::function<void(const XmlDocument& document, const QString& name)> onElement;
    // As CutBuilder's.
    std::function<void(const XmlDocument& document, QByteArrayView name)> onElementUtf8;

    // Reads one file. False when it cannot be read, is not well-formed XML or
    // holds a cut element without a "name" attribute; errorText() then says
    // why and errorLine() where (0 when the file could not be read).
    bool Parse(const QString& path);
    const QString& errorText() const { return errorText_; }
    qsizetype errorLine() const { return errorLine_; }

private:
    QString errorText_;
    qsizetype errorLine_ = 0;
};

}  // namespace machines
