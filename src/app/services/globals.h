// The program-wide variables: one struct, owned by the program object and passed
// to every subsystem. Names follow the variables the rest of the code and the
// stored files speak of (strDataPath, blnFatalError, arrArcadeROMPaths, ...).
//
// Each subsystem adds its variables in its own block below; keep the blocks in
// subsystem order and give every field its default.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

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

    // --- MAME settings model ---
    QString strSettingsFile;  // settings file the next load, save or BuildIni uses
    QString strCommandLine;   // "Other Commands" of the settings file after BuildIni
    bool blnSettingFixed = false;
};
