/*
 * Builds the settings page's table of drop-down value lists once, and turns it and what the
 * machine reports into list text. build() gives each list its fixed items and an optional number
 * range. ValueLists keeps that table in a function-local static that is made at the first call.
 * FixedItems expands a table entry into text through DecimalText. The other functions make the
 * machine's entries from folder listings, the processor count, the monitor count and the display
 * modes, and a missing folder gives an empty list.
 */
#include "settings_page/value_lists.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace settings_page {

namespace {

// Entries fill ValueList in field order: control, members, source, items, then First, Last, Step,
// Decimals, Suffix. For example, cboBrightness (10 to 200, step 1, 2 decimals) gives "0.10" to
// "2.00", and cboFrameSkip gives "Auto", "None", then "1 Of 12" to "10 Of 12".
std::vector<ValueList> build()
{
    using S = ListSource;
    // Empty items for the lists that are only a range or only what the machine offers.
    const std::vector<const char*> none;
    const std::vector<const char*> providers = {"Auto", "RawInput", "DInput", "Win32", "None", "SDL"};
    return {
        {"cboFrameSkip", 0, S::Fixed, {"Auto", "None"}, 1, 10, 1, 0, " Of 12"},
        {"cboSpeed", 0, S::Fixed, none, 1, 300, 1, 0, "%"},
        {"cboRoll", 0, S::Fixed, {"None", "Right", "Left", "AutoRight", "AutoLeft"}},
        {"cboFlip", 0, S::Fixed, {"None", "Horizontally", "Vertically", "Both"}},
        {"cboBrightness", 0, S::Fixed, none, 10, 200, 1, 2},
        {"cboContrast", 0, S::Fixed, none, 10, 200, 5, 2},
        {"cboGamma", 0, S::Fixed, none, 10, 300, 5, 2},
        {"cboEffect", 0, S::Effects, {"None"}},
        {"cboBeamMin", 0, S::Fixed, none, 100, 1000, 1, 2},
        {"cboBeamMax", 0, S::Fixed, none, 100, 1000, 1, 2},
        {"cboBeamDotSize", 0, S::Fixed, none, 100, 1000, 1, 2},
        {"cboBeamWeight", 0, S::Fixed, none, -100, 100, 1, 2},
        {"cboFlicker", 0, S::Fixed, none, 0, 100, 1, 2},
        {"cboSampleRate", 0, S::Fixed, {"11025", "22050", "44100", "48000"}},
        {"cboVolume", 0, S::Fixed, none, -32, 0, 1, 0, "dB"},
        {"cboController", 0, S::Controllers, {"None"}},
        {"cboDeadzone", 0, S::Fixed, none, 0, 100, 5, 2},
        {"cboSaturation", 0, S::Fixed, none, 0, 100, 5, 2},
        {"cboThreshold", 0, S::Fixed, none, 0, 100, 5, 2},
        {"cboInputDev", 8, S::Fixed, {"None", "Keyboard", "Mouse", "Joystick", "Lightgun"}},
        {"cboUIFont", 0, S::ScreenFonts, {"Default"}},
        {"cboLanguage", 0, S::Languages, {"Default"}},
        {"cboKeyboardProvider", 0, S::Fixed, providers},
        {"cboMouseProvider", 0, S::Fixed, providers},
        {"cboLightgunProvider", 0, S::Fixed, {"Auto", "RawInput", "Win32", "None"}},
        {"cboJoystickProvider", 0, S::Fixed, {"Auto", "WinHybrid", "DInput", "XInput", "SDLGame", "SDLJoy", "None"}},
        {"cboNumProcessors", 0, S::Processors, {"Auto"}},
        {"cboVideo", 0, S::Fixed, {"Auto", "Accel", "BGFX", "D3D", "GDI", "OpenGL", "Soft"}},
        {"cboNumScreens", 0, S::NumScreens, none},
        {"cboMonitorProvider", 0, S::Fixed, {"Auto", "DXGI", "Win32"}},
        {"cboScreens", 0, S::Screens, {"Auto"}},
        {"cboResolutions", 0, S::Resolutions, none},
        {"cboScreen", 4, S::Fixed,
         {"Auto", "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2", "\\\\.\\DISPLAY3", "\\\\.\\DISPLAY4"}},
        {"cboSound", 0, S::Fixed, {"None", "Auto", "WASAPI", "XAudio2", "PortAudio", "SDL"}},
        {"cboAudioLat", 0, S::Fixed, none, 0, 100, 1, 1},
        {"cboBGFX", 1, S::Fixed, {"Auto", "D3D9", "D3D11", "D3D12", "OpenGL", "GLES", "Vulkan"}},
        {"cboPrescale", 0, S::Fixed, {"1", "2", "3"}},
        {"cboPriority", 0, S::Fixed, none, -15, 1, 1, 0},
        {"cboFullScreenBrightness", 0, S::Fixed, none, 10, 200, 1, 2},
        {"cboFullScreenContrast", 0, S::Fixed, none, 10, 200, 5, 2},
        {"cboFullScreenGamma", 0, S::Fixed, none, 10, 300, 5, 2},
    };
}

// Proper case: the first letter of every blank-separated word upper, the rest lower.
QString properCase(const QString& s)
{
    QString out = s.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start) c = c.toUpper();
        // Only a blank starts a new word, so "crt-mask glow" becomes "Crt-mask Glow".
        start = c == u' ';
    }
    return out;
}

// Names in a folder matching the filters, by name; a missing folder gives none.
QStringList listFolder(const QString& folder, const QStringList& filters, QDir::Filters kinds)
{
    // An empty path would make QDir list the current directory, so it gives no names instead.
    if (folder.isEmpty()) return {};
    QDir dir(folder);
    if (!dir.exists()) return {};
    return dir.entryList(filters, kinds | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

const std::vector<ValueList>& ValueLists()
{
    // Built at the first call only; C++ makes that one-time initialization thread-safe.
    static const std::vector<ValueList> lists = build();
    return lists;
}

QString DecimalText(int n, int decimals)
{
    int scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // Whole part and fraction come from the absolute value so that the sign is added once at the
    // end. For n = -5 with 2 decimals, scale is 100, whole is 0 and fraction is 5, giving "-0.05".
    // Because n = 0 is not negative, it never becomes "-0.00".
    const int whole = std::abs(n) / scale;
    const int fraction = std::abs(n) % scale;
    QString text = QString::number(whole);
    if (decimals > 0) text += u'.' + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    return n < 0 ? u'-' + text : text;
}

QStringList FixedItems(const ValueList& list)
{
    QStringList items;
    for (const char* item : list.Items) items << QString::fromLatin1(item);
    // A Step of 0 means the list has no range. Last is included only when First plus a whole
    // number of steps reaches it: 10 to 300 by 5 ends at 300.
    if (list.Step > 0) {
        const QString suffix = QString::fromLatin1(list.Suffix);
        for (int n = list.First; n <= list.Last; n += list.Step) items << DecimalText(n, list.Decimals) + suffix;
    }
    return items;
}

QStringList EffectNames(const QStringList& artworkFolders)
{
    QStringList names;
    for (const QString& folder : artworkFolders)
        for (const QString& file : listFolder(folder, {QStringLiteral("*.png")}, QDir::Files))
            names << properCase(file.left(file.size() - 4));
    return names;
}

QStringList ControllerFiles(const QString& folder)
{
    return listFolder(folder, {QStringLiteral("*.cfg")}, QDir::Files);
}

QStringList LanguageFolders(const QString& folder)
{
    // Names without an extension: the sub-folders (and any file named so).
    QStringList names;
    for (const QString& name : listFolder(folder, {}, QDir::Dirs | QDir::Files))
        if (!name.contains(u'.')) names << name;
    return names;
}

QStringList ProcessorChoices(const QString& os, int processors)
{
    QStringList items{QStringLiteral("Auto")};
    // Any other system gets "Auto" alone. With 2 processors the list is "Auto", "1" to "8".
    if (os == QLatin1String("Windows_NT"))
        for (int i = 1; i <= 4 * processors; ++i) items << QString::number(i);
    return items;
}

// A count of 0, or more than 4, gives 4.
int ScreenCount(int monitors) { return monitors >= 1 && monitors <= 4 ? monitors : 4; }

QStringList ResolutionItems(const std::vector<platform::DisplayMode>& modes)
{
    std::vector<platform::DisplayMode> kept;
    for (const platform::DisplayMode& m : modes)
        if (m.bitsPerPixel == 32) kept.push_back(m);
    // A stable sort keeps modes with equal width, height and rate in their input order.
    std::stable_sort(kept.begin(), kept.end(), [](const platform::DisplayMode& a, const platform::DisplayMode& b) {
        return std::tie(a.width, a.height, a.refreshRate) < std::tie(b.width, b.height, b.refreshRate);
    });
    QStringList items{QStringLiteral("Auto")};
    const platform::DisplayMode* previous = nullptr;
    for (const platform::DisplayMode& m : kept) {
        const QString size = QStringLiteral("%1x%2").arg(m.width).arg(m.height);
        // A size is listed before its first rate. For example, 800x600@60 then 800x600@75 give
        // "800x600", "800x600@60", "800x600@75".
        if (!previous || previous->width != m.width || previous->height != m.height) items << size;
        items << size + u'@' + QString::number(m.refreshRate);
        previous = &m;
    }
    // Modes that differ only outside width, height and rate would repeat a text, so each text is
    // kept once.
    items.removeDuplicates();
    return items;
}

}  // namespace settings_page
