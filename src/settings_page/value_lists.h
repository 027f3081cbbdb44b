// The value lists of the settings page's drop-down lists: one table of fixed
// entries and number ranges, and the lists that come from the machine (artwork
// effects, controller files, screen fonts, language folders, processors,
// monitors and display modes). The entries are also the valid values of their
// settings: a stored value outside them is refused when a file is loaded.
#pragma once

#include "platform/services.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace settings_page {

enum class ListSource {
    Fixed,        // Items, then the range
    Effects,      // Items, then the PNG names of the artwork folders
    Controllers,  // Items, then the .cfg files of the controller folder
    ScreenFonts,  // Items, then the screen fonts
    Languages,    // Items, then the language folders
    Processors,   // Items, then 1 to 4 × the processor count
    NumScreens,   // 1 to the screen count
    Screens,      // Items, then the display names 1 to the screen count
    Resolutions,  // "Auto", then the display modes
};

struct ValueList {
    const char* Control;  // "cboRoll"; an indexed set is named without an index
    int Members;          // 0 for a single list, else the set's members 0 .. Members-1
    ListSource Source;
    std::vector<const char*> Items;
    // A number range after the items, counted in units of 10^-Decimals:
    // First, First + Step, ... Last, each with Decimals decimals and the suffix.
    int First = 0, Last = 0, Step = 0, Decimals = 0;
    const char* Suffix = "";
};

// Every list in the order they are filled.
const std::vector<ValueList>& ValueLists();

// The fixed part of a list: its items, then its range.
QStringList FixedItems(const ValueList& list);

// Exact decimal text of n × 10^-decimals: "0.00", "-0.05", "10.0"; never "-0.00".
QString DecimalText(int n, int decimals);

// What the machine offers.
QStringList EffectNames(const QStringList& artworkFolders);
QStringList ControllerFiles(const QString& folder);
QStringList LanguageFolders(const QString& folder);
// "Auto", then "1" to 4 × processors when the system is "Windows_NT".
QStringList ProcessorChoices(const QString& os, int processors);
// The monitors counted, when 1 to 4; else 4.
int ScreenCount(int monitors);
// "Auto", then for the 32-bit modes sorted by width, height and rate: each new
// size as "<w>x<h>", then every mode as "<w>x<h>@<rate>"; each text once.
QStringList ResolutionItems(const std::vector<platform::DisplayMode>& modes);

}  // namespace settings_page
