// Delete ROM and Delete Samples of the lists' right-click menu: the selected
// machine's archives and the files MAME keeps for it go to the trash.
#include "maintenance/maintenance.h"

#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/machine_lists.h"
#include "maintenance/recycle.h"
#include "shell/frm_main.h"

#include <QLabel>

using core::FileExists;
using core::FileMissing;
using core::Folder;
using core::Globals;
using core::Program;

namespace maintenance {

namespace {

bool confirmed(Program& prog, const QString& question)
{
    return prog.MsgBox(question, platform::Icon::Question, platform::Buttons::YesNo, 2,
                       QStringLiteral("Confirm Delete")) == platform::Answer::Yes;
}

void notice(Program& prog, const QString& text, const QString& title)
{
    prog.MsgBox(text, platform::Icon::Information, platform::Buttons::Ok, 1, title);
}

// A permission problem: "Error In <procedure>: " and the advice; any other
// error: "Error in <procedure>: " alone.
void reportError(Program& prog, const char16_t* procedure, const std::exception& e, const QString& title)
{
    const QString description = QString::fromStdString(e.what());
    const auto* file = dynamic_cast<const FileActionError*>(&e);
    const QString text = file && file->access
                             ? core::ErrorMessage(procedure, description) + QStringLiteral("\r\r") + PermissionAdvice()
                             : core::ErrorMessage(procedure, description, core::ErrorIn::Small);
    notice(prog, text, title);
}

}  // namespace

void Maintenance::DeleteROM()
{
    Program& prog = prog_;
    const Globals& g = prog.g;
    const QString name = form().lblPanel[2]->text();
    // Without a machine name every path below would address a whole folder.
    if (UnsafeName(name)) {
        notice(prog, UnsafeNameMessage(name), QStringLiteral("Delete ROM"));
        return;
    }
    if (!confirmed(prog, QStringLiteral("Are you sure you want to move the ROM ") + name +
                             QStringLiteral(" to the trash?\rAssociated .cfg, .nv, .inp and .png files if any will "
                                            "also go to the trash.\rUse caution as clone games may be using some of "
                                            "these files.")))
        return;

    // The archive of the name in the folder: the .zip, else the .7z.
    auto trashArchive = [&](const QString& folder) {
        if (folder.isEmpty()) return;
        for (const char* ext : {".zip", ".7z"}) {
            const QString archive = JoinPath(folder, name + QLatin1String(ext));
            if (FileExists(archive)) {
                RecycleFile(archive);
                return;
            }
        }
    };
    // A file that may not be there: nothing to do then.
    auto trashFile = [&](const QString& folder, const QString& fileName) {
        if (folder.isEmpty()) return;
        const QString file = JoinPath(folder, fileName);
        if (!FileMissing(file)) RecycleFile(file);
    };
    try {
        for (const QString& folder : g.arrArcadeROMPaths) trashArchive(folder);
        trashFile(g.strPath[Folder::Cfg], name + QStringLiteral(".cfg"));
        const QString& nvram = g.strPath[Folder::Nvram];
        if (!nvram.isEmpty() && FileExists(JoinPath(nvram, name))) RecycleFile(JoinPath(nvram, name));
        trashFile(g.strPath[Folder::Inp], name + QStringLiteral(".inp"));
        trashArchive(g.strPath[Folder::Sam]);
        const QString& snap = g.strPath[Folder::Snap];
        trashFile(snap, name + QStringLiteral(".png"));
        // A snapshot folder goes only when it holds snapshots.
        if (!snap.isEmpty() && !MatchingFiles(JoinPath(snap, name), QStringLiteral("*.png")).isEmpty())
            RecycleFile(JoinPath(snap, name));
    } catch (const std::exception& e) {
        // What went stays in the trash; the rest and the refresh are skipped.
        reportError(prog, u"DeleteROM", e, QStringLiteral("Delete ROM"));
        return;
    }
    // The availability test runs again: a machine without an archive left becomes unavailable.
    prog.lists().RefreshListsArcade();
}

void Maintenance::DeleteSamples()
{
    Program& prog = prog_;
    const QString name = form().lblPanel[2]->text();
    if (UnsafeName(name)) {
        notice(prog, UnsafeNameMessage(name), QStringLiteral("Delete Samples"));
        return;
    }
    if (!confirmed(prog, QStringLiteral("Are you sure you want to move the sample ") + name +
                             QStringLiteral(" to the trash?\rUse caution as a clone game might be using it.")))
        return;
    const QString& samples = prog.g.strPath[Folder::Sam];
    if (samples.isEmpty()) return;
    try {
        for (const char* ext : {".zip", ".7z"}) {
            const QString archive = JoinPath(samples, name + QLatin1String(ext));
            if (FileExists(archive)) {
                RecycleFile(archive);
                return;
            }
        }
    } catch (const std::exception& e) {
        reportError(prog, u"DeleteSamples", e, QStringLiteral("Delete Samples"));
    }
}

}  // namespace maintenance
