#include "core/operations.h"

namespace core {

const char* OpName(Op op)
{
    switch (op) {
    case Op::None: return "None";
    case Op::PlayArcade: return "PlayArcade";
    case Op::PlayOther: return "PlayOther";
    case Op::AuditArcade: return "AuditArcade";
    case Op::AuditOther: return "AuditOther";
    case Op::Info: return "Info";
    case Op::Export: return "Export";
    case Op::Exit: return "Exit";
    case Op::ViewAllArcade: return "ViewAllArcade";
    case Op::ViewAvailableArcade: return "ViewAvailableArcade";
    case Op::ViewUnavailableArcade: return "ViewUnavailableArcade";
    case Op::ViewFavoritesArcade: return "ViewFavoritesArcade";
    case Op::ViewOther: return "ViewOther";
    case Op::ViewFavoritesOther: return "ViewFavoritesOther";
    case Op::RefreshListsArcade: return "RefreshListsArcade";
    case Op::RefreshListsOther: return "RefreshListsOther";
    case Op::ViewShots: return "ViewShots";
    case Op::SettingsArcade: return "SettingsArcade";
    case Op::SettingsOther: return "SettingsOther";
    case Op::LCDSettings: return "LCDSettings";
    case Op::CustomSettings: return "CustomSettings";
    case Op::RebuildSettings: return "RebuildSettings";
    case Op::Maintenance: return "Maintenance";
    case Op::Options: return "Options";
    case Op::FixAllHidden: return "FixAllHidden";
    case Op::OpenAppFolder: return "OpenAppFolder";
    case Op::OpenDataFolder: return "OpenDataFolder";
    case Op::VerifyROMs: return "VerifyROMs";
    case Op::LastROM: return "LastROM";
    case Op::VerifySoftware: return "VerifySoftware";
    case Op::LastSoftware: return "LastSoftware";
    case Op::VerifySamples: return "VerifySamples";
    case Op::LastSample: return "LastSample";
    case Op::CompareCRCInfos: return "CompareCRCInfos";
    case Op::WhatROMsChangedReport: return "WhatROMsChangedReport";
    case Op::RebuildReport: return "RebuildReport";
    case Op::FavoriteChangesArcade: return "FavoriteChangesArcade";
    case Op::FavoriteChangesOther: return "FavoriteChangesOther";
    case Op::Find: return "Find";
    case Op::GallivexHelp: return "GallivexHelp";
    case Op::MAMECommandLines: return "MAMECommandLines";
    case Op::MAMEDefaultKeys: return "MAMEDefaultKeys";
    case Op::MAMEBGFX: return "MAMEBGFX";
    case Op::MAMEHLSL: return "MAMEHLSL";
    case Op::MAMEGLSL: return "MAMEGLSL";
    case Op::News: return "News";
    case Op::Updates: return "Updates";
    case Op::About: return "About";
    case Op::AddFavoriteArcade: return "AddFavoriteArcade";
    case Op::AddFavoriteOther: return "AddFavoriteOther";
    case Op::RemoveFavoriteArcade: return "RemoveFavoriteArcade";
    case Op::RemoveFavoriteOther: return "RemoveFavoriteOther";
    case Op::KillSoftsOther: return "KillSoftsOther";
    case Op::DeleteROM: return "DeleteROM";
    case Op::DeleteSamples: return "DeleteSamples";
    case Op::OK: return "OK";
    case Op::Restore: return "Restore";
    case Op::Cancel: return "Cancel";
    case Op::ReturnList1: return "ReturnList1";
    case Op::ReturnList2: return "ReturnList2";
    case Op::SelectAll: return "SelectAll";
    case Op::CleanOutputDirectories: return "CleanOutputDirectories";
    case Op::CleanReports: return "CleanReports";
    case Op::UnneededFileSearch: return "UnneededFileSearch";
    case Op::UnneededFileRemove: return "UnneededFileRemove";
    case Op::HLSLPath: return "HLSLPath";
    case Op::BGFXPath: return "BGFXPath";
    case Op::ListSlots: return "ListSlots";
    case Op::SetDefaults: return "SetDefaults";
    case Op::SetDefaultsHLSL: return "SetDefaultsHLSL";
    case Op::SetDefaultsYIQ: return "SetDefaultsYIQ";
    case Op::SetDefaultsVectorPost: return "SetDefaultsVectorPost";
    case Op::SetDefaultsBloomPost: return "SetDefaultsBloomPost";
    case Op::GLSLShader: return "GLSLShader";
    case Op::SelectControllerMap: return "SelectControllerMap";
    case Op::GenerateClrMAMEFiles: return "GenerateClrMAMEFiles";
    case Op::GradientDialog: return "GradientDialog";
    }
    return "?";
}

std::optional<QString> MachineCommandTitle(Op op)
{
    switch (op) {
    case Op::PlayArcade:
    case Op::PlayOther: return QStringLiteral("Start");
    case Op::AuditArcade:
    case Op::AuditOther: return QStringLiteral("Audit");
    case Op::CustomSettings: return QStringLiteral("Custom Settings");
    case Op::AddFavoriteArcade:
    case Op::AddFavoriteOther: return QStringLiteral("Add To Favorites");
    case Op::RemoveFavoriteArcade:
    case Op::RemoveFavoriteOther: return QStringLiteral("Remove Favorite");
    // Arcade Settings opens the class of the machine; MAME.Ini shows its mame.ini.
    case Op::Info:
    case Op::SettingsArcade:
    case Op::Find:
    case Op::ListSlots: return QString();
    default: return std::nullopt;
    }
}

}  // namespace core
