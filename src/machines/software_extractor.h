// The software element extractor: reads a MAME hash file in one streaming pass
// and cuts out every element whose name is strCutElement ("software"), with all
// it holds, as a small document of its own, which it hands on at the element's
// end. Only one title is ever held in memory, never the whole file; what stands
// between the cut elements is dropped.
#pragma once

#include <QString>
#include <QXmlStreamAttributes>

#include <functional>
#include <vector>

namespace machines {

// One node of a cut document: an element with its attributes and children, or
// a run of character data (named "#text").
struct XmlNode {
    QString name;
    QString text;  // a text node's characters
    QXmlStreamAttributes attributes;
    std::vector<XmlNode> children;

    bool hasChildNodes() const { return !children.empty(); }
    bool hasAttribute(const char* attributeName) const
    {
        return attributes.hasAttribute(QLatin1StringView(attributeName));
    }
    // The attribute's value; empty when absent.
    QString attribute(const char* attributeName) const
    {
        return attributes.value(QLatin1StringView(attributeName)).toString();
    }
    // The characters of this node and of every node inside it, in document order.
    QString textContent() const;
};

class clsExtractor {
public:
    // The qualified name of the element to cut out (exact letter case).
    QString strCutElement;
    // Called at the end of every cut element with its document (the element
    // itself) and its "name" attribute. What it throws ends the parse and
    // reaches the caller of Parse.
    std::function<void(const XmlNode& document, const QString& name)> onElement;

    // Reads one file. False when it cannot be read or is not well-formed XML;
    // errorText() then holds the reader's message and the line number
    // ("<message>  <line>"). A cut element without a "name" attribute throws.
    bool Parse(const QString& path);
    const QString& errorText() const { return errorText_; }

private:
    QString errorText_;
};

}  // namespace machines
