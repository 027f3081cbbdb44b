#include "tools/catver_builder.h"

#include "core/ini_file.h"
#include "test_env.h"

#include <gtest/gtest.h>

using core::IniFile;

namespace {

QByteArray build(const QByteArray& listing, const QSet<QString>& other, IniFile& ini, const QString& previous,
                 int* pumps = nullptr)
{
    tools::CatverBuildInput in;
    in.listing = listing;
    in.otherNames = other;
    in.previousCategory = [&](const QString& name) {
        return ini.ReadIni(previous, QStringLiteral("Category"), name, QStringLiteral("Unknown"));
    };
    in.previousVersion = [&](const QString& name, const QString& def) {
        return ini.ReadIni(previous, QStringLiteral("VerAdded"), name, def);
    };
    in.version = QStringLiteral("0.251");
    in.date = QStringLiteral("12/12/26");
    in.pump = [pumps] {
        if (pumps) ++*pumps;
    };
    return tools::BuildCatverIni(in);
}

}  // namespace

// BIOS sets and devices get their system categories whatever the previous file
// says; listed machines keep theirs and their [VerAdded]; new ones are Unknown,
// other or arcade, with their parent's previous category and the mechanical mark.
TEST(CatverBuilder, CategoryRulesOnASmallListing)
{
    IniFile ini;
    const QSet<QString> other = tools::OtherTxtNames(testenv::readAll(testenv::fixture("tools/other.txt")));
    EXPECT_EQ(other, (QSet<QString>{"coco", "coco2"}));
    int pumps = 0;
    const QByteArray out = build(testenv::readAll(testenv::fixture("tools/listinfo_catver.xml")), other, ini,
                                 testenv::fixture("tools/catver_previous.ini"), &pumps);
    EXPECT_EQ(out, testenv::readAll(testenv::fixture("tools/catver_expected.ini")));
    EXPECT_EQ(pumps, 29);  // once per line of the listing
}

TEST(CatverBuilder, WithoutMachinesOnlyTheHeaderAndSections)
{
    IniFile ini;
    EXPECT_EQ(build("<mame build=\"0.251\">\n</mame>\n", {}, ini, QString()),
              QByteArray("# CATVER INI 0.251     12/12/26     Gallivex\r\n\r\n[Category]\r\n\r\n[VerAdded]\r\n"));
}

TEST(CatverBuilder, OtherTxtNamesSkipHeadingsAndCommentsAtAnyLineEnd)
{
    EXPECT_EQ(tools::OtherTxtNames("[FOLDER_SETTINGS]\ncoco\r\n#x\rapple2\n\nplain \n"),
              (QSet<QString>{"coco", "apple2", "plain "}));
}

TEST(CatverBuilder, ADamagedMachineLineStopsTheBuild)
{
    IniFile ini;
    EXPECT_THROW(build("\t<machine name=\"cut\n", {}, ini, QString()), std::runtime_error);
}
