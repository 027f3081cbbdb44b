// The software element extractor over small hash files: one document per
// <software> element, nothing from between them, the reader's message on a
// malformed file.
#include "machines/software_extractor.h"

#include "test_env.h"

#include <gtest/gtest.h>

namespace {

using machines::clsExtractor;
using machines::XmlNode;

struct Cut {
    QString name;
    QString root;
    QStringList children;  // element and text nodes of the root, by name
    QString description;
};

std::vector<Cut> CutAll(const QString& file, bool* ok = nullptr, QString* error = nullptr)
{
    std::vector<Cut> cuts;
    clsExtractor extractor;
    extractor.strCutElement = "software";
    extractor.onElement = [&cuts](const XmlNode& doc, const QString& name) {
        Cut c{name, doc.name, {}, {}};
        for (const XmlNode& child : doc.children) {
            c.children << child.name;
            if (child.name == "description") c.description = child.textContent();
        }
        cuts.push_back(c);
    };
    const bool parsed = extractor.Parse(testenv::fixture("software/hash/" + file));
    if (ok) *ok = parsed;
    if (error) *error = extractor.errorText();
    return cuts;
}

TEST(SoftwareExtractor, EverySoftwareElementBecomesOneDocumentAndNothingBetweenThem)
{
    bool ok = false;
    const std::vector<Cut> cuts = CutAll("sample_cart.xml", &ok);
    ASSERT_TRUE(ok);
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
    bool ok = true;
    QString error;
    const std::vector<Cut> cuts = CutAll("broken.xml", &ok, &error);
    EXPECT_FALSE(ok);
    ASSERT_EQ(cuts.size(), 1u);  // the title before the fault was handed on
    EXPECT_EQ(cuts[0].name, "first");
    EXPECT_TRUE(error.endsWith("  7")) << error.toStdString();
    EXPECT_GT(error.size(), 3);

    clsExtractor missing;
    missing.strCutElement = "software";
    EXPECT_FALSE(missing.Parse(testenv::fixture("software/hash/none.xml")));
}

TEST(SoftwareExtractor, CutElementWithoutNameEndsTheParse)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/noname.xml";
    testenv::writeAll(file, "<softwarelist><software><description>x</description></software></softwarelist>");
    clsExtractor extractor;
    extractor.strCutElement = "software";
    int calls = 0;
    extractor.onElement = [&calls](const XmlNode&, const QString&) { ++calls; };
    EXPECT_THROW(extractor.Parse(file), std::runtime_error);
    EXPECT_EQ(calls, 0);
}

}  // namespace
