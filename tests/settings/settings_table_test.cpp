/*
 * Checks the two static tables against fixed counts and against each other. The settings table has
 * 210 settings with a kind, section, control name, default, label and save rule, and is listed in
 * file order and in load order. The mame.ini key table has 38 blocks of rows that map MAME keys to
 * settings or write fixed values. The last test walks every row that reads a setting, finds that
 * setting by section and key, and requires the same default, so that together with Other Commands
 * the reads cover the whole settings table.
 */
#include "settings/mame_ini_keys.h"
#include "settings/settings_table.h"
#include "settings_fixture.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace settings;

namespace {

// Keys are compared in lower case, so two keys that differ only in case count as duplicates.
QString lower(const char* s) { return QString::fromLatin1(s).toLower(); }

}  // namespace

TEST(SettingsTable, CountsKindsAndSectionsInFileOrder)
{
    const auto& t = SettingsFileOrder();
    ASSERT_EQ(t.size(), 210u);

    // The three kinds add up to the whole table: 46 + 52 + 112 = 210.
    int onOff = 0, list = 0, text = 0;
    for (const Setting& s : t) {
        onOff += s.Kind == SettingKind::OnOff;
        list += s.Kind == SettingKind::List;
        text += s.Kind == SettingKind::Text;
    }
    EXPECT_EQ(onOff, 46);
    EXPECT_EQ(list, 52);
    EXPECT_EQ(text, 112);

    // The sections in file order with their key counts; each a consecutive run.
    const std::vector<std::pair<QString, int>> expected = {
        {"Core Performance Options", 6}, {"Core Render Options", 8}, {"Core Rotation Options", 3},
        {"Core Artwork Options", 3}, {"Core Screen Options", 4}, {"Core Vector Options", 5},
        {"Core Sound Options", 3}, {"Core Input Options", 13}, {"Core Input Automatic Enable Options", 8},
        {"Core Misc Options", 7}, {"Scripting Options", 3}, {"OSD Input Mapping Options", 2},
        {"OSD Input Options", 4}, {"OSD Performance Options", 1}, {"OSD Video Options", 7},
        {"OSD Per-Window Video Options", 20}, {"OSD Full Screen Options", 1}, {"OSD Accelerated Video Options", 2},
        {"OpenGL-Specific Options", 14}, {"OSD Sound Options", 2}, {"BGFX Post-Processing Options", 6},
        {"Windows Performance Options", 1}, {"Direct3D Post-Processing Options", 49},
        {"NTSC Post-Processing Options", 13}, {"Vector Post-Processing Options", 3},
        {"Bloom Post-Processing Options", 16}, {"Full Screen Options", 4}, {"Input Device Options", 1},
        {"Miscellaneous", 1}};
    ASSERT_EQ(expected.size(), 29u);
    std::vector<std::pair<QString, int>> runs;
    for (const Setting& s : t) {
        // A new run starts whenever the section changes, so a section split in two appears twice
        // and fails the comparison with expected.
        if (runs.empty() || runs.back().first != s.section()) runs.push_back({s.section(), 0});
        ++runs.back().second;
    }
    EXPECT_EQ(runs, expected);
    for (const auto& [section, n] : runs)
        EXPECT_TRUE(section == "Miscellaneous" || section.endsWith(" Options")) << section.toStdString();
}

TEST(SettingsTable, LoadOrderDiffersFromFileOrderInTwoPlaces)
{
    const auto& file = SettingsFileOrder();
    const auto& load = SettingsLoadOrder();
    ASSERT_EQ(load.size(), 210u);
    // Load order is the table sorted by No, from 1 to 210.
    for (int k = 1; k <= 210; ++k) ASSERT_EQ(load[k - 1]->No, k);

    std::vector<QString> moved;
    // Any entry whose No differs from its file position has moved; only these four keys differ.
    for (int i = 0; i < 210; ++i)
        if (file[i].No != i + 1) moved.push_back(file[i].key());
    EXPECT_EQ(moved, (std::vector<QString>{"Offscreen Reload", "Steady Key", "HLSL Oversampling", "HLSL Path"}));

    // Fixed points of the compare order (its line numbers in messages depend on them).
    const std::map<int, QString> known = {{1, "Frame Skip"}, {39, "Steady Key"}, {40, "Offscreen Reload"},
                                          {58, "BIOS"}, {124, "HLSL"}, {125, "HLSL Path"},
                                          {126, "HLSL Oversampling"}, {189, "Bloom Blend Mode"},
                                          {210, "Other Commands"}};
    for (const auto& [no, key] : known) EXPECT_EQ(load[no - 1]->key(), key) << no;
    // Both orders keep every section a consecutive run.
    QSet<QString> closed;
    QString current;
    for (const Setting* s : load) {
        if (s->section() == current) continue;
        EXPECT_FALSE(closed.contains(s->section())) << s->Key;
        closed.insert(current);
        current = s->section();
    }
}

TEST(SettingsTable, KeysControlsDefaultsLabelsAndSaveRules)
{
    // Both key names and control names must be unique across the table.
    QSet<QString> keys, controls;
    for (const Setting& s : SettingsFileOrder()) {
        EXPECT_FALSE(keys.contains(lower(s.Key))) << s.Key;
        keys.insert(lower(s.Key));
        EXPECT_FALSE(controls.contains(QString::fromLatin1(s.Control))) << s.Control;
        controls.insert(QString::fromLatin1(s.Control));

        const QString ctl = QString::fromLatin1(s.Control);
        switch (s.Kind) {
        case SettingKind::OnOff:
            EXPECT_TRUE(ctl.startsWith("chk")) << s.Key;
            // An on/off default must be the text "0" or "1".
            EXPECT_TRUE(s.defaultText() == "0" || s.defaultText() == "1") << s.Key;
            EXPECT_EQ(s.Save, SaveRule::AsIs) << s.Key;
            break;
        case SettingKind::List:
            EXPECT_TRUE(ctl.startsWith("cbo")) << s.Key;
            break;
        case SettingKind::Text:
            EXPECT_TRUE(ctl.startsWith("txt")) << s.Key;
            EXPECT_STREQ(s.LabelText, "") << s.Key;  // a free text box never needs a label
            break;
        }
        // Only the EmptyBecomes rule carries a replacement text, and it always carries one.
        EXPECT_EQ(s.Save == SaveRule::EmptyBecomes, *s.SaveReplacement != '\0') << s.Key;
        EXPECT_FALSE(s.label().isEmpty());
    }

    // Kinds cannot be told from the defaults.
    for (const char* k : {"Int Scale X", "Int Scale Y", "Priority", "Shadow Mask Tile Mode", "Bloom Blend Mode",
                          "Prescale", "Number Of Screens", "BGFX LUT", "LUT Texture", "UI LUT Texture"}) {
        const Setting* s = nullptr;
        for (const Setting& x : SettingsFileOrder())
            if (x.key() == k) s = &x;
        ASSERT_NE(s, nullptr) << k;
        // These defaults look numeric but the settings are not numbers, so the kind has to come
        // from the table itself.
        EXPECT_FALSE(s->isNumber()) << k;
    }
    // The section is found without regard to case.
    EXPECT_TRUE(FindSetting(u"bloom post-processing options", u"LUT")->isNumber());
    EXPECT_TRUE(FindSetting(u"Bloom Post-Processing Options", u"UI LUT")->isNumber());
    // A key is found only in its own section; Frame Skip belongs to Core Performance Options.
    EXPECT_EQ(FindSetting(u"Core Misc Options", u"Frame Skip"), nullptr);

    // Per-window keys without a blank before the digit, shader keys with one;
    // indexed control groups complete.
    for (int i = 0; i < 4; ++i) {
        for (const char* k : {"Screen%1", "Aspect%1", "Resolution%1", "View%1"})
            EXPECT_TRUE(keys.contains(QString(k).arg(i).toLower())) << k << i;
        EXPECT_TRUE(keys.contains(QString("glsl shader mame %1").arg(i)));
        EXPECT_TRUE(keys.contains(QString("glsl shader screen %1").arg(i)));
    }
    const std::map<QString, int> groups = {{"txtHLSL", 47}, {"txtYIQ", 12}, {"txtVectorPost", 3},
                                           {"txtBloomPost", 14}, {"txtGLSL", 8}, {"cboInputDev", 8},
                                           {"cboScreen", 4}, {"txtBGFX", 5}};
    // Each group needs controls named name(0) up to name(n − 1), with no gaps.
    for (const auto& [name, n] : groups)
        for (int i = 0; i < n; ++i) EXPECT_TRUE(controls.contains(QString("%1(%2)").arg(name).arg(i))) << name.toStdString() << i;

    // Save rules and labels the messages use.
    EXPECT_EQ(FindSetting(u"Core Performance Options", u"Frame Skip")->label(), "Frame Skipping");
    EXPECT_EQ(FindSetting(u"Core Misc Options", u"BIOS")->label(), "BIOS");
    EXPECT_EQ(FindSetting(u"Miscellaneous", u"Other Commands")->Save, SaveRule::LowerCase);
    const Setting* screens = FindSetting(u"OSD Per-Window Video Options", u"Screens");
    EXPECT_EQ(screens->Save, SaveRule::EmptyBecomes);
    EXPECT_STREQ(screens->SaveReplacement, "Auto");
}

TEST(MameIniKeyTable, CountsBlocksRowsAndReads)
{
    const auto& blocks = MameIniBlocks();
    ASSERT_EQ(blocks.size(), 38u);

    int rows = 0, fixed = 0, readingRows = 0, fixedOnlyBlocks = 0;
    QSet<QString> mameKeys, settingsKeys;
    for (int b = 0; b < 38; ++b) {
        const IniBlock& block = blocks[b];
        // Block numbers match their position plus one, so a block can be named by number.
        EXPECT_EQ(block.Number, b + 1);
        EXPECT_TRUE(QString(block.Title).startsWith("# ")) << block.Title;
        bool reads = false;
        for (const IniKeyRow& r : block.Rows) {
            ++rows;
            EXPECT_FALSE(mameKeys.contains(r.Key)) << r.Key;
            mameKeys.insert(r.Key);
            EXPECT_EQ(QString(r.Key), QString(r.Key).toLower());
            if (r.readsSettings()) {
                ++readingRows;
                reads = true;
                EXPECT_STRNE(r.SettingsKey, "") << r.Key;
                // Rows are keyed by section and setting key, so rows that share a setting are
                // counted once.
                settingsKeys.insert(QString(block.Section).toLower() + "|" + lower(r.SettingsKey));
            } else {
                ++fixed;
                EXPECT_STREQ(r.SettingsKey, "") << r.Key;
            }
        }
        if (!reads) {
            ++fixedOnlyBlocks;
            // Block 38 is the one block that reads nothing yet names a section, that of Other
            // Commands.
            if (block.Number != 38) {
                EXPECT_STREQ(block.Section, "") << block.Title;
            }
        } else {
            EXPECT_TRUE(QString(block.Section).endsWith(" Options")) << block.Title;
        }
    }
    // 275 rows = 61 fixed + 214 reading rows.
    EXPECT_EQ(rows, 275);
    EXPECT_EQ(fixed, 61);
    EXPECT_EQ(readingRows, 214);
    // 214 reading rows come down to 209 settings because the grouped rows share one setting each:
    // Frame Skip has 2 rows, Roll 4 and Flip 2, so (2 − 1) + (4 − 1) + (2 − 1) = 5 extra rows.
    EXPECT_EQ(settingsKeys.size(), 209);
    EXPECT_EQ(fixedOnlyBlocks, 10);  // nine blocks of fixed lines, and block 38 before Other Commands
    EXPECT_STREQ(blocks.back().Section, kOtherCommandsSection);
    ASSERT_EQ(blocks.back().Rows.size(), 1u);
    EXPECT_STREQ(blocks.back().Rows[0].Key, "dtd");
}

TEST(MameIniKeyTable, ReadsExactlyTheSettingsTableWithItsDefaults)
{
    // Every key read is a setting of the same section with the same default, and
    // with Other Commands the reads cover all 210 settings.
    QSet<const Setting*> covered;
    // Counts the rows of each grouped rule, which the 209 distinct settings above depend on.
    std::map<IniRule, int> groupRows;
    for (const IniBlock& block : MameIniBlocks()) {
        for (const IniKeyRow& r : block.Rows) {
            if (!r.readsSettings()) continue;
            const Setting* s = FindSetting(QString(block.Section), QString(r.SettingsKey));
            ASSERT_NE(s, nullptr) << block.Section << " / " << r.SettingsKey;
            EXPECT_EQ(s->defaultText(), QString(r.Default)) << r.Key;
            covered.insert(s);
            if (r.Rule == IniRule::FrameSkip || r.Rule == IniRule::Roll || r.Rule == IniRule::Flip)
                ++groupRows[r.Rule];
        }
    }
    const Setting* other = FindSetting(QString(kOtherCommandsSection), QString(kOtherCommandsKey));
    ASSERT_NE(other, nullptr);
    // No row reads Other Commands, because it goes to the command line instead of mame.ini.
    EXPECT_FALSE(covered.contains(other));
    covered.insert(other);
    // 209 settings read by rows plus Other Commands make the whole table of 210.
    EXPECT_EQ(covered.size(), 210);
    EXPECT_EQ(groupRows[IniRule::FrameSkip], 2);
    EXPECT_EQ(groupRows[IniRule::Roll], 4);
    EXPECT_EQ(groupRows[IniRule::Flip], 2);

    // Spelled differently from the settings table, found without regard to case.
    EXPECT_NE(FindSetting(u"Bloom Post-Processing Options", u"Bloom Blend mode"), nullptr);
}
