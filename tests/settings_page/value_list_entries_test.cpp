// Every fixed value list of the settings page, entry by entry, against the
// lists written out here by hand: a list that lost, renamed or reordered one
// entry would refuse a value that settings files store.
#include "settings_page_env.h"

#include "settings/settings_table.h"

#include <QtMath>
#include <gtest/gtest.h>

#include <map>

using namespace settings_page;

namespace {

// "from" to "to" in steps, each with `decimals` decimals and the suffix.
QStringList Range(double from, double to, double step, int decimals, const char* suffix = "")
{
    // Values are walked as whole counts of the last decimal place to avoid drift from adding up
    // doubles. For example, Range(0.10, 2.00, 0.01, 2) gives scale 100, first 10, last 200 and
    // step 1, which makes 191 entries.
    const double scale = qPow(10, decimals);
    const int first = qRound(from * scale), last = qRound(to * scale), by = qRound(step * scale);
    QStringList out;
    // The end value is listed only when a whole number of steps reaches it. Range(0.10, 2.00,
    // 0.05, 2) steps 10, 15, …, 200, which makes 39 entries.
    for (int n = first; n <= last; n += by) {
        QString text = QString::number(n / scale, 'f', decimals);
        // Drops any minus sign from the zero entry, so the range -1.00 to 1.00 lists "0.00", never
        // "-0.00".
        if (n == 0) text.remove(u'-');
        // The suffix follows the formatted number, as in "7 Of 12" or "-32dB".
        out << text + QLatin1String(suffix);
    }
    return out;
}

// Shared by all eight cboInputDev lists built below.
const QStringList kInputDevices{"None", "Keyboard", "Mouse", "Joystick", "Lightgun"};
// Keyboard and mouse share this list, while the lightgun and joystick providers have their own.
const QStringList kProviders{"Auto", "RawInput", "DInput", "Win32", "None", "SDL"};
// Each entry is the Windows device name \\.\DISPLAYn, written with escaped backslashes; all four
// cboScreen lists use this list.
const QStringList kScreen{"Auto", "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2", "\\\\.\\DISPLAY3", "\\\\.\\DISPLAY4"};

// Control name -> its entries in order.
std::map<QString, QStringList> Expected()
{
    // Keyed by control name. cboFrameSkip is "Auto" and "None" followed by "1 Of 12" to "10 Of
    // 12", which makes 12 entries.
    std::map<QString, QStringList> lists{
        {"cboFrameSkip", QStringList{"Auto", "None"} + Range(1, 10, 1, 0, " Of 12")},
        {"cboSpeed", Range(1, 300, 1, 0, "%")},
        {"cboRoll", {"None", "Right", "Left", "AutoRight", "AutoLeft"}},
        {"cboFlip", {"None", "Horizontally", "Vertically", "Both"}},
        {"cboBrightness", Range(0.10, 2.00, 0.01, 2)},
        {"cboContrast", Range(0.10, 2.00, 0.05, 2)},
        {"cboGamma", Range(0.10, 3.00, 0.05, 2)},
        {"cboBeamMin", Range(1.00, 10.00, 0.01, 2)},
        {"cboBeamMax", Range(1.00, 10.00, 0.01, 2)},
        {"cboBeamDotSize", Range(1.00, 10.00, 0.01, 2)},
        {"cboBeamWeight", Range(-1.00, 1.00, 0.01, 2)},
        {"cboFlicker", Range(0.00, 1.00, 0.01, 2)},
        {"cboSampleRate", {"11025", "22050", "44100", "48000"}},
        {"cboVolume", Range(-32, 0, 1, 0, "dB")},
        {"cboDeadzone", Range(0.00, 1.00, 0.05, 2)},
        {"cboSaturation", Range(0.00, 1.00, 0.05, 2)},
        {"cboThreshold", Range(0.00, 1.00, 0.05, 2)},
        {"cboKeyboardProvider", kProviders},
        {"cboMouseProvider", kProviders},
        {"cboLightgunProvider", {"Auto", "RawInput", "Win32", "None"}},
        {"cboJoystickProvider", {"Auto", "WinHybrid", "DInput", "XInput", "SDLGame", "SDLJoy", "None"}},
        {"cboVideo", {"Auto", "Accel", "BGFX", "D3D", "GDI", "OpenGL", "Soft"}},
        {"cboMonitorProvider", {"Auto", "DXGI", "Win32"}},
        {"cboSound", {"None", "Auto", "WASAPI", "XAudio2", "PortAudio", "SDL"}},
        {"cboAudioLat", Range(0.0, 10.0, 0.1, 1)},
        {"cboBGFX(0)", {"Auto", "D3D9", "D3D11", "D3D12", "OpenGL", "GLES", "Vulkan"}},
        {"cboPrescale", {"1", "2", "3"}},
        {"cboPriority", Range(-15, 1, 1, 0)},
        {"cboFullScreenBrightness", Range(0.10, 2.00, 0.01, 2)},
        {"cboFullScreenContrast", Range(0.10, 2.00, 0.05, 2)},
        {"cboFullScreenGamma", Range(0.10, 3.00, 0.05, 2)},
    };
    // The indexed lists are inserted after the literal ones, as cboInputDev(0)–(7) and
    // cboScreen(0)–(3).
    for (int i = 0; i < 8; ++i) lists[QStringLiteral("cboInputDev(%1)").arg(i)] = kInputDevices;
    for (int i = 0; i < 4; ++i) lists[QStringLiteral("cboScreen(%1)").arg(i)] = kScreen;
    return lists;
}

// The lists whose entries come from the machine (folders, fonts, processors,
// monitors, display modes) or from the machine chosen (BIOS).
const QStringList kFromTheMachine{"cboEffect", "cboController", "cboUIFont",   "cboLanguage", "cboNumProcessors",
                                  "cboNumScreens", "cboScreens", "cboResolutions", "cboBIOS"};

}  // namespace

TEST(ValueListEntries, TheRangesWrittenHereHaveTheirStatedCounts)
{
    // The counts the lists are known by keep the hand-written table honest.
    const std::map<QString, QStringList> lists = Expected();
    // For example, cboBeamMin runs from 100 to 1000 hundredths in steps of 1, which is 901
    // entries, and cboVolume runs from -32 to 0, which is 33.
    const std::pair<const char*, int> counts[] = {
        {"cboFrameSkip", 12}, {"cboSpeed", 300},      {"cboBrightness", 191}, {"cboContrast", 39},
        {"cboGamma", 59},     {"cboBeamMin", 901},    {"cboBeamWeight", 201}, {"cboFlicker", 101},
        {"cboVolume", 33},    {"cboDeadzone", 21},    {"cboAudioLat", 101},   {"cboPriority", 17},
    };
    for (const auto& [control, count] : counts) EXPECT_EQ(lists.at(control).size(), count) << control;
    // Index 100 of the -1.00 to 1.00 list is -100 + 100 = 0 hundredths, the zero entry written
    // without a sign.
    EXPECT_EQ(lists.at("cboBeamWeight").at(100), "0.00");
    // AudioLat counts tenths from 0 to 100, so mid(99) holds exactly the last two entries.
    EXPECT_EQ(lists.at("cboAudioLat").mid(99), (QStringList{"9.9", "10.0"}));
}

TEST(ValueListEntries, EveryFixedListHoldsExactlyItsEntriesAndTakesEachAsAStoredValue)
{
    SettingsPageEnv e;
    const std::map<QString, QStringList> lists = Expected();
    int checked = 0;
    // Goes through the table in load order and checks only settings of the List kind whose entries
    // are fixed; lists filled from the machine are skipped.
    for (const settings::Setting* s : settings::SettingsLoadOrder()) {
        if (s->Kind != settings::SettingKind::List) continue;
        const QString control = QString::fromLatin1(s->Control);
        if (kFromTheMachine.contains(control)) continue;
        SCOPED_TRACE(s->Control);
        const auto expected = lists.find(control);
        // A fixed list in the table with no hand-written entries here stops this setting's check.
        ASSERT_NE(expected, lists.end()) << "a list without its entries here";
        auto* list = qobject_cast<ListBox*>(e.c().control(*s).widget());
        ASSERT_NE(list, nullptr);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
        EXPECT_EQ(shown, expected->second);
        // A settings file's value is one of the entries: the list takes every one.
        QStringList refused;
        // An entry counts as refused when setText reports failure or when the control then shows
        // other text.
        for (const QString& entry : expected->second)
            if (!e.c().control(*s).setText(entry) || e.c().control(*s).text() != entry) refused << entry;
        EXPECT_EQ(refused, QStringList());
        ++checked;
    }
    // The number of settings checked must equal the map's size, so an entry written here that no
    // setting reaches shows up as a mismatch.
    EXPECT_EQ(checked, int(lists.size()));
}
