/*
 * Tests WriteOptionsIni and SetRawSection. A written options.ini is compared byte for byte with a
 * golden fixture and then read back by ReadFrontEndOptions on a fresh Program. Other tests check
 * that shrinking filters leave no stale entries, that entries named Total are dropped, that
 * sections the writer does not own survive, that no temporary file stays behind and that the
 * file's permission bits are kept. knownState sets every written key away from its default, so a
 * key the writer skipped would show up as a mismatch.
 */
#include "options/options_writer.h"

#include "core/front_end_options.h"
#include "core/program.h"
#include "fake_services.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "program_env.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using core::Folder;
using core::Globals;
using core::PreferenceEntry;

namespace {

using Env = ProgramEnv;

// A state every written key differs from its default in.
void knownState(Globals& g)
{
    g.arrBIOSFilter = {{"Neo-Geo MV-6F Machines: Neogeo", true}, {"PlayChoice-10 Machines: Playch10", true}};
    g.arrCategoryFilter = {{"Sports / Ball", true}};
    g.blnHideArcadeClones = true;
    g.blnHideOtherClones = false;
    g.blnHidePreliminary = true;
    g.blnHideVs = true;
    g.blnHideYear = true;
    g.blnHideBootleg = true;
    g.blnHideCHD = false;
    g.blnHideImperfect = true;
    g.strHideYear = "1990";
    g.intSettingsLevel = 2;
    g.blnCloneShots = true;
    g.blnUseStarfield = false;
    // 0x80000005 does not fit in qint32, so the cast gives -2147483643, and the round trip also
    // covers a negative colour value.
    g.lngListBackColor = static_cast<qint32>(0x80000005u);
    g.lngListFontColor = 0x1E119B;
    g.strListFontSize = "12";
    g.blnListGridlines = true;
    g.strGUIFont = "Tahoma";
    g.blnMergedROMSets = true;
    g.blnDeleteCFG = true;
    g.blnUseLinks = false;
    g.strTheme = "Windows 11 Dark";
    g.strExecutable = "mame";
    g.strPath[Folder::MAME] = "/usr/games";
    // Two folders joined by ";", one with a space in its name, to check that multi-path values are
    // written and read back intact.
    g.strPath[Folder::ArcadeROM] = "/home/u/MAME/roms;/mnt/Roms 2";
    g.strPath[Folder::MESSROM] = "/home/u/MAME/other";
    g.strPath[Folder::MESSHash] = "/usr/share/games/mame/hash";
    g.strPath[Folder::MESSSoftware] = "/home/u/MAME/software";
    g.strPath[Folder::Sam] = "/home/u/MAME/samples";
    g.strPath[Folder::Artwork] = "/home/u/MAME/artwork;/home/u/MAME/artwork/cabinet";
    g.strPath[Folder::Ctrlr] = "/home/u/MAME/ctrlr";
    // strINIPath is set on its own field, not through strPath.
    g.strINIPath = "/home/u/.local/share/Gallivex/temp";
    g.strPath[Folder::Cheat] = "/home/u/MAME/cheat";
    g.strPath[Folder::Plugins] = "/usr/share/games/mame/plugins";
    g.strPath[Folder::Language] = "/usr/share/games/mame/language";
    g.strPath[Folder::Cfg] = "/home/u/MAME/cfg";
    g.strPath[Folder::Nvram] = "/home/u/MAME/nvram";
    g.strPath[Folder::Inp] = "/home/u/MAME/inp";
    g.strPath[Folder::State] = "/home/u/MAME/sta";
    g.strPath[Folder::Snap] = "/home/u/MAME/snap";
    g.strPath[Folder::Diff] = "/home/u/MAME/diff";
    g.blnFilters = true;
}

// What start-up writes before the dialog's first OK.
const QByteArray kStartUpWritten =
    "[Miscellaneous]\r\nGallivex Version=10.4.0\r\nOther.txt Size=1234\r\n\r\n[MAME]\r\nMame.exe Size=12345678\r\n";

TEST(WriteOptionsIni, MatchesTheGoldenFileAndReadsBackIntoTheSameValues)
{
    Env env;
    // The start-up keys are written first, as start-up would, so the writer must merge into an
    // existing file.
    testenv::writeAll(env.prog.g.strOptionsIni, kStartUpWritten);
    knownState(env.prog.g);
    // A copy taken before writing, so the read-back is compared with the values the writer was
    // given.
    const Globals written = env.prog.g;

    options::WriteOptionsIni(env.prog);
    // The golden file fixes section order, key order and CRLF line ends.
    EXPECT_EQ(testenv::readAll(env.prog.g.strOptionsIni), testenv::readAll(testenv::fixture("options/options_written.ini")));

    // The start-up reader, on a fresh program, gets every value back.
    Env reader;
    // The reader gets a fresh Program so every value it ends up with came from the file.
    reader.prog.g.strOptionsIni = env.prog.g.strOptionsIni;
    const auto result = core::ReadFrontEndOptions(reader.prog, {});
    ASSERT_FALSE(result.damaged) << result.problem.toStdString();
    const Globals& r = reader.prog.g;
    // Filter entries become "Name=True" or "Name=False" strings, so a mismatch prints readably.
    auto names = [](const std::vector<PreferenceEntry>& v) {
        QStringList n;
        for (const auto& e : v) n << e.Name + (e.Selected ? "=True" : "=False");
        return n;
    };
    EXPECT_EQ(names(r.arrBIOSFilter), names(written.arrBIOSFilter));
    EXPECT_EQ(names(r.arrCategoryFilter), names(written.arrCategoryFilter));
// Each mismatch prints the field's name.
#define SAME(field) EXPECT_EQ(r.field, written.field) << #field
    SAME(blnHideArcadeClones); SAME(blnHideOtherClones); SAME(blnHidePreliminary); SAME(blnHideVs);
    SAME(blnHideYear); SAME(blnHideBootleg); SAME(blnHideCHD); SAME(blnHideImperfect); SAME(strHideYear);
    SAME(intSettingsLevel); SAME(blnCloneShots); SAME(blnUseStarfield); SAME(lngListBackColor);
    SAME(lngListFontColor); SAME(strListFontSize); SAME(blnListGridlines); SAME(strGUIFont);
    SAME(blnMergedROMSets); SAME(blnDeleteCFG); SAME(blnUseLinks); SAME(strTheme); SAME(strExecutable);
    SAME(strPath[Folder::MAME]); SAME(strPath[Folder::ArcadeROM]); SAME(strPath[Folder::MESSROM]);
    SAME(strPath[Folder::MESSHash]); SAME(strPath[Folder::MESSSoftware]); SAME(strPath[Folder::Sam]);
    SAME(strPath[Folder::Artwork]); SAME(strPath[Folder::Ctrlr]); SAME(strINIPath); SAME(strPath[Folder::Cheat]);
    SAME(strPath[Folder::Plugins]); SAME(strPath[Folder::Language]); SAME(strPath[Folder::Cfg]);
    SAME(strPath[Folder::Nvram]); SAME(strPath[Folder::Inp]); SAME(strPath[Folder::State]);
    SAME(strPath[Folder::Snap]); SAME(strPath[Folder::Diff]); SAME(blnFilters);
#undef SAME
    // lngMameExeSize is not set by knownState; 12345678 comes from kStartUpWritten's [MAME]
    // section, so the writer kept that key.
    EXPECT_EQ(r.lngMameExeSize, 12345678);  // kept from start-up's write
}

TEST(WriteOptionsIni, AFilterShrinksWithoutLeavingOldEntriesBehind)
{
    Env env;
    knownState(env.prog.g);
    options::WriteOptionsIni(env.prog);

    // The second write has one BIOS entry and no categories, down from two and one.
    env.prog.g.arrBIOSFilter = {{"PlayChoice-10 Machines: Playch10", true}};
    env.prog.g.arrCategoryFilter.clear();
    options::WriteOptionsIni(env.prog);

    const QByteArray text = testenv::readAll(env.prog.g.strOptionsIni);
    // Each filter section is rewritten whole, with Total as the count after the entries; an empty
    // section holds only Total=0.
    EXPECT_TRUE(text.startsWith("[Preferences BIOS]\r\nPlayChoice-10 Machines: Playch10=True\r\nTotal=1\r\n\r\n"
                                "[Preferences Category]\r\nTotal=0\r\n\r\n[Preferences Other]\r\n"))
        << text.left(200).toStdString();
    EXPECT_FALSE(text.contains("Neogeo"));
    EXPECT_FALSE(text.contains("Sports"));

    Env reader;
    reader.prog.g.strOptionsIni = env.prog.g.strOptionsIni;
    core::ReadFrontEndOptions(reader.prog, {});
    ASSERT_EQ(reader.prog.g.arrBIOSFilter.size(), 1u);
    EXPECT_EQ(reader.prog.g.arrBIOSFilter[0].Name, "PlayChoice-10 Machines: Playch10");
    EXPECT_TRUE(reader.prog.g.arrCategoryFilter.empty());
}

// A filter entry named "Total" (read from a section whose count ran into its
// count line, or a category of that name) cannot be stored: written, it hid the
// count and the next start set the whole file aside as damaged.
TEST(WriteOptionsIni, AFilterEntryNamedTotalIsLeftOutAndTheFileReadsBack)
{
    // Start-up keys come first, so the BIOS section follows them and is matched below with a
    // leading CRLF.
    Env env;
    testenv::writeAll(env.prog.g.strOptionsIni, kStartUpWritten);
    knownState(env.prog.g);
    env.prog.g.arrCategoryFilter = {{"Sports / Ball", true}, {"Total", true}};
    // Lower-case "total" is left out too, so the name is matched without regard to letter case.
    env.prog.g.arrBIOSFilter = {{"total", true}};
    options::WriteOptionsIni(env.prog);

    const QByteArray text = testenv::readAll(env.prog.g.strOptionsIni);
    // BIOS is written with Total=0, and Category keeps only Sports / Ball with Total=1.
    EXPECT_TRUE(text.contains("\r\n[Preferences BIOS]\r\nTotal=0\r\n\r\n"
                              "[Preferences Category]\r\nSports / Ball=True\r\nTotal=1\r\n\r\n"))
        << text.toStdString();
    Env reader;
    reader.prog.g.strOptionsIni = env.prog.g.strOptionsIni;
    const core::FrontEndOptionsRead r = core::ReadFrontEndOptions(reader.prog, {});
    EXPECT_FALSE(r.damaged) << r.problem.toStdString();
    ASSERT_EQ(reader.prog.g.arrCategoryFilter.size(), 1u);
    EXPECT_EQ(reader.prog.g.arrCategoryFilter[0].Name, "Sports / Ball");
    EXPECT_TRUE(reader.prog.g.arrBIOSFilter.empty());
}

TEST(WriteOptionsIni, KeepsKeysItDoesNotOwnAndLeavesNoTemporaryFile)
{
    Env env;
    // [View] and [Core Search Path Options] are sections the writer does not fully own.
    testenv::writeAll(env.prog.g.strOptionsIni,
                      "[View]\r\nList View=Available Arcade Machines\r\nFilters=False\r\n"
                      "[Core Search Path Options]\r\nCrosshair=/x/crosshair\r\n");
    knownState(env.prog.g);
    options::WriteOptionsIni(env.prog);

    EXPECT_EQ(env.prog.ini.ReadIni(env.prog.g.strOptionsIni, "View", "List View"), "Available Arcade Machines");
    // Filters goes from False to True because knownState sets blnFilters; List View and Crosshair
    // keep their old values.
    EXPECT_EQ(env.prog.ini.ReadIni(env.prog.g.strOptionsIni, "View", "Filters"), "True");
    EXPECT_EQ(env.prog.ini.ReadIni(env.prog.g.strOptionsIni, "Core Search Path Options", "Crosshair"), "/x/crosshair");
    // Only options.ini is left in the settings folder, so no file used while replacing it remains.
    EXPECT_EQ(QDir(env.dir.path() + "/settings").entryList(QDir::Files), QStringList{"options.ini"});
}

TEST(WriteOptionsIni, KeepsThePermissionsOfTheFileItReplaces)
{
    // 0444 is a read-only file: the write must still land, and the mode must come back unchanged.
    for (const mode_t mode : {0644, 0600, 0664, 0444}) {
        SCOPED_TRACE(mode);
        Env env;
        const QString opt = env.prog.g.strOptionsIni;
        testenv::writeAll(opt, kStartUpWritten);
        ::chmod(QFile::encodeName(opt).constData(), mode);
        knownState(env.prog.g);
        options::WriteOptionsIni(env.prog);

        EXPECT_EQ(env.prog.ini.ReadIni(opt, "Preferences Other", "Theme"), "Windows 11 Dark");
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(opt).constData(), &st), 0);
        // Masking with 07777 drops the file-type bits, leaving permission bits only.
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

TEST(SetRawSection, ReplacesTheBodyInPlaceOrAddsTheSection)
{
    // The section name matches without regard to letter case; the header keeps its own spelling
    // while its body is replaced, and the blank line and following [B] section survive.
    const QByteArray text = "[A]\r\nx=1\r\n\r\n[preferences bios]\r\nOld=True\r\nTotal=1\r\n\r\n[B]\r\ny=2\r\n";
    EXPECT_EQ(options::SetRawSection(text, "Preferences BIOS", {"New=True", "Total=1"}),
              "[A]\r\nx=1\r\n\r\n[preferences bios]\r\nNew=True\r\nTotal=1\r\n\r\n[B]\r\ny=2\r\n");
    // LF input comes out with CRLF, and a missing section is appended at the end with no blank
    // line before it.
    EXPECT_EQ(options::SetRawSection("[A]\nx=1\n", "Preferences BIOS", {"Total=0"}),
              "[A]\r\nx=1\r\n[Preferences BIOS]\r\nTotal=0\r\n");
}

}  // namespace
