// Every folder option once: where options.ini keeps it, the MAME option that
// holds it, what the Options dialog proposes for it and demands of it, and how
// the mame.ini we write gives it to MAME. The options table, the Options
// dialog's folder boxes and the mame.ini writer all read these rows.
#pragma once

#include "core/globals.h"

#include <iterator>

namespace core {

// How the Options dialog fills an empty box when the MAME executable is picked.
enum class FolderFill {
    None,      // never proposed
    Always,    // filled whether or not the folder exists; OK reports a missing one
    IfExists,  // filled only with a folder that exists
    Output,    // MAME's output folder: MAME creates it when it first writes there
};

// What the Options dialog's OK demands of a box.
enum class FolderCheck {
    Required,  // must be given and must exist
    Given,     // must be given; may be missing on disk (MAME reads the cheats from <folder>.7z too)
    Optional,  // may be empty; when given, must exist
    Untested,  // stored as typed
};

// How the mame.ini we write gives the folder to MAME.
enum class MameIniFolder {
    AsGiven,         // the value as the option holds it (MAME makes its output folders itself)
    Resolved,        // a value that names no folder beside MAME gets MAME's own value
    ResolvedIfEmpty, // so is an empty one: MAME needs the folder for its own files
};

struct FolderRow {
    Folder folder;
    const char* section;     // of options.ini
    const char* key;         // in options.ini; also the kind the Options dialog names the folder by
    const char* mameOption;  // MAME's own option for it (its mame.ini key, its -showconfig name); null: none
    const char* besideMame;  // the folder the dialog proposes in a self-contained MAME folder; null: none
    FolderFill fill;
    FolderCheck check;
    MameIniFolder mameIni;
    PathList Globals::*paths;  // the folder list of an option that may hold several folders; null for the others
    bool byOptionsOk;          // written by the Options dialog's OK (one folder is only ever read)
};

inline constexpr const char* kSearchPaths = "Core Search Path Options";
inline constexpr const char* kOutputFolders = "Core Output Directory Options";

// In the order the Options dialog proposes them. Every folder option is empty
// until the user (or the dialog's proposal) fills it.
inline constexpr FolderRow kFolderRows[] = {
    {Folder::MAME, kSearchPaths, "MAME", nullptr, nullptr, FolderFill::None, FolderCheck::Required,
     MameIniFolder::AsGiven, nullptr, true},
    {Folder::ArcadeROM, kSearchPaths, "Arcade ROMs", "rompath", "roms/arcade/main", FolderFill::Always,
     FolderCheck::Required, MameIniFolder::Resolved, &Globals::arrArcadeROMPaths, true},
    {Folder::Sam, kSearchPaths, "Samples", "samplepath", "samples", FolderFill::Always, FolderCheck::Required,
     MameIniFolder::Resolved, nullptr, true},
    // MAME's rompath is the arcade folder's; this one joins it in the other machines' view.
    {Folder::MESSROM, kSearchPaths, "Other ROMs", nullptr, "roms/other/main", FolderFill::IfExists,
     FolderCheck::Optional, MameIniFolder::Resolved, &Globals::arrMESSROMPaths, true},
    {Folder::MESSHash, kSearchPaths, "Hash", "hashpath", "hash", FolderFill::IfExists, FolderCheck::Optional,
     MameIniFolder::Resolved, nullptr, true},
    {Folder::MESSSoftware, kSearchPaths, "Software", "swpath", "roms/other/software", FolderFill::IfExists,
     FolderCheck::Optional, MameIniFolder::Resolved, &Globals::arrMESSSoftwarePaths, true},
    {Folder::Artwork, kSearchPaths, "Artwork", "artpath", "artwork", FolderFill::Always, FolderCheck::Required,
     MameIniFolder::Resolved, &Globals::arrArtworkPaths, true},
    {Folder::Ctrlr, kSearchPaths, "Controller", "ctrlrpath", "ctrlr", FolderFill::Always, FolderCheck::Required,
     MameIniFolder::ResolvedIfEmpty, nullptr, true},
    {Folder::Cheat, kSearchPaths, "Cheat", "cheatpath", "cheat", FolderFill::Always, FolderCheck::Given,
     MameIniFolder::Resolved, nullptr, true},
    {Folder::Crosshair, kSearchPaths, "Crosshair", "crosshairpath", nullptr, FolderFill::None, FolderCheck::Required,
     MameIniFolder::Resolved, nullptr, false},
    {Folder::Plugins, kSearchPaths, "Plugins", "pluginspath", "plugins", FolderFill::Always, FolderCheck::Required,
     MameIniFolder::ResolvedIfEmpty, nullptr, true},
    {Folder::Language, kSearchPaths, "Language", "languagepath", "language", FolderFill::Always,
     FolderCheck::Required, MameIniFolder::ResolvedIfEmpty, nullptr, true},
    {Folder::Cfg, kOutputFolders, "Cfg", "cfg_directory", "cfg", FolderFill::Output, FolderCheck::Untested,
     MameIniFolder::AsGiven, nullptr, true},
    {Folder::Nvram, kOutputFolders, "Nvram", "nvram_directory", "nvram", FolderFill::Output, FolderCheck::Untested,
     MameIniFolder::AsGiven, nullptr, true},
    {Folder::Inp, kOutputFolders, "Input", "input_directory", "inp", FolderFill::Output, FolderCheck::Untested,
     MameIniFolder::AsGiven, nullptr, true},
    {Folder::State, kOutputFolders, "State", "state_directory", "sta", FolderFill::Output, FolderCheck::Untested,
     MameIniFolder::AsGiven, nullptr, true},
    {Folder::Snap, kOutputFolders, "Snapshot", "snapshot_directory", "snap", FolderFill::Output,
     FolderCheck::Untested, MameIniFolder::AsGiven, nullptr, true},
    {Folder::Diff, kOutputFolders, "Diff", "diff_directory", "diff", FolderFill::Output, FolderCheck::Untested,
     MameIniFolder::AsGiven, nullptr, true},
};
static_assert(std::size(kFolderRows) == size_t(kFolderCount));

// The row of a folder option.
constexpr const FolderRow& FolderOf(Folder f)
{
    for (const FolderRow& row : kFolderRows)
        if (row.folder == f) return row;
    return kFolderRows[0];  // every Folder has its row (checked below)
}
static_assert([] {
    for (int f = 0; f < kFolderCount; ++f)
        if (FolderOf(Folder(f)).folder != Folder(f)) return false;
    return true;
}());

// The row whose options.ini key is `key` (the kind name); null for none.
const FolderRow* FolderOfKey(const QString& key);

}  // namespace core
