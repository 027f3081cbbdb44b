// A byte scanner for the XML of MAME's hash files: one pass over the whole
// document in memory, reporting elements, their attributes and the runs of
// character data between them, and stopping at the first well-formedness
// fault with its line. It knows elements, attributes, entity and character
// references, comments, CDATA sections, processing instructions, the XML
// declaration and a document type (whose internal subset may declare plain
// text entities); a document in another encoding than UTF-8 is converted
// first. Nothing is fetched: an entity the document does not declare is left
// out where a document type with an external subset may declare it.
#pragma once

#include "core/size_limits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QString>

#include <span>
#include <string>
#include <vector>

namespace machines {

struct XmlAttribute {
    QByteArrayView name;
    QByteArrayView value;  // references replaced, blanks and line ends as one blank each
};

// What the scanner reports, in document order. The views are valid during the call.
class XmlEvents {
public:
    virtual ~XmlEvents() = default;
    virtual void startElement(QByteArrayView name, std::span<const XmlAttribute> attributes) = 0;
    virtual void endElement(QByteArrayView name) = 0;
    // A run of character data between two pieces of markup (or a reference to
    // an entity left out), references replaced and line ends as LF; `blank`
    // when it holds nothing but literal blanks, tabs and line ends. A CDATA
    // section is a run of its own and never blank.
    virtual void characters(QByteArrayView text, bool blank) = 0;
};

class XmlScanner {
public:
    explicit XmlScanner(XmlEvents& events) : events_(events) {}

    // The most text that the entities a document declares may give, all their
    // references counted: a few references to a long entity must not fill the
    // memory, so a document that asks for more is refused.
    qint64 expansionLimitBytes = core::kTextLimitBytes;

    // Scans one whole document (any BOM and declared encoding honoured), held
    // in memory or read from `device` in pieces through one buffer. False at
    // the first fault: errorMessage() and errorLine() then say what and where.
    // What an event throws leaves the scan as it is.
    bool scan(QByteArrayView document);
    bool scan(QIODevice& device);

    const QString& errorMessage() const { return message_; }
    qsizetype errorLine() const { return errorLine_; }
    // The line of the markup being reported (from inside an event).
    qsizetype currentLine() const { return lineAt(markAt_); }
    // The attribute names looked at so far by the check that no start tag
    // names one twice: the work that check does.
    qint64 attributeNameChecks() const { return nameChecks_; }

private:
    struct Fault {};
    struct NeedMore {};  // the piece read ends inside what is being scanned
    struct Piece {
        qsizetype at = 0;
        qsizetype size = 0;
        bool inScratch = false;
    };
    enum class Entity { Plain, Unsupported, External };

    bool run();
    void start();
    bool step(bool& seenRoot, bool& seenType);
    void refill();
    void stopAtFault();
    void readRest();
    [[noreturn]] void needMore();
    [[noreturn]] void fail(const QString& message, const char* at);
    [[noreturn]] void failUnexpected(const char* at);
    qsizetype lineAt(const char* at) const;

    const char* checkCharacters(const char* from, const char* to);
    void declaration();
    void documentType();
    // SYSTEM "..." or PUBLIC "..." "..."; false when neither stands here.
    bool externalId();
    void internalSubset();
    void entityDeclaration();
    void startTag();
    void endTag();
    void comment();
    void processingInstruction();
    void cdata();
    void text();
    bool reference(std::string& out, bool inAttribute);
    QByteArrayView name();
    QByteArrayView quoted();
    bool skipBlanks();
    void expect(char c);
    bool startsWith(const char* literal);
    // The document ends inside `literal`.
    bool cutShort(const char* literal) const;

    XmlEvents& events_;
    QIODevice* device_ = nullptr;
    bool eof_ = true;             // nothing more to read after end_
    std::vector<char> buffer_;    // the piece being scanned, when read from a device
    QByteArray converted_;        // the document as UTF-8 when it came in another encoding
    QByteArray encoding_;         // as the XML declaration names it
    const char* begin_ = nullptr;
    const char* p_ = nullptr;
    const char* end_ = nullptr;     // as far as the scan may look
    const char* filled_ = nullptr;  // the end of what was read
    const char* checked_ = nullptr;  // the characters before it are known to be right
    bool validating_ = false;        // the encoding is known: what is read is tested
    bool faultAtEnd_ = false;        // end_ stands at a wrong character
    QString pendingFault_;           // and this is what is wrong with it
    const char* markAt_ = nullptr;
    qsizetype lineEnds_ = 0;         // line ends in the document before checked_
    std::string openNames_;          // the names of the open elements, one after the other
    std::vector<size_t> openAt_;     // where each begins in openNames_
    std::string scratch_;
    std::vector<Piece> pieces_;
    std::vector<XmlAttribute> attributes_;
    QSet<QByteArrayView> attributeNames_;  // of a start tag with many attributes
    qint64 nameChecks_ = 0;
    qint64 expanded_ = 0;  // the text the document's entities gave so far
    QHash<QByteArray, std::pair<Entity, QByteArray>> entities_;
    bool lenientEntities_ = false;  // a document type whose external part may declare entities
    bool standalone_ = false;
    QString message_;
    qsizetype errorLine_ = 0;
};

}  // namespace machines
