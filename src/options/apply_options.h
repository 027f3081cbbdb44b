// The pure half of the main window's Options operation (OptionsDialog::Options,
// defined in apply_options.cpp): keep what the options were and decide what
// the changes call for: the list appearance on every OK, the path lists,
// software caches and the list reload only when something that decides which
// machines are listed changed.
#pragma once

#include "core/globals.h"

#include <array>

namespace core { class Program; }

namespace options {

// The options as they were before the dialog opened.
struct OptionsKept {
    bool biosAllocated = false;
    QString biosNames;  // the entries' names joined without separator
    bool categoryAllocated = false;
    QString categoryNames;
    QString mame, arcadeROMs, otherROMs, hash, software, artwork, snapshot;
    std::array<bool, 8> hides{};
    bool catverFound = false;
    bool cloneShots = false;
    QString hideYear, listFontSize, guiFont;
    bool useLinks = false;
    bool mergedROMs = false;
    QString theme;
};

// Takes the copy, and sets every folder option's ...Old variable (the value
// the dialog's folder checks fall back on) to its current value.
OptionsKept KeepOptions(core::Globals& g);

// What the changes call for.
struct OptionsPlan {
    bool applyLinkStyle = false;
    bool setTheme = false;
    bool setGUIFont = false;
    bool reloadLists = false;
    bool rebuildArcadePaths = false;
    bool rebuildOtherPaths = false;    // Other ROMs set and changed
    bool killSoftwareCaches = false;   // Other ROMs set and Software changed; also rebuilds its list
    bool rebuildArtworkPaths = false;  // whenever Artwork changed, reload or not
    bool loadSnapshot = false;
    bool operator==(const OptionsPlan&) const = default;
};

OptionsPlan PlanOptions(const OptionsKept& before, const core::Globals& now);

// The caption of the list frame for the view shown.
QString ListFrameCaption(const QString& strListView, bool blnMESSView, const QString& selectedOtherMachine,
                         bool blnFilters);

}  // namespace options
