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

// Every operation once: its name (which its error messages carry) and, for an
// operation that acts on the selected machine, the title its messages carry
// (empty: the program's name); kNotOnMachine for every other.
#define GALLIVEX_OPERATIONS(X)                                                                                  \
    X(None, kNotOnMachine)                                                                                      \
    /* Main menu, list page */                                                                                  \
    X(PlayArcade, "Start") X(PlayOther, "Start") X(AuditArcade, "Audit") X(AuditOther, "Audit")                 \
    /* Information shows the machine's entries */                                                               \
    X(Info, "") X(Export, kNotOnMachine) X(Exit, kNotOnMachine)                                                 \
    /* View */                                                                                                  \
    X(ViewAllArcade, kNotOnMachine) X(ViewAvailableArcade, kNotOnMachine) X(ViewUnavailableArcade, kNotOnMachine) \
    X(ViewFavoritesArcade, kNotOnMachine) X(ViewOther, kNotOnMachine) X(ViewFavoritesOther, kNotOnMachine)      \
    X(RefreshListsArcade, kNotOnMachine) X(RefreshListsOther, kNotOnMachine) X(ViewShots, kNotOnMachine)        \
    /* Tools; Arcade Settings opens the class of the machine */                                                 \
    X(SettingsArcade, "") X(SettingsOther, kNotOnMachine) X(LCDSettings, kNotOnMachine)                         \
    X(CustomSettings, "Custom Settings") X(RebuildSettings, kNotOnMachine) X(Maintenance, kNotOnMachine)        \
    X(Options, kNotOnMachine) /* followed by FixAllHidden */                                                    \
    X(FixAllHidden, kNotOnMachine) X(OpenAppFolder, kNotOnMachine) X(OpenDataFolder, kNotOnMachine)             \
    /* Reports; Find shows the machine's mame.ini in its MAME.Ini mode */                                       \
    X(VerifyROMs, kNotOnMachine) X(LastROM, kNotOnMachine) X(VerifySoftware, kNotOnMachine)                     \
    X(LastSoftware, kNotOnMachine) X(VerifySamples, kNotOnMachine) X(LastSample, kNotOnMachine)                 \
    X(CompareCRCInfos, kNotOnMachine) X(WhatROMsChangedReport, kNotOnMachine) X(RebuildReport, kNotOnMachine)   \
    X(FavoriteChangesArcade, kNotOnMachine) X(FavoriteChangesOther, kNotOnMachine) X(Find, "")                  \
    /* Help */                                                                                                  \
    X(GallivexHelp, kNotOnMachine) X(MAMECommandLines, kNotOnMachine) X(MAMEDefaultKeys, kNotOnMachine)         \
    X(MAMEBGFX, kNotOnMachine) X(MAMEHLSL, kNotOnMachine) X(MAMEGLSL, kNotOnMachine) X(News, kNotOnMachine)     \
    X(Updates, kNotOnMachine) X(About, kNotOnMachine)                                                           \
    /* Right-click menu */                                                                                      \
    X(AddFavoriteArcade, "Add To Favorites") X(AddFavoriteOther, "Add To Favorites")                            \
    X(RemoveFavoriteArcade, "Remove Favorite") X(RemoveFavoriteOther, "Remove Favorite")                        \
    X(KillSoftsOther, kNotOnMachine) X(DeleteROM, kNotOnMachine) X(DeleteSamples, kNotOnMachine)                \
    /* Pages */                                                                                                 \
    X(OK, kNotOnMachine) X(Restore, kNotOnMachine) X(Cancel, kNotOnMachine) X(ReturnList1, kNotOnMachine)       \
    X(ReturnList2, kNotOnMachine) X(SelectAll, kNotOnMachine) X(CleanOutputDirectories, kNotOnMachine)          \
    X(CleanReports, kNotOnMachine) X(UnneededFileSearch, kNotOnMachine) X(UnneededFileRemove, kNotOnMachine)    \
    X(HLSLPath, kNotOnMachine) X(BGFXPath, kNotOnMachine) X(ListSlots, "") X(SetDefaults, kNotOnMachine)        \
    X(SetDefaultsHLSL, kNotOnMachine) X(SetDefaultsYIQ, kNotOnMachine) X(SetDefaultsVectorPost, kNotOnMachine)  \
    X(SetDefaultsBloomPost, kNotOnMachine) X(GLSLShader, kNotOnMachine) X(SelectControllerMap, kNotOnMachine)   \
    X(GenerateClrMAMEFiles, kNotOnMachine) X(GradientDialog, kNotOnMachine)

enum class Op {
#define GALLIVEX_OP_ENUM(name, title) name,
    GALLIVEX_OPERATIONS(GALLIVEX_OP_ENUM)
#undef GALLIVEX_OP_ENUM
};

// One call: the operation, its text argument (software list, description, short
// name) or its number (the link index of SelectAll, the shader box of GLSLShader).
struct OpCall {
    Op op = Op::None;
    QString text;
    int number = -1;
    bool operator==(const OpCall&) const = default;
};

// The operation's name; "?" for a value past the last operation.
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
