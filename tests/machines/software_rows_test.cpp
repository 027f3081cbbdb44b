// One software title from its <software> element: the ten fields, the
// publisher clean-up, proper case and the compatibility filter.
#include "machines/software_rows.h"

#include "core/machine_record.h"

#include "test_env.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using machines::SoftwareTitle;

// Every title of a fixture file through the filter, by software name; dropped ones are absent.
std::map<QString, SoftwareTitle> ReadAll(const QString& file, const QStringList& filter)
{
    std::map<QString, SoftwareTitle> titles;
    machines::clsExtractor extractor;
    extractor.strCutElement = "software";
    extractor.onElement = [&](const machines::XmlDocument& doc, const QString& name) {
        SoftwareTitle t;
        if (machines::ReadSoftwareElement(doc, name, filter, t)) titles[name] = t;
    };
    EXPECT_TRUE(extractor.Parse(testenv::fixture("software/hash/" + file)));
    return titles;
}

// Every title of a hash file in memory, none filtered; none when it is not well-formed.
std::vector<SoftwareTitle> TitlesOf(const QByteArray& hash)
{
    std::vector<SoftwareTitle> titles;
    machines::CutBuilder builder;
    builder.cutElement = "software";
    builder.onElement = [&](const machines::XmlDocument& doc, const QString& name) {
        SoftwareTitle t;
        if (machines::ReadSoftwareElement(doc, name, {}, t)) titles.push_back(t);
    };
    machines::XmlScanner scanner(builder);
    EXPECT_TRUE(scanner.scan(hash)) << scanner.errorMessage().toStdString();
    return titles;
}

TEST(SoftwareRows, FieldsOfEachTitle)
{
    std::map<QString, SoftwareTitle> all = ReadAll("sample_cart.xml", {});
    for (auto& [k, v] : ReadAll("sample_cass.xml", {})) all[k] = v;
    struct Case {
        QString software;
        QStringList fields;  // title .. disks (status and list are the loader's)
        bool hasDisks;
    } cases[] = {
        {"adventp", {"Adventure +", "2003", "Yes", "Homebrew", "Cart", "adventp", "N/A", "N/A"}, false},
        {"adventpal", {"Adventure (PAL) Gold b", "1980", "Partial", "Unknown", "Cart", "adventpal", "N/A", "N/A"}, false},
        {"bothsys", {"Both Systems", "19??", "No", "Unknown soft Co.", "Cart", "bothsys", "N/A", "N/A"}, false},
        {"karateka", {"Karateka & Friends", "1984", "Yes", "Broderbund", "Cart", "karateka", "N/A", "N/A"}, false},
        {"commumut", {"Communist Mutants from Space", "1982", "Yes", "Pirate", "Cass", "commumut", "scharger", "N/A"}, false},
        {"twoflops", {"10 Mega Games Volume One (UK)", "1989", "Yes", "Homebrew", "Flop1;Flop2", "twoflops", "N/A", "N/A"}, false},
        {"3ninjas", {"3 Ninjas Kick Back (USA)", "1994", "Yes", "Sony Imagesoft", "Cdrom", "3ninjas", "N/A", "3 Ninjas Kick Back (usa)"}, true},
    };
    ASSERT_EQ(all.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.software.toStdString());
        const SoftwareTitle& t = all.at(c.software);
        EXPECT_EQ(t.fields().mid(1, 8), c.fields);
        EXPECT_EQ(t.hasDisks, c.hasDisks);
    }

    // The cache line: ten quoted fields and CR LF.
    SoftwareTitle t = all.at("twoflops");
    t.status = "U";
    t.list = "sample_cass";
    EXPECT_EQ(t.cacheLine(), "\"U\",\"10 Mega Games Volume One (UK)\",\"1989\",\"Yes\",\"Homebrew\",\"Flop1;Flop2\","
                             "\"twoflops\",\"N/A\",\"N/A\",\"sample_cass\"\r\n");
}

// A line break in any field, written as a character reference or as it is,
// stays inside the title's one cache line, which reads back as ten fields.
TEST(SoftwareRows, LineBreaksInAFieldStayOnTheTitlesLine)
{
    const QByteArray hash =
        "<softwarelist name=\"l\">\n"
        "<software name=\"brk\" supported=\"partial&#10;\">\n"
        "  <description>First&#10;Second&#13;&#10;Third\nFourth</description>\n"
        "  <year>19&#13;84</year>\n"
        "  <publisher>Pub&#10;lisher</publisher>\n"
        "  <sharedfeat name=\"requirement\" value=\"cart&#10;x\"/>\n"
        "  <part name=\"flop&#10;1\"><diskarea><disk name=\"disk&#13;a\"/></diskarea></part>\n"
        "</software>\n"
        "</softwarelist>\n";
    const std::vector<SoftwareTitle> titles = TitlesOf(hash);
    ASSERT_EQ(titles.size(), 1u);
    SoftwareTitle t = titles.front();
    t.status = "A";
    t.list = "l";
    EXPECT_EQ(t.fields(), QStringList({"A", "First Second  Third Fourth", "19 84", "Partial ", "Pub lisher",
                                       "Flop 1", "brk", "cart x", "Disk A", "l"}));
    const QByteArray line = t.cacheLine();
    EXPECT_EQ(line.count('\n'), 1);
    EXPECT_EQ(line.count('\r'), 1);
    EXPECT_EQ(core::SplitQuotedRecordLine(line.chopped(2)).size(), 10u);
}

// Titles read one after the other into the same fields (as the list loads
// them) come out as each read on its own: nothing of a title stays for the next.
TEST(SoftwareRows, OneSetOfFieldsServesTitleAfterTitle)
{
    for (const QString& file : {testenv::fixture("software/hash/sample_cart.xml"),
                                testenv::fixture("software/hash/sample_cass.xml"),
                                testenv::fixture("software/golden/tricky.xml")}) {
        SCOPED_TRACE(file.toStdString());
        std::vector<QStringList> alone, reused;
        SoftwareTitle shared;
        QByteArray cache;
        machines::clsExtractor extractor;
        extractor.strCutElement = "software";
        extractor.onElement = [&](const machines::XmlDocument& doc, const QString& name) {
            SoftwareTitle t;
            if (machines::ReadSoftwareElement(doc, name, {"NTSC"}, t))
                alone.push_back(t.fields() << QString::number(t.hasDisks));
            else
                alone.push_back({"dropped"});
            if (machines::ReadSoftwareElement(doc, QByteArrayView(name.toUtf8()), {"NTSC"}, shared))
                reused.push_back(shared.fields() << QString::number(shared.hasDisks));
            else
                reused.push_back({"dropped"});
            // What the list does with the title between two reads.
            shared.status = "A";
            shared.list = "list";
            shared.appendCacheLine(cache);
        };
        ASSERT_TRUE(extractor.Parse(file));
        EXPECT_GE(alone.size(), 3u);
        EXPECT_EQ(reused, alone);
    }
}

// Element names compare without regard to case, also beyond ASCII: the
// Kelvin sign is an upper-case k.
TEST(SoftwareRows, ElementNamesCompareInAnyLetterCase)
{
    const QByteArray hash = "<softwarelist name=\"l\">\n"
                            "<software name=\"k\"><DESCRIPTION>Title</DESCRIPTION><Year>1990</Year>\n"
                            "  <PART name=\"cart\"><DISKAREA><DIS\u212A name=\"kelvin\"/></DISKAREA></PART>\n"
                            "  <part name=\"x\"><diskarea><dis\u212Ax name=\"longer\"/><xisk name=\"other\"/>"
                            "</diskarea></part>\n"
                            "  <yéar>2000</yéar><publishe>P</publishe>\n"
                            "</software></softwarelist>\n";
    const std::vector<SoftwareTitle> titles = TitlesOf(hash);
    ASSERT_EQ(titles.size(), 1u);
    const SoftwareTitle& t = titles.front();
    EXPECT_EQ(t.title, "Title");
    EXPECT_EQ(t.year, "1990");
    EXPECT_EQ(t.publisher, "");
    EXPECT_EQ(t.parts, "Cart;X");
    EXPECT_EQ(t.disks, "Kelvin");
    EXPECT_TRUE(t.hasDisks);
}

TEST(SoftwareRows, CompatibilityFilterKeepsTheTitlesTheMachineAccepts)
{
    struct Case {
        QString entry;  // the machine's value in softfilter.ini
        QStringList kept;
    } cases[] = {
        {"", {"adventp", "adventpal", "bothsys", "karateka"}},
        {"NTSC", {"adventp", "bothsys", "karateka"}},
        {"NTSC,PAL", {"adventp", "adventpal", "bothsys", "karateka"}},
        {"PAL", {"adventpal", "bothsys", "karateka"}},
        {"ntsc", {"karateka"}},  // values compare in their letter case
    };
    for (const Case& c : cases) {
        QStringList kept;
        for (const auto& [name, title] : ReadAll("sample_cart.xml", machines::CompatibilityFilter(c.entry))) kept << name;
        EXPECT_EQ(kept, c.kept) << c.entry.toStdString();
    }
}

TEST(SoftwareRows, ProperCaseAndPublisher)
{
    struct Case {
        QString in, out;
    } proper[] = {
        {"flop1", "Flop1"}, {"CDROM", "Cdrom"}, {"side_a b", "Side_a B"},
        {"a\tb\nc\rd\ve\ff", "A\tB\nC\rD\vE\fF"}, {QString("x") + QChar(0) + "y", QString("X") + QChar(0) + "Y"},
    };
    for (const Case& c : proper) EXPECT_EQ(machines::SoftwareProperCase(c.in), c.out);

    Case publishers[] = {
        {"homebrew", "Homebrew"}, {"pirate", "Pirate"}, {" pirate", "Pirate"}, {"unlicensed", "Unlicensed"},
        {"  pirate", "  pirate"}, {"Homebrew / pirate", "Homebrew / pirate"}, {"<unknown>", "Unknown"},
        {"Atari / \"unknown\" GmbH", "Atari / Unknown GmbH"}, {"UNKNOWN", "UNKNOWN"}, {"Brøderbund", "Broderbund"},
        {"unknown/unknownunknown", "Unknown/UnknownUnknown"}, {"unknow", "unknow"}, {"Søft ø", "Soft o"},
    };
    for (const Case& c : publishers)
        EXPECT_EQ(machines::CleanSoftwarePublisher(c.in.toUtf8()), c.out.toUtf8()) << c.in.toStdString();
}

}  // namespace
