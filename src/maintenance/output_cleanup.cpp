// The maintenance page's two Delete buttons: MAME's output folders (for every
// machine or the current one) and the program's own reports and lists. Each
// ticked box asks before anything goes, and everything goes to the trash.
#include "maintenance/maintenance.h"

#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "maintenance/page_controls.h"
#include "maintenance/recycle.h"
#include "shell/frm_main.h"

#include <QCheckBox>
#include <QRadioButton>

#include <algorithm>

using core::FileExists;
using core::FileMissing;
using core::Folder;
using core::FolderPaths;
using core::Program;

namespace maintenance {

namespace {

// Caption of every information box this file shows; the delete questions carry "Confirm Delete"
// instead.
const QString kTitle = QStringLiteral("Maintenance");

// Shows an information box with a single OK button and ignores the answer, so the call only
// informs.
void notice(Program& prog, const QString& text)
{
    prog.MsgBox(text, platform::Icon::Information, platform::Buttons::Ok, 1, kTitle);
}

// Returns true only for an explicit Yes; any other answer counts as No, and nothing is deleted.
bool confirmed(Program& prog, const QString& question)
{
    return prog.MsgBox(question, platform::Icon::Question, platform::Buttons::YesNo, 2,
                       QStringLiteral("Confirm Delete")) == platform::Answer::Yes;
}

// "Error In <procedure>: <description>", and after a permission problem the advice.
void reportError(Program& prog, const char16_t* procedure, const std::exception& e)
{
    // e.what() holds the description as UTF-8 (FileActionError builds it with toStdString), and
    // fromStdString decodes UTF-8, so non-ASCII paths come back intact.
    QString text = core::ErrorMessage(procedure, QString::fromStdString(e.what()));
    // The pointer cast yields null for any exception that is not a FileActionError, so only a
    // FileActionError with access set gets the advice.
    if (const auto* file = dynamic_cast<const FileActionError*>(&e); file && file->access)
        text += QStringLiteral("\r\r") + PermissionAdvice();
    notice(prog, text);
}

// An empty folder option names no folder: nothing in it to delete.
bool folderExists(const QString& folder) { return !folder.isEmpty() && FileExists(folder); }

}  // namespace

// Handles one ticked box. Index 0 is Cfg, 1 is Inp, 2 is Nvram, and any other index is Snap. Each
// deletion is preceded by its own question, and a missing target gives a notice instead. An
// exception from RecycleFile or MakeFolder leaves this function and reaches
// CleanOutputDirectories.
void Maintenance::cleanOutputBox(int index, bool all, const QString& name)
{
    Program& prog = prog_;
    // Folder options are indexed by Folder; an empty entry means the option is not set, and each
    // branch tests for that before building a path.
    const FolderPaths& paths = prog.g.strPath;
    // A name that would address the folder itself, or other machines' files, has nothing of its own.
    const bool noName = UnsafeName(name);
    // RecycleFile throws on the first file that fails, so files earlier in the list are already in
    // the trash when the error arrives.
    auto trashAll = [this](const QStringList& files) {
        for (const QString& file : files) RecycleFile(file);
    };

    // Cfg and Inp differ only in extension and folder; for example, index 1 with name "pacman"
    // targets <Inp>/pacman.inp.
    if (index == 0 || index == 1) {
        const QString ext = index == 0 ? QStringLiteral(".cfg") : QStringLiteral(".inp");
        // Every index reaching this line is 0 or 1, so the ternary covers both.
        const QString& folder = paths[index == 0 ? Folder::Cfg : Folder::Inp];
        if (all) {
            // The pattern becomes "*.cfg" or "*.inp". MatchingFiles matches case-sensitively, so
            // "X.CFG" is not included. It returns an empty list for an unset folder, so All mode
            // needs no separate empty-folder test.
            const QStringList files = MatchingFiles(folder, QStringLiteral("*") + ext);
            if (files.isEmpty())
                notice(prog, QStringLiteral("There are no ") + ext + QStringLiteral(" files to delete."));
            else if (confirmed(prog, QStringLiteral("Are you sure you want to delete all ") + ext + QStringLiteral(" files?")))
                trashAll(files);
        } else {
            // JoinPath on an empty folder would give "/pacman.cfg", a path in the file system
            // root. The folder.isEmpty() test on the next line keeps such a path from ever being
            // checked or deleted.
            const QString file = JoinPath(folder, name + ext);
            // noName is tested here as well, so this function does not depend on its caller having
            // rejected the name.
            if (folder.isEmpty() || noName || FileMissing(file))
                notice(prog, QStringLiteral("There is no ") + ext + QStringLiteral(" file for ") + name + u'.');
            else if (confirmed(prog, QStringLiteral("Are you sure you want to delete the ") + ext +
                                         QStringLiteral(" file for ") + name + u'?'))
                RecycleFile(file);
        }
        // Without this return, Cfg and Inp would fall through into the Snap code below, which
        // handles every index above 2.
        return;
    }

    if (index == 2) {
        const QString& folder = paths[Folder::Nvram];
        if (all) {
            // The whole Nvram folder goes at once, so only its existence matters, not what it
            // holds.
            if (!folderExists(folder))
                notice(prog, QStringLiteral("There are no folders to delete."));
            else if (confirmed(prog, QStringLiteral("Are you sure you want to delete all the nvram folders?"))) {
                // The folder goes to the trash and an empty one is made at the same path, so the
                // folder option still names a folder. The parent existed a moment ago, which
                // MakeFolder requires. If MakeFolder throws, the folder stays gone and the error
                // reaches the caller.
                RecycleFile(folder);
                MakeFolder(folder);
            }
        } else {
            const QString machineFolder = JoinPath(folder, name);
            // A machine's nvram data is a folder named after the machine, so its presence is
            // tested directly.
            if (folder.isEmpty() || noName || !FileExists(machineFolder))
                notice(prog, QStringLiteral("There is no folder for ") + name + u'.');
            else if (confirmed(prog, QStringLiteral("Are you sure you want to delete the ") + name +
                                         QStringLiteral(" nvram folder and all the files in it?")))
                RecycleFile(machineFolder);
        }
        return;
    }

    // Reached for every index other than 0, 1 and 2.
    const QString& folder = paths[Folder::Snap];
    if (all) {
        // The snapshots in the root first, then the machines' folders; a No to
        // the first question still asks the second.
        const QStringList shots = MatchingFiles(folder, QStringLiteral("*.png"));
        // This answer does not affect the folder question that follows.
        if (shots.isEmpty())
            notice(prog, QStringLiteral("There are no .png files in the root to delete."));
        else if (confirmed(prog, QStringLiteral("Are you sure you want to delete all .png files in the root?")))
            trashAll(shots);
        if (!folderExists(folder))
            notice(prog, QStringLiteral("There are no folders to delete."));
        else if (confirmed(prog, QStringLiteral("Are you sure you want to delete all the snap folders and files in them?"))) {
            // The same trash-and-recreate as Nvram, so the Snap option keeps naming an existing
            // folder.
            RecycleFile(folder);
            MakeFolder(folder);
        }
    } else {
        const QString machineFolder = JoinPath(folder, name);
        // The machine's folder counts only when it directly holds at least one .png file; a folder
        // with none, or a missing folder, gets the "no folder" notice.
        if (folder.isEmpty() || noName || MatchingFiles(machineFolder, QStringLiteral("*.png")).isEmpty())
            notice(prog, QStringLiteral("There is no folder for ") + name + u'.');
        else if (confirmed(prog, QStringLiteral("Are you sure you want to delete the ") + name +
                                     QStringLiteral(" snap folder and all the files in it?")))
            RecycleFile(machineFolder);
        // The root-level <Snap>/<name>.png is asked about separately after the folder, so both can
        // go in one run.
        const QString shot = JoinPath(folder, name + QStringLiteral(".png"));
        if (folder.isEmpty() || noName || FileMissing(shot))
            notice(prog, QStringLiteral("There are no .png files in the root for ") + name + u'.');
        else if (confirmed(prog, QStringLiteral("Are you sure you want to delete the ") + name +
                                     QStringLiteral(".png file in the root?")))
            RecycleFile(shot);
    }
}

// Requires at least one ticked box, then handles Cfg, Inp, Nvram and Snap in that order. A box is
// unticked once cleanOutputBox returns normally, whether the user said Yes or No.
void Maintenance::CleanOutputDirectories()
{
    Program& prog = prog_;
    PageControls& c = *controls_;
    if (std::none_of(c.chkOutputDirectories.begin(), c.chkOutputDirectories.end(),
                     [](QCheckBox* box) { return box->isChecked(); })) {
        notice(prog, QStringLiteral("You must first select a directory."));
        focusReturn();
        return;
    }
    // Read once, so every box in this run uses the same machine name.
    const QString name = currentName();
    // Nothing can go for such a name: say so once, before any box.
    if (!c.optAll->isChecked() && UnsafeName(name)) {
        notice(prog, UnsafeNameMessage(name));
        focusReturn();
        return;
    }
    try {
        // The bound of 4 matches the size of chkOutputDirectories.
        for (int i = 0; i < 4; ++i) {
            QCheckBox* box = c.chkOutputDirectories[i];
            if (!box->isChecked()) continue;
            cleanOutputBox(i, c.optAll->isChecked(), name);
            // Reached only when cleanOutputBox did not throw.
            box->setChecked(false);
        }
    } catch (const std::exception& e) {
        // The box that failed and those after it keep their ticks.
        reportError(prog, u"CleanOutputDirectories", e);
        return;
    }
    focusReturn();
}

// A table maps each report box to files under <data>/output: the ROMs box covers four files, every
// other box one. Each file gets its own notice or question, and the box is unticked after all its
// files are handled.
void Maintenance::CleanReports()
{
    Program& prog = prog_;
    PageControls& c = *controls_;
    struct Report {
        const char* file;    // in <data>/output
        const char* report;  // as the messages name it
    };
    struct Box {
        QCheckBox* box;
        std::vector<Report> files;
    };
    // Table order sets the order of the questions and follows the order of the fields in
    // PageControls.
    const Box boxes[] = {
        {c.chkDeleteROMs,
         {{"arcadeauditroms.txt", "Arcade ROMs"},
          {"otherauditroms.txt", "Other ROMs"},
          {"otherauditallsoftware.txt", "All Software"},
          {"otherauditmachinessoftware.txt", "Other Machine's Software"}}},
        {c.chkDeleteSamples, {{"arcadeauditsamples.txt", "Samples"}}},
        {c.chkDeleteRebuilt, {{"rebuilt.txt", "Rebuilt Settings"}}},
        {c.chkDeleteAll, {{"All Arcade Machines.txt", "All Arcade Machines"}}},
        {c.chkDeleteAvailable, {{"Available Arcade Machines.txt", "Available Arcade Machines"}}},
        {c.chkDeleteUnavailable, {{"Unavailable Arcade Machines.txt", "Unavailable Arcade Machines"}}},
        {c.chkDeleteOther, {{"Other Machines.txt", "Other Machines"}}},
        {c.chkDeleteArcadeChanges, {{"arcadechanges.txt", "Favorite Arcade Machine Changes"}}},
        {c.chkDeleteOtherChanges, {{"otherchanges.txt", "Favorite Other Machine Changes"}}},
        {c.chkDeleteWhatROMsChanged, {{"changedroms.txt", "What ROMs Changed"}}},
    };
    if (std::none_of(std::begin(boxes), std::end(boxes), [](const Box& b) { return b.box->isChecked(); })) {
        notice(prog, QStringLiteral("You must first select a report or list."));
        focusReturn();
        return;
    }
    // File names are appended directly after the trailing "/".
    const QString output = prog.g.strDataPath + QStringLiteral("/output/");
    try {
        for (const Box& b : boxes) {
            if (!b.box->isChecked()) continue;
            for (const Report& r : b.files) {
                const QString path = output + QString::fromUtf8(r.file);
                const QString report = QString::fromUtf8(r.report);
                // A missing file gives a notice rather than an error, and the remaining files and
                // boxes go on.
                if (FileMissing(path))
                    notice(prog, QStringLiteral("There is no ") + report + QStringLiteral(" report to delete."));
                else if (confirmed(prog, QStringLiteral("Are you sure you want to delete the ") + report +
                                             QStringLiteral(" report?")))
                    RecycleFile(path);
            }
            // Unticked even when every file was missing or every question got a No.
            b.box->setChecked(false);
        }
    } catch (const std::exception& e) {
        // Files trashed before the failure stay in the trash; the current box and later ones keep
        // their ticks.
        reportError(prog, u"CleanReports", e);
        return;
    }
    focusReturn();
}

}  // namespace maintenance
