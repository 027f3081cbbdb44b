// The main-window operations that the menus, the link labels, the buttons and
// the Enter key reach. A dispatch decides which operation (and argument) a
// click means; Operations then runs it in the subsystem that owns it. Keeping
// the decision apart from the call lets the dispatch be checked on its own.
//
// The operations are named here, on the ground floor, so that any subsystem
// can ask for one through prog.operations() without knowing the subsystem that
// owns it; the switch that runs them is on the top floor (operation_switch.h).
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace core {

enum class Op {
    None,
    // Main menu, list page
    PlayArcade, PlayOther, AuditArcade, AuditOther, Info, Export, Exit,
    // View
    ViewAllArcade, ViewAvailableArcade, ViewUnavailableArcade, ViewFavoritesArcade, ViewOther,
    ViewFavoritesOther, RefreshListsArcade, RefreshListsOther, ViewShots,
    // Tools
    SettingsArcade, SettingsOther, LCDSettings, CustomSettings, RebuildSettings, Maintenance,
    Options,  // followed by FixAllHidden
    FixAllHidden, OpenAppFolder, OpenDataFolder,
    // Reports
    VerifyROMs, LastROM, VerifySoftware, LastSoftware, VerifySamples, LastSample, CompareCRCInfos,
    WhatROMsChangedReport, RebuildReport, FavoriteChangesArcade, FavoriteChangesOther, Find,
    // Help
    GallivexHelp, MAMECommandLines, MAMEDefaultKeys, MAMEBGFX, MAMEHLSL, MAMEGLSL, News, Updates, About,
    // Right-click menu
    AddFavoriteArcade, AddFavoriteOther, RemoveFavoriteArcade, RemoveFavoriteOther, KillSoftsOther,
    DeleteROM, DeleteSamples,
    // Pages
    OK, Restore, Cancel, ReturnList1, ReturnList2, SelectAll, CleanOutputDirectories, CleanReports,
    UnneededFileSearch, UnneededFileRemove, HLSLPath, BGFXPath, ListSlots,
    SetDefaults, SetDefaultsHLSL, SetDefaultsYIQ, SetDefaultsVectorPost, SetDefaultsBloomPost,
    GLSLShader, SelectControllerMap, GenerateClrMAMEFiles, GradientDialog,
};

// One call: the operation, its text argument (software list, description, short
// name) or its number (the link index of SelectAll, the shader box of GLSLShader).
struct OpCall {
    Op op = Op::None;
    QString text;
    int number = -1;
    bool operator==(const OpCall&) const = default;
};

const char* OpName(Op op);

// The operations that act on the selected machine, with the title their own
// messages carry (empty: the program's name); nothing for any other.
std::optional<QString> MachineCommandTitle(Op op);

// Runs one call on the main window.
using OpRunner = std::function<void(const OpCall&)>;

// Runs each operation in the subsystem that owns it.
class Operations {
public:
    virtual ~Operations() = default;
    virtual void Run(const OpCall& call) = 0;
};

}  // namespace core
