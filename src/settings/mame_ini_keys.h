// The option blocks the ini writer appends to mame.ini after its core part:
// 38 blocks in file order, each with its header line and the settings section
// it reads, and in each block the MAME options in the order written, with the
// settings key each is read from, its default and how the value is written.
#pragma once

#include <QString>
#include <vector>

namespace settings {

enum class IniRule {
    AsRead,     // the text read
    LowerCase,  // the text read, lower-cased
    Fixed,      // Fixed, whatever the settings file holds
    Bare,       // the key alone
    // Conversions; the rows of one rule share one settings key and one read.
    FrameSkip,
    Speed,
    Roll,
    Flip,
    Volume,
    Controller,
    Bios,
    Language,
    Screen,
    AudioLatency,
    Path,
};

struct IniKeyRow {
    const char* Key;          // MAME option name
    const char* SettingsKey;  // empty for fixed and bare rows
    const char* Default;
    IniRule Rule;
    const char* Fixed;        // the value of a fixed row
    // The value names a file or folder for MAME: a lower-cased row keeps the
    // name's case and lower-cases only the keywords ("None", "Auto", "Default").
    bool NamesFile;

    bool readsSettings() const { return Rule != IniRule::Fixed && Rule != IniRule::Bare; }
};

struct IniBlock {
    int Number;
    const char* Title;    // "# CORE PERFORMANCE OPTIONS"
    const char* Section;  // settings section read; empty when the block writes fixed lines only
    std::vector<IniKeyRow> Rows;
};

inline constexpr int kIniBlockCount = 38;

const std::vector<IniBlock>& MameIniBlocks();

// Read after the last block into strCommandLine; written to no line.
inline constexpr const char* kOtherCommandsSection = "Miscellaneous";
inline constexpr const char* kOtherCommandsKey = "Other Commands";

}  // namespace settings
