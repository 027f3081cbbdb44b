// The main-window operations that the menus, the link labels, the buttons and
// the Enter key reach. A dispatch decides which operation (and argument) a
// click means; Operations then runs it in the subsystem that owns it. Keeping
// the decision apart from the call lets the dispatch be checked on its own.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class Program;
struct Globals;

namespace shell {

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

// Runs each operation in the subsystem that owns it, through the program's
// accessors: one fixed table, nothing registered at run time.
class Operations {
public:
    explicit Operations(Program& prog) : prog_(prog) {}
    virtual ~Operations() = default;
    virtual void Run(const OpCall& call);

private:
    void SetDefaultsOf(bool Globals::*group);
    // Says so and returns true when the call needs a machine and the list
    // shown has no selected row.
    bool MachineMissing(const OpCall& call);

    Program& prog_;
};

}  // namespace shell
