// The value lists DefineCombos fills: counts and end items, the lists the
// machine offers (folders, processors, monitors, display modes).
#include "settings_page_env.h"

#include "settings/settings_table.h"
#include "settings_page/value_lists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using core::Folder;

using namespace settings_page;

namespace {

QStringList items(const ListBox* list)
{
    QStringList out;
    // Entries in index order.
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

QStringList itemsOf(SettingsPageEnv& e, const char* control)
{
    // A missing control, or one that is not a ListBox, yields the single marker "<no list>". The
    // comparison then fails with a readable value instead of dereferencing null.
    auto* list = qobject_cast<ListBox*>(e.c().find(QString::fromLatin1(control)));
    return list ? items(list) : QStringList{QStringLiteral("<no list>")};
}

void touch(const QString& path)
{
    // Creates an empty file; only its name matters to the lists.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// One expected list: its size, its first and last entries, and optionally one entry checked by
// index.
struct ListCase {
    const char* control;
    int count;
    const char* first;
    const char* last;
    int probe;  // an index checked against `at`, -1 for none
    const char* at;
};

}  // namespace

class ValueListTable : public ::testing::TestWithParam<ListCase> {};

TEST_P(ValueListTable, CountAndEndItems)
{
    SettingsPageEnv e;
    const ListCase& t = GetParam();
    const QStringList list = itemsOf(e, t.control);
    // The size is asserted first, so the end and probe checks run only on a list of the expected
    // length.
    ASSERT_EQ(list.size(), t.count) << t.control;
    EXPECT_EQ(list.first(), t.first);
    EXPECT_EQ(list.last(), t.last);
    if (t.probe >= 0) {
        EXPECT_EQ(list.at(t.probe), t.at);
    }
    // removeDuplicates works on a copy, because list is const, and returns how many entries it
    // removed; zero means every entry is distinct.
    QStringList once = list;
    EXPECT_EQ(once.removeDuplicates(), 0);
    EXPECT_FALSE(list.contains(QStringLiteral("-0.00")));
}

// The probes check the inside of each list. For example, index 2 of cboFrameSkip is "1 Of 12",
// right after "Auto" and "None", and index 90 of cboBrightness is 10 + 90 = 100 hundredths,
// "1.00".
INSTANTIATE_TEST_SUITE_P(
    Lists, ValueListTable,
    ::testing::Values(ListCase{"cboFrameSkip", 12, "Auto", "10 Of 12", 2, "1 Of 12"},
                      ListCase{"cboSpeed", 300, "1%", "300%", 99, "100%"},
                      ListCase{"cboRoll", 5, "None", "AutoLeft", 3, "AutoRight"},
                      ListCase{"cboFlip", 4, "None", "Both", 1, "Horizontally"},
                      ListCase{"cboBrightness", 191, "0.10", "2.00", 90, "1.00"},
                      ListCase{"cboContrast", 39, "0.10", "2.00", 1, "0.15"},
                      ListCase{"cboGamma", 59, "0.10", "3.00", 18, "1.00"},
                      ListCase{"cboBeamMin", 901, "1.00", "10.00", 899, "9.99"},
                      ListCase{"cboBeamMax", 901, "1.00", "10.00", 1, "1.01"},
                      ListCase{"cboBeamDotSize", 901, "1.00", "10.00", -1, ""},
                      ListCase{"cboBeamWeight", 201, "-1.00", "1.00", 100, "0.00"},
                      ListCase{"cboFlicker", 101, "0.00", "1.00", 100, "1.00"},
                      ListCase{"cboSampleRate", 4, "11025", "48000", 2, "44100"},
                      ListCase{"cboVolume", 33, "-32dB", "0dB", 31, "-1dB"},
                      ListCase{"cboDeadzone", 21, "0.00", "1.00", 19, "0.95"},
                      ListCase{"cboSaturation", 21, "0.00", "1.00", 19, "0.95"},
                      ListCase{"cboThreshold", 21, "0.00", "1.00", 19, "0.95"},
                      ListCase{"cboInputDev(0)", 5, "None", "Lightgun", 1, "Keyboard"},
                      ListCase{"cboInputDev(7)", 5, "None", "Lightgun", 2, "Mouse"},
                      ListCase{"cboKeyboardProvider", 6, "Auto", "SDL", 3, "Win32"},
                      ListCase{"cboMouseProvider", 6, "Auto", "SDL", 1, "RawInput"},
                      ListCase{"cboLightgunProvider", 4, "Auto", "None", 2, "Win32"},
                      ListCase{"cboJoystickProvider", 7, "Auto", "None", 4, "SDLGame"},
                      ListCase{"cboVideo", 7, "Auto", "Soft", 2, "BGFX"},
                      ListCase{"cboMonitorProvider", 3, "Auto", "Win32", 1, "DXGI"},
                      ListCase{"cboScreen(0)", 5, "Auto", "\\\\.\\DISPLAY4", 1, "\\\\.\\DISPLAY1"},
                      ListCase{"cboScreen(3)", 5, "Auto", "\\\\.\\DISPLAY4", -1, ""},
                      ListCase{"cboSound", 6, "None", "SDL", 4, "PortAudio"},
                      ListCase{"cboAudioLat", 101, "0.0", "10.0", 99, "9.9"},
                      ListCase{"cboBGFX(0)", 7, "Auto", "Vulkan", 5, "GLES"},
                      ListCase{"cboPrescale", 3, "1", "3", -1, ""},
                      ListCase{"cboPriority", 17, "-15", "1", 15, "0"},
                      ListCase{"cboFullScreenBrightness", 191, "0.10", "2.00", -1, ""},
                      ListCase{"cboFullScreenContrast", 39, "0.10", "2.00", -1, ""},
                      ListCase{"cboFullScreenGamma", 59, "0.10", "3.00", -1, ""}),
    [](const auto& info) {
        // Test names for parameters may hold only letters, digits and underscores, so
        // "cboInputDev(0)" becomes "cboInputDev_0_".
        std::string n = info.param.control;
        for (char& ch : n)
            if (ch == '(' || ch == ')') ch = '_';
        return n;
    });

TEST(ValueLists, EveryListedDefaultIsAnEntryAndOnlyResolutionsHasASelection)
{
    SettingsPageEnv e;
    for (const settings::Setting& s : settings::SettingsFileOrder()) {
        // BIOS is skipped because its entries depend on the machine chosen, so its default cannot
        // be checked here.
        if (s.Kind != settings::SettingKind::List || s.key() == QLatin1String("BIOS")) continue;
        auto* list = qobject_cast<ListBox*>(e.c().control(s).widget());
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->findText(s.defaultText()), 0) << s.Control;
        // cboResolutions alone starts with "Auto" selected; every other list starts with no
        // current entry (index -1).
        if (list == e.c().cboResolutions)
            EXPECT_EQ(list->currentText(), "Auto");
        else
            EXPECT_EQ(list->currentIndex(), -1) << s.Control;
    }
}

TEST(ValueLists, DecimalTextIsExactAndNeverNegativeZero)
{
    // The first argument is a count of the last decimal place: -5 with 2 decimals is "-0.05", and
    // 0 is "0.00" with no sign.
    EXPECT_EQ(DecimalText(0, 2), "0.00");
    EXPECT_EQ(DecimalText(-5, 2), "-0.05");
    EXPECT_EQ(DecimalText(-100, 2), "-1.00");
    EXPECT_EQ(DecimalText(100, 1), "10.0");
    EXPECT_EQ(DecimalText(-15, 0), "-15");
}

TEST(ValueLists, FoldersGiveEffectsControllersAndLanguages)
{
    QTemporaryDir tmp;
    const QString art1 = tmp.path() + QStringLiteral("/art1"), art2 = tmp.path() + QStringLiteral("/art2");
    const QString ctrlr = tmp.path() + QStringLiteral("/ctrlr"), lang = tmp.path() + QStringLiteral("/language");
    for (const QString& d : {art1, art2, ctrlr, lang + QStringLiteral("/Chinese_Simplified"),
                             lang + QStringLiteral("/German")})
        QDir().mkpath(d);
    // Names that differ only in case in two artwork folders both become "Crt Scanlines", and the
    // .txt file beside them is not listed.
    touch(art1 + QStringLiteral("/CRT scanLINES.png"));
    touch(art1 + QStringLiteral("/readme.txt"));
    touch(art2 + QStringLiteral("/crt scanlines.png"));
    // Only the .cfg file is listed, with its extension kept; notes.txt is left out.
    touch(ctrlr + QStringLiteral("/Pad.cfg"));
    touch(ctrlr + QStringLiteral("/notes.txt"));
    // A loose file in the language folder is not listed; only its sub-folders are, by name.
    touch(lang + QStringLiteral("/README.md"));

    SettingsPageEnv e;
    e.prog.g.arrArtworkPaths = {art1, art2};
    e.prog.g.strPath[Folder::Ctrlr] = ctrlr;
    e.prog.g.strPath[Folder::Language] = lang;
    e.page().DefineCombos();
    // The same effect in two artwork folders is listed twice.
    EXPECT_EQ(itemsOf(e, "cboEffect"), (QStringList{"None", "Crt Scanlines", "Crt Scanlines"}));
    EXPECT_EQ(itemsOf(e, "cboController"), (QStringList{"None", "Pad.cfg"}));
    EXPECT_EQ(itemsOf(e, "cboLanguage"), (QStringList{"Default", "Chinese_Simplified", "German"}));
    // Fonts come from the system, so only the leading "Default" and the presence of more entries
    // are checked.
    EXPECT_EQ(itemsOf(e, "cboUIFont").first(), "Default");
    EXPECT_GT(itemsOf(e, "cboUIFont").size(), 1);

    // Missing folders are no error: the lists keep their first entry alone.
    e.prog.g.arrArtworkPaths = {tmp.path() + QStringLiteral("/none")};
    e.prog.g.strPath[Folder::Ctrlr] = QString();
    e.prog.g.strPath[Folder::Language] = tmp.path() + QStringLiteral("/none");
    e.page().DefineCombos();
    EXPECT_FALSE(e.prog.g.blnFatalError);
    EXPECT_EQ(itemsOf(e, "cboEffect"), QStringList{"None"});
    EXPECT_EQ(itemsOf(e, "cboController"), QStringList{"None"});
    EXPECT_EQ(itemsOf(e, "cboLanguage"), QStringList{"Default"});
    EXPECT_TRUE(e.fakes.prompter.messages.empty());
}

TEST(ValueLists, ProcessorsFollowTheSystem)
{
    SettingsPageEnv e;
    const QStringList list = itemsOf(e, "cboNumProcessors");
    // "Auto" followed by 1 up to four times the thread count. With 8 threads that is 33 entries,
    // ending at "32", as ProcessorChoices shows for 8 below.
    ASSERT_EQ(list.size(), 1 + 4 * QThread::idealThreadCount());
    EXPECT_EQ(list.first(), "Auto");
    EXPECT_EQ(list.at(1), "1");
    EXPECT_EQ(list.last(), QString::number(4 * QThread::idealThreadCount()));
    EXPECT_EQ(ProcessorChoices(QStringLiteral("Windows_NT"), 8).last(), "32");
    // The lower-cased "windows_nt" does not match, so the list shrinks to "Auto", the same as for
    // an empty OS name.
    e.prog.g.strOS = QStringLiteral("windows_nt");
    e.page().DefineCombos();
    EXPECT_EQ(itemsOf(e, "cboNumProcessors"), QStringList{"Auto"});
    EXPECT_EQ(ProcessorChoices(QString(), 8), QStringList{"Auto"});
}

TEST(ValueLists, ScreenCountFromTheMonitors)
{
    // The screen count follows the monitors, capped at 4, and zero monitors also gives 4.
    // cboScreens adds one \\.\DISPLAYn per count after "Auto", while cboScreen(2) keeps its fixed
    // five entries whatever the count.
    const struct {
        int monitors;
        QStringList numScreens;
    } cases[] = {
        {0, {"1", "2", "3", "4"}},
        {3, {"1", "2", "3"}},
        {5, {"1", "2", "3", "4"}},
    };
    for (const auto& t : cases) {
        SettingsPageEnv e;
        e.fakes.screens.monitors = t.monitors;
        e.page().DefineCombos();
        EXPECT_EQ(itemsOf(e, "cboNumScreens"), t.numScreens) << t.monitors;
        QStringList screens{"Auto"};
        for (const QString& n : t.numScreens) screens << QStringLiteral("\\\\.\\DISPLAY") + n;
        EXPECT_EQ(itemsOf(e, "cboScreens"), screens) << t.monitors;
        EXPECT_EQ(itemsOf(e, "cboScreen(2)").size(), 5) << t.monitors;
    }
}

TEST(ValueLists, DisplayModesSortedOncePerTextAndOnly32Bit)
{
    SettingsPageEnv e;
    // The 16- and 8-bit modes are dropped and the repeated 1920x1080@60 and 800x600@60 are merged.
    // The rest is sorted by size, each size listed bare and then once per refresh rate in
    // ascending order. 1024x768 shows only @70, because its 60 Hz mode is 16-bit.
    e.fakes.screens.modes = {
        {1920, 1080, 60, 32}, {800, 600, 75, 32}, {1024, 768, 60, 16}, {800, 600, 60, 32},
        {1920, 1080, 60, 32}, {1024, 768, 70, 32}, {640, 480, 60, 8},  {800, 600, 60, 32},
    };
    e.page().DefineCombos();
    EXPECT_EQ(itemsOf(e, "cboResolutions"),
              (QStringList{"Auto", "800x600", "800x600@60", "800x600@75", "1024x768", "1024x768@70", "1920x1080",
                           "1920x1080@60"}));
    EXPECT_EQ(e.c().cboResolutions->currentText(), "Auto");

    // A 24-bit mode is dropped too, which leaves "Auto" alone and still selected.
    e.fakes.screens.modes = {{1024, 768, 60, 16}, {800, 600, 60, 24}};
    e.page().DefineCombos();
    EXPECT_EQ(itemsOf(e, "cboResolutions"), QStringList{"Auto"});
    EXPECT_EQ(e.c().cboResolutions->currentText(), "Auto");
}
