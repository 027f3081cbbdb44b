// The program-wide variables: one struct, owned by the program object and passed
// to every subsystem. Names follow the variables the rest of the code and the
// stored files speak of (strDataPath, blnFatalError, arrArcadeROMPaths, ...).
//
// Each subsystem adds its variables in its own block below; keep the blocks in
// subsystem order and give every field its default.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/machine_record.h"

namespace core {

// A folder list of one multi-folder option, split at ";" (see CreateMultiplePathArray).
using PathList = QStringList;

// One selected entry of the BIOS or category hide filter.
struct PreferenceEntry {
    QString Name;
    bool Selected = false;
};

// The folder options, one per kind; the names follow the variables they stand
// for (strArcadeROMPath is strPath[Folder::ArcadeROM]).
enum class Folder {
    MAME, ArcadeROM, MESSROM, MESSHash, MESSSoftware, Sam, Artwork, Ctrlr, Cheat, Crosshair, Plugins, Language,
    Cfg, Nvram, Inp, State, Snap, Diff,
};
inline constexpr int kFolderCount = int(Folder::Diff) + 1;

// Every folder option's value, indexed by its kind.
class FolderPaths {
public:
    QString& operator[](Folder f) { return paths_[size_t(f)]; }
    const QString& operator[](Folder f) const { return paths_[size_t(f)]; }
    bool operator==(const FolderPaths&) const = default;

private:
    std::array<QString, kFolderCount> paths_;
};

struct Globals {
    // Every front-end option starts at its default from the options table.
    Globals();  // the options table's defaults (options_table.cpp)

    // --- Folders and files of the program itself ---
    QString strAppPath;     // folder of the executable
    QString strDataPath;    // data folder (no trailing "/")
    QString strOptionsIni;  // <data>/settings/options.ini
    QString strINIPath;     // folder of the generated mame.ini: <data>/temp
    bool blnIDE = false;    // development mode
    bool blnPortable = false;

    // --- Run flags ---
    bool blnStartUp = false;
    bool blnFatalError = false;
    bool blnCancel = false;
    bool blnMESSView = false;
    bool blnLoadingSettings = false;
    int intPageShown = 0;

    // --- Path lists, rebuilt whenever their option changes ---
    PathList arrArcadeROMPaths;
    PathList arrMESSROMPaths;
    PathList arrMESSSoftwarePaths;
    PathList arrArtworkPaths;

    // --- Hide filters ---
    std::vector<PreferenceEntry> arrBIOSFilter;
    std::vector<PreferenceEntry> arrCategoryFilter;

    // --- Front-end options (options.ini, read at start-up, changed by Options) ---
    // Their keys, defaults and writers are in the options table (core/options_table.h),
    // which also gives them their start values.
    // [Preferences Other]
    bool blnHideArcadeClones{}, blnHideOtherClones{}, blnHidePreliminary{}, blnHideVs{}, blnHideYear{},
        blnHideBootleg{}, blnHideCHD{}, blnHideImperfect{};
    QString strHideYear;
    int intSettingsLevel{};  // 0 Basic, 1 Standard, 2 Advanced
    bool blnCloneShots{};
    bool blnUseStarfield{};
    // Colours: RGB with red in the low byte, or a system colour 0x80000000 + index.
    qint32 lngListBackColor{};
    qint32 lngListFontColor{};
    QString strListFontSize;
    bool blnListGridlines{};
    QString strGUIFont;
    bool blnMergedROMSets{};
    bool blnDeleteCFG{};
    bool blnUseLinks{};
    QString strTheme;
    qint32 lngGradientColor{};
    // [MAME]
    QString strExecutable;      // file name of the MAME executable, no folder
    qint64 lngMameExeSize{};    // bytes
    // [Core Search Path Options] and [Core Output Directory Options]; "Ini" is strINIPath above
    FolderPaths strPath;
    // [Miscellaneous]
    QDate dteNews;  // last news shown
    bool blnAutoRun{};
    qint64 lngOtherTxtSize{};
    qint64 lngCatverIniSize{};
    // [View]: the main window applies these (window state, View menu checks, sorting)
    QString strListView;
    bool blnFilters{};
    bool blnSnapshots{};
    bool blnFavoriteArcade{};
    bool blnFavoriteOther{};
    int intWindowState{};    // 0 normal, 2 maximised
    QString strAllKey;       // "k." + short name of the selected row
    int intAllSortKey{};     // sort column counted from 0
    int intAllSortOrder{};   // 0 ascending, 1 descending
    QString strAvailableKey;
    int intAvailableSortKey{};
    int intAvailableSortOrder{};
    QString strUnavailableKey;
    int intUnavailableSortKey{};
    int intUnavailableSortOrder{};
    QString strOtherMachineKey;

    // --- Start-up and shared services ---
    QString strOS;                 // treated as "Windows_NT"
    bool blnSkipNews = false;      // settings/!skipnews.txt
    bool blnNoScroll = false;      // settings/!noscroll.txt: the ticker stays stopped
    bool blnSkipSearch = false;    // settings/!skipsearch.txt
    bool blnCatverFound = false;   // support/catver.ini exists
    bool blnNPlayersFound = false; // support/nplayers.ini exists
    double dblStartTime = 0;       // seconds since midnight at program start
    double dblLoadedTime = 0;      // the same once the main window has loaded
    QString strNews;               // the news text while the news at start is handled

    // --- Main window layout, appearance and menus ---
    // True only while a Defaults link or button limits SetDefaults to its group.
    bool blnHLSLDefaults = false;
    bool blnYIQDefaults = false;
    bool blnVectorPostDefaults = false;
    bool blnBloomPostDefaults = false;

    // --- Machine database and list views ---
    // The one machine record: each database line read by the list loaders, and
    // the selected machine that settings, launch and audit work on.
    MachineRecord recMachine;

    // --- MAME settings model ---
    QString strSettingsFile;  // settings file the next load, save or BuildIni uses
    QString strCommandLine;   // "Other Commands" of the settings file after BuildIni
    bool blnSettingFixed = false;   // a repair load replaced a value of the file
    bool blnAllDefaults = false;    // CheckDefaults: every control holds MAME's default
    QString strGroupSettingsFile;    // class settings file CompareSettings reads
    QString strMachineSettingsFile;  // machine's own settings file CompareSettings may delete

    // --- Options dialog ---
    QStringList arrCategoryList;   // category list entries, read from catver.ini once per run
    // Each folder option as it was when the dialog last opened (empty at start-up).
    FolderPaths strPathOld;
};

}  // namespace core
