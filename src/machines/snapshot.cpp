/*
 * Picks and shows the snapshot picture for the selected machine, plus the cabinet icon and artwork
 * mark for the arcade views. SnapshotName and FindSnapshot are pure lookups: the first derives the
 * folder name from the set type, and the second probes candidate files in a fixed order.
 * LoadSnapshot finds the selected row in the list the current view shows, hides or clears the
 * picture when there is none, and otherwise starts a SnapshotPicture read whose failure is
 * reported later by a callback; it then asks the shell to place the picture. LoadCabinetIcon takes
 * the name from a panel label and looks up both the icon and the artwork archive by it.
 */
#include "machines/snapshot.h"

#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "shell/cabinet_icon.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "shell/snapshot_picture.h"
#include "shell/snapshot_placement.h"

#include <QLabel>

using core::FileExists;
using core::FindFileInPaths;
using core::Folder;
using core::Globals;
using core::IsPathLikeName;

namespace machines {

QString SnapshotName(const QString& own, const QString& setType, bool blnCloneShots)
{
    // Removing the prefix turns "Clone of pacman" into "pacman", while "Parent" stays "Parent";
    // with Clone Shots on, a clone therefore uses "pacman", and a parent, or any set with Clone
    // Shots off, keeps its own name.
    QString parent = setType;
    parent.remove(QStringLiteral("Clone of "));
    return blnCloneShots && parent != QLatin1String("Parent") ? parent : own;
}

QString FindSnapshot(const QString& snapPath, const QString& name, const QString& software)
{
    // A name that IsPathLikeName flags gives no picture, and no file is probed for it.
    if (IsPathLikeName(name)) return {};
    const QString base = snapPath + QLatin1Char('/') + name;
    // A flagged software name only skips its own candidate; the numbered pictures and the
    // machine's own picture are still tried.
    if (!software.isEmpty() && !IsPathLikeName(software)) {
        const QString s = base + QLatin1Char('/') + software + QStringLiteral(".png");
        if (FileExists(s)) return s;
    }
    // The numbered pictures are tried from 0009 down to 0000, so the highest number present wins;
    // with 0000 and 0003 both present, 0003.png is returned.
    for (int d = 9; d >= 0; --d) {
        const QString n = base + QStringLiteral("/000") + QString::number(d) + QStringLiteral(".png");
        if (FileExists(n)) return n;
    }
    const QString own = base + QStringLiteral(".png");
    return FileExists(own) ? own : QString();
}

namespace {
// A list the user left without a selected row keeps no picture of the machine
// it showed last.
void NoMachinePicture(frmMain& f)
{
    shell::SnapshotPicture::Of(f.imgShots).Clear();
    f.lblShots->hide();
}
}  // namespace

void MachineLists::LoadSnapshot()
{
    frmMain& f = form();
    const Globals& g = prog_.g;
    if (!g.blnSnapshots) return;
    // step records the stage reached (20 selection, 30 lookup, 40 reading, 50 placement), so an
    // error message names where it failed.
    int step = 10;
    try {
        QString own, setType, software;
        bool lookUp = true;
        step = 20;
        if (g.strListView == QLatin1String("All Arcade Machines") ||
            g.strListView == QLatin1String("Available Arcade Machines") ||
            g.strListView == QLatin1String("Unavailable Arcade Machines")) {
            // The view name's first word picks the list; the three names were checked just above,
            // so the last branch means Unavailable.
            platform::ListView* lv = g.strListView.startsWith(QLatin1String("All"))         ? f.lvAll
                                     : g.strListView.startsWith(QLatin1String("Available")) ? f.lvAvailable
                                                                                            : f.lvUnavailable;
            // An empty list has no machine to show (the All list too: with
            // every machine filtered out nothing is selected).
            if (lv->count() == 0) {
                // An empty list stops the picture, while a list without a selected row clears it
                // (NoMachinePicture); both hide lblShots.
                shell::SnapshotPicture::Of(f.imgShots).Stop();
                f.lblShots->hide();
                lookUp = false;
            } else if (const platform::ListItem row = lv->selectedItem(); row.isNull()) {
                NoMachinePicture(f);
                lookUp = false;
            } else {
                own = row.subItem(arcade_col::ROM);
                setType = row.subItem(arcade_col::SetType);
            }
        } else if (f.lvMESSMachine->count() == 0) {
            shell::SnapshotPicture::Of(f.imgShots).Stop();
            f.lblShots->hide();
            lookUp = false;
        } else if (f.lvMESSMachine->selectedItem().isNull()) {
            NoMachinePicture(f);
            lookUp = false;
        } else {
            const platform::ListItem row = f.lvMESSMachine->selectedItem();
            own = row.subItem(other_col::ROM);
            setType = row.subItem(other_col::SetType);
            const platform::ListItem soft = f.lvMESSSoftware->selectedItem();
            // Software is only consulted when a software row is selected in a non-empty list; cell
            // 5 supplies the name for the <name>/<software>.png candidate.
            if (!soft.isNull() && f.lvMESSSoftware->count() > 0) software = soft.subItem(5);
        }
        if (lookUp) {
            step = 30;
            const QString file =
                FindSnapshot(g.strPath[Folder::Snap], SnapshotName(own, setType, g.blnCloneShots), software);
            step = 40;
            // When no file is found, the picture is cleared and lblShots is shown, unlike the
            // no-selection cases, where it is hidden.
            if (file.isEmpty()) {
                shell::SnapshotPicture::Of(f.imgShots).Clear();
                f.lblShots->show();
            } else {
                f.lblShots->hide();
                // Read beside the window; a file without a picture to read is
                // said once its read has ended, if the machine is still selected.
                shell::SnapshotPicture::Of(f.imgShots).Read(
                    file, shell::PlannedStretchSize(f), [this, step](const QString& why) {
                        core::RunHandler(prog_, "LoadSnapshot", [&] {
                            form().lblShots->show();
                            prog_.MsgBox(core::ErrorMessage(u"LoadSnapshot", why, step), platform::Icon::Information);
                        });
                    });
            }
        }
        step = 50;
        QString error;
        // A placement failure becomes an exception, so the catch below reports it with step 50.
        if (!prog_.shell().PlaceSnapshot(&error)) throw std::runtime_error(error.toStdString());
    } catch (const std::exception& e) {
        // Any failure leaves an empty picture with lblShots shown, then reports the step reached.
        shell::SnapshotPicture::Of(f.imgShots).Clear();
        f.lblShots->show();
        prog_.MsgBox(core::ErrorMessage(u"LoadSnapshot", QString::fromUtf8(e.what()), step),
                     platform::Icon::Information);
    }
}

void MachineLists::LoadCabinetIcon()
{
    frmMain& f = form();
    const Globals& g = prog_.g;
    try {
        // The other-machines view shows neither a cabinet icon nor the artwork mark.
        if (g.blnMESSView) {
            shell::CabinetIcon::Of(f.picIcon).Clear();
            f.picIcon->hide();
            f.lblArtwork->hide();
        } else {
            // The text of lblPanel[2] serves as the name for both the icon and the artwork lookup.
            const QString name = f.lblPanel[2]->text();
            const QString ico = g.strPath[Folder::MAME] + QStringLiteral("/icons/") + name + QStringLiteral(".ico");
            // The path-like check comes first, so FileExists is never called for a flagged name.
            if (!IsPathLikeName(name) && FileExists(ico)) {
                f.picIcon->show();
                shell::CabinetIcon::Of(f.picIcon).Read(ico);
                f.picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            } else {
                shell::CabinetIcon::Of(f.picIcon).Clear();
                f.picIcon->hide();
            }
            // The artwork mark is shown when <name>.zip is found in any of the artwork paths.
            f.lblArtwork->setVisible(!IsPathLikeName(name) &&
                                     FindFileInPaths(name + QStringLiteral(".zip"), g.arrArtworkPaths));
        }
        // Scroll information is refreshed after either branch has changed what is visible.
        prog_.shell().SetScrollInfo();
    } catch (const std::exception& e) {
        prog_.MsgBox(core::ErrorMessage(u"LoadCabinetIcon", QString::fromUtf8(e.what())),
                     platform::Icon::Information);
    }
}

}  // namespace machines
