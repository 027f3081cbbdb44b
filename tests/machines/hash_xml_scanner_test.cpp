// The byte scanner of hash files: it cuts the same documents as Qt's reader
// (which the hash files were once read with) on the constructs a hash file
// may hold, stops at a fault with its message and line, reads a document in
// pieces as it reads it whole, and takes other encodings; what entities give
// and the work of the duplicate-attribute check stay bounded.
#include "machines/hash_xml_scanner.h"

#include "test_env.h"
#include "xml_reference.h"

#include <QDir>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using reference::CutWithQt;
using reference::CutWithScanner;
using reference::Result;

// The cut documents and the error of the scanner reading `bytes` from a
// device: as much as it asks for, and `trickle` bytes a read.
QByteArray CutFromDevice(const QByteArray& bytes, Result& result, qsizetype* line = nullptr, qsizetype trickle = 3)
{
    Result trickled;
    qsizetype trickledLine = 0;
    const QByteArray bySmallPieces = reference::CutFromDevice(bytes, "software", trickled, trickle, &trickledLine);
    const QByteArray out = reference::CutFromDevice(bytes, "software", result, 0, line);
    EXPECT_EQ(bySmallPieces.toStdString(), out.toStdString());
    EXPECT_EQ(trickled.ok, result.ok);
    EXPECT_EQ(trickled.error, result.error);
    if (line) {
        EXPECT_EQ(trickledLine, *line);
    }
    return out;
}

// Counts the text and attribute values the scanner hands out and keeps none of
// it; stops the scan (by throwing) past `stopAfter` bytes, so that a scanner
// without a bound cannot fill the memory here.
class TextMeter : public machines::XmlEvents {
public:
    struct Runaway {};
    explicit TextMeter(qint64 stopAfter) : stopAfter_(stopAfter) {}
    qint64 total = 0;
    qsizetype mostAttributes = 0;  // in one start tag

    void startElement(QByteArrayView, std::span<const machines::XmlAttribute> attributes) override
    {
        mostAttributes = std::max(mostAttributes, qsizetype(attributes.size()));
        for (const machines::XmlAttribute& a : attributes) add(a.value.size());
    }
    void endElement(QByteArrayView) override {}
    void characters(QByteArrayView text, bool) override { add(text.size()); }

private:
    void add(qint64 n)
    {
        total += n;
        if (total > stopAfter_) throw Runaway{};
    }
    qint64 stopAfter_;
};

struct Metered {
    bool ok = false;
    bool runaway = false;
    QString message;
    qsizetype line = 0;
    qint64 total = 0;
    qsizetype mostAttributes = 0;
    qint64 nameChecks = 0;
};

// `doc` scanned with entities allowed `limit` bytes, in memory (trickle < 0)
// or from a device handing out at most `trickle` bytes a read (0: as asked).
Metered Meter(const QByteArray& doc, qint64 limit, qsizetype trickle = -1)
{
    TextMeter meter(2 * core::kTextLimitBytes);
    machines::XmlScanner scanner(meter);
    scanner.expansionLimitBytes = limit;
    Metered m;
    try {
        if (trickle < 0) {
            m.ok = scanner.scan(doc);
        } else {
            reference::Trickle device(doc, trickle);
            m.ok = scanner.scan(device);
        }
    } catch (const TextMeter::Runaway&) {
        m.runaway = true;
    }
    m.message = scanner.errorMessage();
    m.line = scanner.errorLine();
    m.total = meter.total;
    m.mostAttributes = meter.mostAttributes;
    m.nameChecks = scanner.attributeNameChecks();
    return m;
}

// A hash file whose document type declares the entity "e" as `value`, with
// one title holding `body`, which begins on line 7.
QByteArray WithEntity(const QByteArray& value, const QByteArray& body)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE softwarelist [\n<!ENTITY e \"" + value +
           "\">\n]>\n<softwarelist name=\"x\">\n<software name=\"t\">\n" + body + "</software>\n</softwarelist>\n";
}

QByteArray Title(const QByteArray& inside)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE softwarelist SYSTEM \"softwarelist.dtd\">\n<softwarelist name=\"x\">\n"
           "\t<software name=\"t\">" + inside + "</software>\n</softwarelist>\n";
}

TEST(HashXmlScanner, CutsTheDocumentsQtsReaderCuts)
{
    const QByteArray snippets[] = {
        Title("<description>Tom &amp; Jerry &lt;&quot;&gt; &apos;&#233;&#x142;&#10;x</description>"),
        Title("<description>  leading blanks</description><year>\n\t\t1980\n\t</year>"),
        Title("<description>  <!-- c -->  after a comment</description>"),
        Title("<description>a<!-- c -->b<?pi x?>c</description><year>  <?pi?>  1</year>"),
        Title("<description><![CDATA[<b> & \"q\"]]> tail</description><year><![CDATA[]]>  <x/>  </year>"),
        Title("<description>  <![CDATA[  ]]>  </description><publisher>  &#32;</publisher>"),
        Title("<description>Outer <b>bold <i>deep</i></b> tail</description>"),
        Title("<part name=\"a\tb\nc\r\nd&#9;e&#10;f\" x='single \"q\"' y=\"&lt;&amp;\"/>"),
        Title("<description>line\r\nends\rhere\r</description>"),
        Title("<description>x&minus;y  &minus;  <b/>  &minus;z</description><part name=\"&minus;\"/>"),
        Title("<description>\xC3\xA9t\xC3\xA9 \xE2\x84\xAA \xF0\x9F\x98\x80</description><\xC4\xB0tem/>"),
        Title("<description/><year></year><publisher> </publisher>"),
        "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='no'?><s><software name=\"bom\"/></s>",
        "<!DOCTYPE s [\n<!ENTITY e \"plain &#65; text\">\n<!ELEMENT s ANY>\n<!-- ] > -->\n<?pi ]>?>\n]>"
        "<s><software name=\"e\"><d>&e;</d><p v=\"&e;\"/></software></s>",
        "<s><software name=\"outer\"><software name=\"inner\"/></software><Software name=\"case\"/></s>",
        "<a><b><software name=\"deep\"><x>1</x></software></b></a>",
    };
    for (const QByteArray& doc : snippets) {
        SCOPED_TRACE(doc.toStdString());
        Result ours, qt;
        const QByteArray mine = CutWithScanner(doc, "software", ours);
        const QByteArray theirs = CutWithQt(doc, "software", qt);
        ASSERT_TRUE(qt.ok) << qt.error.toStdString();
        EXPECT_TRUE(ours.ok) << ours.error.toStdString();
        EXPECT_FALSE(mine.isEmpty());
        EXPECT_EQ(mine.toStdString(), theirs.toStdString());
        Result pieces;
        EXPECT_EQ(CutFromDevice(doc, pieces).toStdString(), mine.toStdString());
        EXPECT_TRUE(pieces.ok);
    }
    // And the fixtures, real hash files among them.
    for (const char* folder : {"software/hash", "software/golden"}) {
        for (const QString& file : QDir(testenv::fixture(folder)).entryList({"*.xml"}, QDir::Files)) {
            SCOPED_TRACE(file.toStdString());
            const QByteArray doc = testenv::readAll(testenv::fixture(folder) + "/" + file);
            Result ours, qt;
            EXPECT_EQ(CutWithScanner(doc, "software", ours), CutWithQt(doc, "software", qt));
            EXPECT_EQ(ours.ok, qt.ok);
        }
    }
}

TEST(HashXmlScanner, AFaultStopsTheScanWithItsMessageAndLine)
{
    struct Case {
        QByteArray doc;
        QString message;
        qsizetype line;
        bool qtRefusesToo = true;
    } cases[] = {
        {"<s>\n<software name=\"a\">\n", "Premature end of document.", 3},
        {"", "Premature end of document.", 1},
        {"<s>\n  <a>\n  </b>\n</s>", "Opening and ending tag mismatch.", 3},
        {"<s/>\n<t/>", "Extra content at end of document.", 2},
        {"<s/>\ntext", "Extra content at end of document.", 2},
        {"text<s/>", "Start tag expected.", 1},
        {"<s a=\"1\"\n a=\"2\"/>", "Attribute 'a' redefined.", 2},
        {"<s a=\"<\"/>", "Unexpected '<'.", 1},
        {"<s a=1/>", "Unexpected '1'.", 1},
        {"<s a=\"1\"b=\"2\"/>", "Unexpected 'b'.", 1},
        {"<s>\n\n&minus;</s>", "Entity 'minus' not declared.", 3},
        {"<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE s SYSTEM \"s.dtd\"><s>&minus;</s>",
         "Entity 'minus' not declared.", 1},
        {"<s>&#0;</s>", "Invalid character reference.", 1},
        {"<s>&#xD800;</s>", "Invalid character reference.", 1},
        {"<s>&#x110000;</s>", "Invalid character reference.", 1},
        {"<s>&amp</s>", "Expected ';', but got '<'.", 1},
        {"<s>& b</s>", "Unexpected ' '.", 1},
        {"<s>]]></s>", "Sequence ']]>' not allowed in content.", 1},
        {"<s><!-- a -- b --></s>", "Sequence '--' not allowed in a comment.", 1},
        {"<s>\x01</s>", "Invalid XML character.", 1},
        {"<s>\n\xFF</s>", "Encountered incorrectly encoded content.", 2},
        {"<s>\xC3</s>", "Encountered incorrectly encoded content.", 1},
        {"<s>\xC0\xAF</s>", "Encountered incorrectly encoded content.", 1},
        {"<s>\xED\xA0\x80</s>", "Encountered incorrectly encoded content.", 1},
        {"<s>\xEF\xBF\xBE</s>", "Invalid XML character.", 1},
        // The first fault in the document is the one named, however it is read.
        {"<s>\n<a></b>\n\xFF</s>", "Opening and ending tag mismatch.", 2},
        {"<s>\n<a>\n\xFF</a></s>", "Encountered incorrectly encoded content.", 3},
        {"<s>\n<!-- \x01 --></s>", "Invalid XML character.", 2},
        {"<s><software name\xEF\"x\"/></s>", "Encountered incorrectly encoded content.", 1},
        {" <?xml version=\"1.0\"?><s/>", "XML declaration not at start of document.", 1},
        {"<?xml version=\"1.0\" encoding=\"NO-SUCH-ENCODING\"?><s/>", "Encoding NO-SUCH-ENCODING is unsupported.", 1},
        {"<s>\r\r\r<a></b></s>", "Opening and ending tag mismatch.", 4},
        {"<s><!-- unterminated", "Premature end of document.", 1},
        {"<s><![CDATA[ x", "Premature end of document.", 1},
        // Markup in an entity of the document's own: Qt's reader expands it, this one does not.
        {"<!DOCTYPE s [<!ENTITY e \"<b/>\">]><s>&e;</s>", "Entity 'e' holds markup, which is not read here.", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc.toStdString());
        Result whole;
        machines::CutBuilder builder;
        builder.cutElement = "software";
        machines::XmlScanner scanner(builder);
        EXPECT_FALSE(scanner.scan(c.doc));
        EXPECT_EQ(scanner.errorMessage(), c.message);
        EXPECT_EQ(scanner.errorLine(), c.line);
        // Read in pieces, the same fault at the same line.
        qsizetype line = 0;
        CutFromDevice(c.doc, whole, &line);
        EXPECT_FALSE(whole.ok);
        EXPECT_EQ(whole.error, c.message);
        EXPECT_EQ(line, c.line);
        // Qt's reader refuses them too.
        Result qt;
        CutWithQt(c.doc, "software", qt);
        EXPECT_EQ(qt.ok, !c.qtRefusesToo);
    }
}

TEST(HashXmlScanner, ALongDocumentReadInPiecesGivesWhatItGivesWholeAndFaultsKeepTheirLine)
{
    // Titles across many pieces, with what may fall on a piece's edge: CR LF,
    // references, a character of four bytes, CDATA and comments. Read a few
    // bytes at a time, 61 (prime, under half a title): over the document the
    // edges fall at every place of a title numbered in three digits or more,
    // where 3 bytes a read would miss two places in three of the four-digit
    // ones, in 20 times the reads.
    constexpr qsizetype kTrickle = 61;
    QByteArray doc = "<?xml version=\"1.0\"?>\r\n<softwarelist name=\"big\">\r\n";
    for (int i = 0; i < 20000; ++i) {
        doc += "\t<software name=\"t" + QByteArray::number(i) + "\"><description>Title &amp; " +
               QByteArray::number(i) + " \xF0\x9F\x98\x80\r\n<![CDATA[x]]><!-- c --></description><part name=\"cart\"/>"
               "</software>\r\n";
    }
    doc += "</softwarelist>\r\n";
    ASSERT_GT(doc.size(), 2 * 1024 * 1024);
    Result whole, pieces;
    const QByteArray cut = CutWithScanner(doc, "software", whole);
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(CutFromDevice(doc, pieces, nullptr, kTrickle), cut);
    EXPECT_TRUE(pieces.ok);
    Result qt;
    EXPECT_EQ(CutWithQt(doc, "software", qt), cut);

    // A fault near the end: the line counts every line before it. Title n
    // takes lines 3 + 2n and 4 + 2n; its end tag stands on the second.
    QByteArray damaged = doc;
    damaged.replace("name=\"t19990\">", "name=\"t19990\"><b>");
    qsizetype line = 0;
    CutFromDevice(damaged, pieces, &line, kTrickle);
    EXPECT_FALSE(pieces.ok);
    EXPECT_EQ(pieces.error, "Opening and ending tag mismatch.");
    EXPECT_EQ(line, 4 + 2 * 19990);
    // A document cut short ends inside a title.
    CutFromDevice(doc.left(doc.size() / 2), pieces, &line, kTrickle);
    EXPECT_EQ(pieces.error, "Premature end of document.");
}

TEST(HashXmlScanner, OtherEncodingsAreReadAsTheirCharacters)
{
    const QString text = QString::fromUtf8(Title("<description>Br\xC3\xB8" "derbund \xC3\xA9t\xC3\xA9</description>"));
    Result utf8Result;
    const QByteArray expected = CutWithScanner(text.toUtf8(), "software", utf8Result);
    ASSERT_TRUE(utf8Result.ok);
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder utf16be(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    QString latin = text;
    latin.replace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    const QByteArray documents[] = {utf16(text), utf16be(text), latin.toLatin1()};
    for (const QByteArray& doc : documents) {
        Result whole, pieces;
        EXPECT_EQ(CutWithScanner(doc, "software", whole), expected);
        EXPECT_TRUE(whole.ok) << whole.error.toStdString();
        EXPECT_EQ(CutFromDevice(doc, pieces), expected);
    }
}

TEST(HashXmlScanner, DeepNestingIsReadWithoutRecursion)
{
    QByteArray doc = "<s><software name=\"deep\">";
    for (int i = 0; i < 200000; ++i) doc += "<a>";
    doc += "x";
    for (int i = 0; i < 200000; ++i) doc += "</a>";
    doc += "</software></s>";
    Result result;
    int cuts = 0;
    machines::CutBuilder builder;
    builder.cutElement = "software";
    builder.onElement = [&cuts](const machines::XmlDocument& d, const QString&) {
        ++cuts;
        EXPECT_EQ(d.textContent(0), "x");
    };
    machines::XmlScanner scanner(builder);
    EXPECT_TRUE(scanner.scan(doc));
    EXPECT_EQ(cuts, 1);
}

TEST(HashXmlScanner, EntitiesGiveAtMostTheTextLimitOverTheWholeDocument)
{
    // An entity of 1 MiB: the 65th reference passes the 64 MB of the limit,
    // however the references stand in the title.
    const QByteArray mib(1 << 20, 'x');
    struct Shape {
        const char* what;
        QByteArray open;
        QByteArray reference;  // %1: its number
        QByteArray close;
        int references;
    } shapes[] = {
        {"each in an element of its own", "", "<info>&e;</info>\n", "", 5000},
        {"one run of text", "<description>\n", "&e;\n", "</description>\n", 100},
        {"attribute values", "<part\n", " v%1=\"&e;\"\n", "/>\n", 100},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        QByteArray body = shape.open;
        for (int i = 0; i < shape.references; ++i)
            body += QByteArray(shape.reference).replace("%1", QByteArray::number(i));
        body += shape.close;
        const QByteArray doc = WithEntity(mib, body);
        ASSERT_LT(doc.size(), 2 * 1024 * 1024);
        const Metered m = Meter(doc, core::kTextLimitBytes);
        EXPECT_FALSE(m.runaway) << "text handed out: " << m.total;
        EXPECT_FALSE(m.ok);
        EXPECT_EQ(m.message.toStdString(), "Entities expand to more than 64 MB of text.");
        EXPECT_EQ(m.line, 6 + shape.open.count('\n') + 65);
        // What was handed out before the fault: the limit at most beyond the document's own bytes.
        EXPECT_LE(m.total, core::kTextLimitBytes + doc.size());
    }
}

TEST(HashXmlScanner, TheEntityLimitCountsEveryReferenceOnceHoweverTheDocumentIsRead)
{
    // Ten bytes a reference, one a line, under a limit of 1000 bytes; each case
    // read whole, as asked and a few bytes a read (which scans a run again).
    const auto doc = [](int references, const QByteArray& more = {}) {
        QByteArray body = "<description>\n";
        for (int i = 0; i < references; ++i) body += "&e;\n";
        return WithEntity("0123456789", body + "</description>\n" + more);
    };
    QByteArray predefined = "<year>";
    for (int i = 0; i < 2000; ++i) predefined += "&amp;&#65;";
    predefined += "</year>\n";
    const struct {
        const char* what;
        QByteArray doc;
        bool ok;
        qsizetype line;
    } cases[] = {
        {"up to the limit", doc(100), true, 0},
        {"one reference past it", doc(101), false, 7 + 101},
        {"in text, attributes and elements alike",
         doc(90, "<d>&e;&e;&e;&e;</d>\n<p v=\"&e;&e;&e;&e;&e;\"/>\n<d>\n&e;\n&e;\n</d>\n"), false, 7 + 90 + 6},
        {"predefined and character references are no expansion", doc(100, predefined), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const qsizetype trickle : {-1, 0, 3}) {
            SCOPED_TRACE(trickle);
            const Metered m = Meter(c.doc, 1000, trickle);
            EXPECT_EQ(m.ok, c.ok);
            EXPECT_EQ(m.message.toStdString(), c.ok ? "" : "Entities expand to more than 1000 bytes of text.");
            EXPECT_EQ(m.line, c.line);
        }
    }
}

TEST(HashXmlScanner, ManyAttributesAreCheckedForDuplicatesInLinearWork)
{
    // One attribute a line after the software element's own "name" (line 2),
    // more than a piece of the device holds, so that the tag is scanned again.
    constexpr int kMany = 20000;
    const auto doc = [](const QByteArray& more) {
        QByteArray d = "<s>\n<software name=\"t\"";
        for (int i = 0; i < kMany; ++i)
            d += "\n attribute" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
        return d + more + "/>\n</s>\n";
    };
    const QByteArray clean = doc({});
    ASSERT_GT(clean.size(), 256 * 1024);
    for (const qsizetype trickle : {-1, 0}) {
        const Metered m = Meter(clean, core::kTextLimitBytes, trickle);
        EXPECT_TRUE(m.ok) << m.message.toStdString();
        EXPECT_EQ(m.mostAttributes, kMany + 1);
        // A name compared with every one before it would take kMany * kMany / 2.
        if (trickle < 0) {
            EXPECT_LE(m.nameChecks, 16 * (kMany + 1));
        }
    }
    // A name given twice is refused where it stands the second time, as strictly as ever.
    const struct {
        QByteArray more;
        qsizetype line;
        const char* name;
    } twice[] = {
        {"\n name=\"again\"", kMany + 3, "name"},
        {"\n attribute3=\"again\"", kMany + 3, "attribute3"},
        {"\n attribute19999=\"again\"", kMany + 3, "attribute19999"},
        {" again=\"1\"\n more=\"2\" again=\"3\"", kMany + 3, "again"},
    };
    for (const auto& c : twice) {
        SCOPED_TRACE(c.name);
        for (const qsizetype trickle : {-1, 0}) {
            const Metered m = Meter(doc(c.more), core::kTextLimitBytes, trickle);
            EXPECT_FALSE(m.ok);
            EXPECT_EQ(m.message.toStdString(), "Attribute '" + std::string(c.name) + "' redefined.");
            EXPECT_EQ(m.line, c.line);
        }
    }
}

}  // namespace
