// The settings file as saved: the value each setting is stored with and which
// texts count as MAME's default.
#include "settings/settings_file.h"
#include "settings/settings_table.h"

#include <gtest/gtest.h>

using namespace settings;

namespace {

// Finds a table entry by section and key.
const Setting& setting(const char* section, const char* key)
{
    const Setting* s = FindSetting(QString::fromLatin1(section), QString::fromLatin1(key));
    // Throwing with the key makes a misspelled case fail the test instead of dereferencing a null
    // pointer.
    if (!s) throw std::logic_error(key);
    return *s;
}

}  // namespace

TEST(SettingsFile, StoredValuesLowerCaseWhereTheTableSaysButNeverAPathOrName)
{
    // shown is the text as typed in the form; stored is the text SavedValue must return for it.
    struct Case {
        const char* section;
        const char* key;
        QString shown;
        QString stored;
    } cases[] = {
        // Lower-cased settings.
        {"Direct3D Post-Processing Options", "HLSL Snap Width", "2048E0", "2048e0"},
        {"Direct3D Post-Processing Options", "Chroma Y Gain", "0.2126,0.7152,0.0722", "0.2126,0.7152,0.0722"},
        {"Scripting Options", "Plugin Enable", "HiScore,Cheat", "hiscore,cheat"},
        {"Scripting Options", "Plugin Disable", "", ""},
        // A file or folder keeps its case; only a keyword is lower-cased.
        {"Direct3D Post-Processing Options", "HLSL Path", "HLSL", "HLSL"},
        {"BGFX Post-Processing Options", "BGFX Path", "/home/Ann/MAME/BGFX", "/home/Ann/MAME/BGFX"},
        {"Bloom Post-Processing Options", "LUT Texture", "My-LUT.png", "My-LUT.png"},
        {"Core Artwork Options", "Fallback Artwork", "PacMan", "PacMan"},
        {"Direct3D Post-Processing Options", "Shadow Mask Texture", "None", "none"},
        // Other commands: option words lower-cased, paths and quoted names kept.
        {"Miscellaneous", "Other Commands", "-Seconds_To_Run 2  -CFG_Directory /home/Ann/Cfg -Snapname \"My Shots\"",
         "-seconds_to_run 2  -cfg_directory /home/Ann/Cfg -snapname \"My Shots\""},
        // Never lower-cased.
        {"Core Render Options", "Int Scale X", "X", "X"},
        {"OSD Input Mapping Options", "Controller Map", "/home/Ann/Pad.CFG", "/home/Ann/Pad.CFG"},
        {"OpenGL-Specific Options", "GLSL Shader Screen 1", "/G/Scan", "/G/Scan"},
        {"BGFX Post-Processing Options", "BGFX Screen Chains", "HLSL", "HLSL"},
        {"BGFX Post-Processing Options", "BGFX AVI Name", "Auto", "Auto"},
        {"Core Performance Options", "Frame Skip", "Auto", "Auto"},
        {"Core Performance Options", "Throttle", "2", "2"},
    };
    // Each case converts one shown text through its setting's save rule.
    for (const Case& c : cases)
        EXPECT_EQ(SavedValue(setting(c.section, c.key), c.shown), c.stored) << c.key;
}

TEST(SettingsFile, DefaultsCompareAsTextWithNineteenSettingsCaseFree)
{
    // isDefault says whether IsDefaultValue must count the shown text as MAME's default for that
    // setting.
    struct Case {
        const char* section;
        const char* key;
        QString shown;
        bool isDefault;
    } cases[] = {
        {"Core Render Options", "Int Scale X", "0", true},
        {"Core Render Options", "Int Scale X", "00", false},  // texts, not numbers
        {"Direct3D Post-Processing Options", "HLSL Snap Width", "2048.0", false},
        {"Direct3D Post-Processing Options", "HLSL Snap Width", "2048", true},
        {"OSD Input Mapping Options", "Controller Map", "NONE", true},
        {"BGFX Post-Processing Options", "BGFX Path", "BGFX", true},
        {"Bloom Post-Processing Options", "UI LUT Texture", "LUT-Default.PNG", true},
        {"Direct3D Post-Processing Options", "Shadow Mask Alpha", "0.0", true},
        {"Core Artwork Options", "Fallback Artwork", " ", false},  // no trimming
        {"Core Performance Options", "Frame Skip", "none", false},  // a list's text counts with its case
        {"Core Performance Options", "Throttle", "1", true},
        {"Core Performance Options", "Throttle", "2", false},  // greyed differs from both
        {"Core Render Options", "Uneven Stretch X", "2", false},
    };
    // Comparison is by text: "00" is not the default "0", and " " is not trimmed to an empty
    // value.
    for (const Case& c : cases)
        EXPECT_EQ(IsDefaultValue(setting(c.section, c.key), c.shown), c.isDefault) << c.key << " " << c.shown.toStdString();

    // Counts the settings whose default comparison ignores case.
    int caseFree = 0;
    for (const Setting& s : SettingsFileOrder()) caseFree += ComparesWithoutCase(s) ? 1 : 0;
    // Exactly 19 settings compare without regard to case; all others match case-sensitively.
    EXPECT_EQ(caseFree, 19);
}

TEST(SettingsFile, CommandWordsKeepBlanksAndQuotedParts)
{
    EXPECT_EQ(LowerCaseCommandText(""), "");
    // Only text outside double quotes is lower-cased. Leading tabs and double blanks stay, and a
    // quoted path keeps its case.
    EXPECT_EQ(LowerCaseCommandText("\t-ROMPATH \"/A B/Roms\"x  -Video None "),
              "\t-rompath \"/A B/Roms\"x  -video none ");
    // After an unclosed quote the rest of the text keeps its case.
    EXPECT_EQ(LowerCaseCommandText("-Bios \"Unclosed Quote"), "-bios \"Unclosed Quote");
}
