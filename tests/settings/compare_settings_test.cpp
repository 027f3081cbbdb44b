/*
 * Tests CompareSettings, which compares a machine's settings file with its group file: when they
 * agree it deletes the machine's file and sets the caption from the display text, and any
 * difference leaves both as they were. fullFile builds complete files in SettingsFileOrder with
 * chosen overrides, and files() writes the pair into the fixture before each case. Numbers are
 * compared as numbers through SettingNumber, text exactly, and a key missing from a file counts as
 * its default. A number that cannot be read, or a deletion that fails, brings one Information
 * message of three lines naming a line number, and the caption stays as it was.
 */
#include "settings/compare_settings.h"
#include "settings/settings_table.h"
#include "settings_fixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

using namespace settings;
using settingstest::SettingsTest;

namespace {

// A complete settings file as the settings page saves it: every key with its
// default, then the overrides (key -> value) in place.
QString fullFile(const std::map<QString, QString>& overrides = {}, bool upperNames = false)
{
    // A new header is written each time the section changes, and a blank line goes before every
    // header but the first; a section whose keys were not adjacent in SettingsFileOrder would get
    // a second header.
    QString text, section;
    for (const Setting& s : SettingsFileOrder()) {
        if (s.section() != section) {
            if (!section.isEmpty()) text += "\n";
            section = s.section();
            text += "[" + (upperNames ? section.toUpper() : section) + "]\n";
        }
        const auto it = overrides.find(s.key());
        // With upperNames the section name goes upper case and the key lower case, so a case can
        // check that the comparison ignores the case of both.
        text += (upperNames ? s.key().toLower() : s.key()) + "=" + (it != overrides.end() ? it->second : s.defaultText()) + "\n";
    }
    return text;
}

class CompareTest : public SettingsTest {
protected:
    // Both files are written again on each call, so a machine file that the last case deleted is
    // back for the next one.
    void files(const QString& group, const QString& own)
    {
        prog->g.strGroupSettingsFile = writeSettings("raster-c", group);
        prog->g.strMachineSettingsFile = writeSettings("pacman", own);
    }
    bool ownFileKept() const { return QFileInfo::exists(prog->g.strMachineSettingsFile); }
    // This is reset to Custom Settings before each comparison, so a changed caption shows that the
    // files were judged equal.
    QString status = "Custom Settings";
};

}  // namespace

TEST_F(CompareTest, SameSettingsDeleteTheMachineFileAndSetTheCaption)
{
    struct Case {
        const char* name;
        QString group, own;
    };
    // Throttle "01" and Window " 0" match the defaults only once they are read as numbers. In the
    // empty case neither file holds any key, so every key falls back to its default on both sides.
    const Case cases[] = {
        {"identical complete files", fullFile({{"Speed", "75%"}}), fullFile({{"Speed", "75%"}})},
        {"numbers compared as numbers", fullFile(), fullFile({{"Throttle", "01"}, {"Window", " 0"}})},
        {"a key only one file holds, with its default", fullFile(), "[Core Performance Options]\nFrame Skip=None\n"},
        {"keys neither file holds", "", ""},
        {"section and key case ignored", fullFile({{"Video", "OpenGL"}}), fullFile({{"Video", "OpenGL"}}, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files(c.group, c.own);
        status = "Custom Settings";
        model().CompareSettings("Vector", status);
        EXPECT_FALSE(ownFileKept());
        EXPECT_EQ(status, "Vector Settings");
    }
    EXPECT_TRUE(fake.prompter.messages.empty());
}

TEST_F(CompareTest, ADifferenceKeepsTheMachineFileAndTheCaption)
{
    struct Case {
        const char* name;
        std::map<QString, QString> group, own;
    };
    // Each case differs in one value. Text keys are compared exactly, so "Auto" against "auto", or
    // an extra blank, counts as a difference.
    const Case cases[] = {
        {"only Other Commands differs", {}, {{"Other Commands", "-nvram_directory x"}}},
        {"text compared with case", {{"Video", "Auto"}}, {{"Video", "auto"}}},
        {"text compared with blanks", {{"Frame Skip", "7 Of 12"}}, {{"Frame Skip", "7  Of 12"}}},
        {"a number differs", {}, {{"Dual Lightgun", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files(fullFile(c.group), fullFile(c.own));
        status = "Custom Settings";
        model().CompareSettings("Raster", status);
        EXPECT_TRUE(ownFileKept());
        EXPECT_EQ(status, "Custom Settings");
    }
    EXPECT_TRUE(fake.prompter.messages.empty());
}

TEST(ClassCaption, FamilyCaptionsByDisplayText)
{
    // Only these exact display texts give a caption, and "N/A" gives the starred raster one. A
    // lower-case, unknown or empty text gives no value.
    const std::pair<const char*, const char*> cases[] = {
        {"Raster", "Raster Settings"}, {"Vector", "Vector Settings"}, {"LCD", "LCD Settings"},
        {"N/A", "Raster* Settings"},   {"Other", "Other Settings"},   {"raster", nullptr},
        {"Svg", nullptr},              {"", nullptr},
    };
    for (const auto& [images, caption] : cases) {
        const auto got = ClassCaption(images);
        if (caption) EXPECT_EQ(got.value_or("?"), caption) << images;
        else EXPECT_FALSE(got.has_value()) << images;
    }
}

TEST_F(CompareTest, UnknownDisplayTextDeletesButKeepsTheCaption)
{
    files(fullFile(), fullFile());
    // Equal files are still deleted when the display text gives no caption; only the caption is
    // left as it was.
    model().CompareSettings("raster", status);
    EXPECT_FALSE(ownFileKept());
    EXPECT_EQ(status, "Custom Settings");
}

TEST_F(CompareTest, ANumberThatIsNoNumberReportsTheLineOfItsRead)
{
    struct Case {
        const char* name;
        QString group, own;
        int line;
    };
    const Case cases[] = {
        // Throttle is setting 2: 50 in the class file, 60 in the machine's file.
        {"word in the class file", fullFile({{"Throttle", "yes"}}), fullFile(), 50},
        {"empty in the machine file", fullFile(), fullFile({{"Throttle", ""}}), 60},
        // Dual Lightgun is setting 209.
        {"out of range", fullFile(), fullFile({{"Dual Lightgun", "40000"}}), 6270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.prompter.messages.clear();
        files(c.group, c.own);
        status = "Custom Settings";
        model().CompareSettings("Raster", status);
        EXPECT_TRUE(ownFileKept());
        EXPECT_EQ(status, "Custom Settings");
        ASSERT_EQ(fake.prompter.messages.size(), 1u);
        const platform::Message& m = fake.prompter.messages[0];
        EXPECT_EQ(m.icon, platform::Icon::Information);
        EXPECT_EQ(m.title, "Gallivex");
        // The three parts are joined with carriage returns: the error, the line number of the read
        // that failed, and the advice to rebuild settings.
        const QStringList lines = m.text.split("\r");
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].startsWith("Error In CompareSettings: ")) << lines[0].toStdString();
        EXPECT_EQ(lines[1], QString("Line Number: %1").arg(c.line));
        EXPECT_EQ(lines[2],
                  "You should run Rebuild Settings from the Tools pull-down menu above to correct this problem.");
    }
}

TEST_F(CompareTest, ARefusedDeletionIsReported)
{
    files(fullFile(), fullFile());
    // A path with no file behind it makes the deletion fail after the files compared equal. The
    // message then carries 6320, and the caption is not changed.
    prog->g.strMachineSettingsFile = settingsPath("gone");  // nothing there to delete
    model().CompareSettings("Raster", status);
    ASSERT_EQ(fake.prompter.messages.size(), 1u);
    EXPECT_TRUE(fake.prompter.messages[0].text.contains("\rLine Number: 6320\r"));
    EXPECT_EQ(status, "Custom Settings");
}

TEST(SettingNumber, ConvertsLikeASixteenBitNumber)
{
    // Blanks are trimmed and 2.5 gives 2. Anything beyond -32768..32767, empty text, or a word
    // throws runtime_error.
    EXPECT_EQ(SettingNumber("01"), 1);
    EXPECT_EQ(SettingNumber(" 1 "), 1);
    EXPECT_EQ(SettingNumber("-32768"), -32768);
    EXPECT_EQ(SettingNumber("2.5"), 2);
    EXPECT_THROW(SettingNumber("32768"), std::runtime_error);
    EXPECT_THROW(SettingNumber(""), std::runtime_error);
    EXPECT_THROW(SettingNumber("True"), std::runtime_error);
}
