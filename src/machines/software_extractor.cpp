#include "machines/software_extractor.h"

#include <QFile>
#include <QXmlStreamReader>

#include <stdexcept>

namespace machines {

namespace {
const QString kTextNode = QStringLiteral("#text");

// Element names repeat title after title: each is kept once and shared.
class Names {
public:
    QString get(QStringView name)
    {
        for (const QString& n : names_)
            if (n == name) return n;
        names_.push_back(name.toString());
        return names_.back();
    }

private:
    std::vector<QString> names_;
};

void AppendText(const XmlNode& node, QString& out)
{
    if (node.name == kTextNode) out += node.text;
    for (const XmlNode& child : node.children) AppendText(child, out);
}
}  // namespace

QString XmlNode::textContent() const
{
    // The common case, an element with one run of text, without a copy.
    if (children.size() == 1 && children.front().name == kTextNode) return children.front().text;
    QString out;
    AppendText(*this, out);
    return out;
}

bool clsExtractor::Parse(const QString& path)
{
    errorText_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText_ = file.errorString() + QStringLiteral("  0");
        return false;
    }
    QXmlStreamReader reader(&file);
    // A hash file names softwarelist.dtd in its document type; nothing is fetched.
    reader.setNamespaceProcessing(false);

    XmlNode document;
    Names names;
    std::vector<XmlNode*> open;  // the elements of the cut being built, innermost last
    QString cutName;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (open.empty()) {
                if (reader.qualifiedName() != strCutElement) break;
                document = XmlNode();
                document.name = reader.qualifiedName().toString();
                document.attributes = reader.attributes();
                if (!document.attributes.hasAttribute(QLatin1String("name")))
                    throw std::runtime_error(QStringLiteral("The %1 element on line %2 has no name attribute")
                                                 .arg(strCutElement)
                                                 .arg(reader.lineNumber())
                                                 .toStdString());
                cutName = document.attribute("name");
                open.push_back(&document);
                break;
            }
            // The parent gets no further child while this one is open, so the
            // pointer stays valid.
            XmlNode& child = open.back()->children.emplace_back();
            child.name = names.get(reader.qualifiedName());
            child.attributes = reader.attributes();
            open.push_back(&child);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (open.empty()) break;
            open.pop_back();
            if (open.empty() && onElement) onElement(document, cutName);
            break;
        case QXmlStreamReader::Characters:
            if (open.empty()) break;
            {
                std::vector<XmlNode>& siblings = open.back()->children;
                // An entity reference splits a run of text; the document keeps
                // it as one. Layout between elements makes no node.
                if (!siblings.empty() && siblings.back().name == kTextNode) {
                    siblings.back().text += reader.text();
                } else if (!reader.isWhitespace()) {
                    XmlNode& text = siblings.emplace_back();
                    text.name = kTextNode;
                    text.text = reader.text().toString();
                }
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        errorText_ = reader.errorString() + QStringLiteral("  ") + QString::number(reader.lineNumber());
        return false;
    }
    return true;
}

}  // namespace machines
