// The software element extractor over small hash files: one document per
// <software> element, nothing from between them, the reader's message on a
// malformed file.
#include "machines/software_extractor.h"

#include "test_env.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using machines::clsExtractor;
using machines::XmlDocument;

struct Cut {
    QString name;
    QString root;
    QStringList children;  // element and text nodes of the root, by name
    QString description;
};

struct Outcome {
    bool ok = false;
    QString error;
    qsizetype line = -1;
};

std::vector<Cut> CutAll(const QString& file, Outcome* outcome = nullptr)
{
    std::vector<Cut> cuts;
    clsExtractor extractor;
    extractor.strCutElement = "software";
    extractor.onElement = [&cuts](const XmlDocument& doc, const QString& name) {
        Cut c{name, QString::fromUtf8(doc.name(0)), {}, {}};
        for (int child = doc.firstChild(0); child >= 0; child = doc.nextSibling(child)) {
            c.children << (doc.isText(child) ? QString("#text") : QString::fromUtf8(doc.name(child)));
            if (doc.name(child) == "description") c.description = QString::fromUtf8(doc.textContent(child));
        }
        cuts.push_back(c);
    };
    const bool parsed = extractor.Parse(file.startsWith('/') ? file : testenv::fixture("software/hash/" + file));
    if (outcome) *outcome = {parsed, extractor.errorText(), extractor.errorLine()};
    return cuts;
}

TEST(SoftwareExtractor, EverySoftwareElementBecomesOneDocumentAndNothingBetweenThem)
{
    Outcome outcome;
    const std::vector<Cut> cuts = CutAll("sample_cart.xml", &outcome);
    ASSERT_TRUE(outcome.ok);
    // "Software" in another letter case is not cut.
    ASSERT_EQ(cuts.size(), 4u);
    const QStringList names{cuts[0].name, cuts[1].name, cuts[2].name, cuts[3].name};
    EXPECT_EQ(names, (QStringList{"adventp", "adventpal", "bothsys", "karateka"}));
    for (const Cut& c : cuts) EXPECT_EQ(c.root, "software");
    // Layout whitespace, the comment and the loose text between titles make no node.
    EXPECT_EQ(cuts[0].children, (QStringList{"description", "year", "publisher", "info", "sharedfeat", "part"}));
    // Entities are read as the characters they stand for, in one run of text.
    EXPECT_EQ(cuts[1].description, "Adventure (PAL) \"Gold\" <b>");
    EXPECT_EQ(cuts[3].description, "Karateka & Friends");
}

TEST(SoftwareExtractor, MalformedFileStopsWithTheReadersMessageAndLine)
{
    Outcome outcome;
    const std::vector<Cut> cuts = CutAll("broken.xml", &outcome);
    EXPECT_FALSE(outcome.ok);
    ASSERT_EQ(cuts.size(), 1u);  // the title before the fault was handed on
    EXPECT_EQ(cuts[0].name, "first");
    EXPECT_EQ(outcome.error, "Opening and ending tag mismatch.");
    EXPECT_EQ(outcome.line, 7);

    CutAll("none.xml", &outcome);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(outcome.line, 0);
}

TEST(SoftwareExtractor, CutElementWithoutNameStopsTheParseWithItsLine)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/noname.xml";
    testenv::writeAll(file, "<softwarelist>\n<software name=\"a\"/>\n<software><description>x</description></software>\n"
                            "</softwarelist>");
    Outcome outcome;
    const std::vector<Cut> cuts = CutAll(file, &outcome);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(cuts.size(), 1u);
    EXPECT_EQ(outcome.error, "The software element has no name attribute.");
    EXPECT_EQ(outcome.line, 3);
}

}  // namespace
