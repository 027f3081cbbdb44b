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
#include <vector>

#include "core/machine_record.h"

// A folder list of one multi-folder option, split at ";" (see CreateMultiplePathArray).
using PathList = QStringList;

// One selected entry of the BIOS or category hide filter.
struct PreferenceEntry {
    QString Name;
    bool Selected = false;
};

struct Globals {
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
    // [Preferences Other]
    bool blnHideArcadeClones = false;
    bool blnHideOtherClones = false;
    bool blnHidePreliminary = false;
    bool blnHideVs = false;
    bool blnHideYear = false;
    bool blnHideBootleg = false;
    bool blnHideCHD = false;
    bool blnHideImperfect = false;
    QString strHideYear;
    int intSettingsLevel = 0;  // 0 Basic, 1 Standard, 2 Advanced
    bool blnCloneShots = false;
    bool blnUseStarfield = true;
    // Colours: RGB with red in the low byte, or a system colour 0x80000000 + index.
    qint32 lngListBackColor = static_cast<qint32>(0x80000005u);
    qint32 lngListFontColor = 0xFFFFFF;
    QString strListFontSize = QStringLiteral("10");
    bool blnListGridlines = false;
    QString strGUIFont = QStringLiteral("Verdana");
    bool blnMergedROMSets = false;
    bool blnDeleteCFG = false;
    bool blnUseLinks = true;
    QString strTheme = QStringLiteral("Gallivex");
    qint32 lngGradientColor = static_cast<qint32>(0x80000010u);
    // [MAME]
    QString strExecutable;       // file name of the MAME executable, no folder
    qint64 lngMameExeSize = 0;   // bytes
    // [Core Search Path Options] (strINIPath is above)
    QString strMAMEPath;
    QString strArcadeROMPath;
    QString strMESSROMPath;
    QString strMESSHashPath;
    QString strMESSSoftwarePath;
    QString strSamPath;
    QString strArtworkPath;
    QString strCtrlrPath;
    QString strCheatPath;
    QString strCrosshairPath;
    QString strPluginsPath;
    QString strLanguagePath;
    // [Core Output Directory Options]
    QString strCfgPath;
    QString strNvramPath;
    QString strInpPath;
    QString strStatePath;
    QString strSnapPath;
    QString strDiffPath;
    // [Miscellaneous]
    QDate dteNews;  // last news shown
    bool blnAutoRun = false;
    qint64 lngOtherTxtSize = 0;
    qint64 lngCatverIniSize = 0;
    // [View]: the main window applies these (window state, View menu checks, sorting)
    QString strListView = QStringLiteral("All Arcade Machines");
    bool blnFilters = false;
    bool blnSnapshots = false;
    bool blnFavoriteArcade = false;
    bool blnFavoriteOther = false;
    int intWindowState = 0;  // 0 normal, 2 maximised
    QString strAllKey;       // "k." + short name of the selected row
    int intAllSortKey = 0;   // sort column counted from 0
    int intAllSortOrder = 0; // 0 ascending, 1 descending
    QString strAvailableKey;
    int intAvailableSortKey = 0;
    int intAvailableSortOrder = 0;
    QString strUnavailableKey;
    int intUnavailableSortKey = 0;
    int intUnavailableSortOrder = 0;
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
    core::MachineRecord recMachine;

    // --- MAME settings model ---
    QString strSettingsFile;  // settings file the next load, save or BuildIni uses
    QString strCommandLine;   // "Other Commands" of the settings file after BuildIni
    bool blnSettingFixed = false;
    QString strGroupSettingsFile;    // class settings file CompareSettings reads
    QString strMachineSettingsFile;  // machine's own settings file CompareSettings may delete

    // --- Options dialog ---
    QStringList arrCategoryList;   // category list entries, read from catver.ini once per run
    // Each folder option as it was when the dialog last opened (empty at start-up).
    QString strMAMEPathOld, strArcadeROMPathOld, strMESSROMPathOld, strMESSHashPathOld,
        strMESSSoftwarePathOld, strSamPathOld, strArtworkPathOld, strCtrlrPathOld, strCheatPathOld,
        strCrosshairPathOld, strPluginsPathOld, strLanguagePathOld, strCfgPathOld, strNvramPathOld,
        strInpPathOld, strStatePathOld, strSnapPathOld, strDiffPathOld;
};
