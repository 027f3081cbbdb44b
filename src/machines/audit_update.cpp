// The arcade audit's first step: the machine to audit, and a machine of the
// Unavailable list whose archive has appeared moved to the Available list.
#include "machines/machine_lists.h"

#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/list_columns.h"
#include "shell/frm_main.h"

#include <QLabel>
#include <QSignalBlocker>

#include <stdexcept>

using core::FindFileInPaths;
using core::Globals;
using core::IsPathLikeName;

namespace machines {

namespace {

// Only the WindowText role of the label's palette changes; its other colours are kept.
void SetForeColor(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

}  // namespace

// For the All or Available list only the selected ROM is recorded. For the Unavailable list the
// whole row is copied into recMachine and, when its archive is now found, the row moves to the
// Available list. Any view then ends with recMachine emptied except for its ROM.
void MachineLists::AuditUpdateArcade()
{
    frmMain& f = form();
    Globals& g = prog_.g;
    core::MachineRecord& rec = g.recMachine;
    const QString& view = g.strListView;
    int line = 10;
    try {
        if (view == QLatin1String("All Arcade Machines") || view == QLatin1String("Available Arcade Machines")) {
            line = 20;
            // A view beginning with "All" reads lvAll; the Available view reads lvAvailable.
            const platform::ListView* lv = view.startsWith(QLatin1String("All")) ? f.lvAll : f.lvAvailable;
            const platform::ListItem row = lv->selectedItem();
            // A missing selection throws, so the catch refreshes the lists and marks the update as
            // failed.
            if (row.isNull()) throw std::runtime_error("Object variable or With block variable not set");
            rec.ROM = row.subItem(arcade_col::ROM);
        } else if (view == QLatin1String("Unavailable Arcade Machines")) {
            line = 30;
            const platform::ListItem row = f.lvUnavailable->selectedItem();
            if (row.isNull()) throw std::runtime_error("Object variable or With block variable not set");
            // The row's columns are kept in the record because the row itself is removed below,
            // before the Available list gets its entry when rows are not shared.
            rec.Machine = row.text();
            rec.Year = row.subItem(arcade_col::Year);
            rec.Driver = row.subItem(arcade_col::Driver);
            rec.Palette = row.subItem(arcade_col::Palette);
            rec.Sound = row.subItem(arcade_col::Sound);
            rec.Graphics = row.subItem(arcade_col::Graphics);
            rec.ControlType = row.subItem(arcade_col::ControlType);
            rec.Manufacturer = row.subItem(arcade_col::Manufacturer);
            rec.Images = row.subItem(arcade_col::Images);
            rec.Resolutions = row.subItem(arcade_col::Resolutions);
            rec.Orientations = row.subItem(arcade_col::Orientations);
            rec.RefreshRates = row.subItem(arcade_col::RefreshRates);
            rec.ROM = row.subItem(arcade_col::ROM);
            rec.SetType = row.subItem(arcade_col::SetType);
            rec.Source = row.subItem(arcade_col::Source);
            rec.ROMOf = row.subItem(arcade_col::ROMOf);
            rec.ROMRequired = row.subItem(arcade_col::ROMRequired);
            rec.DeviceROMsRequired = row.subItem(arcade_col::DeviceROMsRequired);
            rec.CHDRequired = row.subItem(arcade_col::CHDRequired);
            rec.Category = row.subItem(arcade_col::Category);

            line = 40;
            // A name that would address a folder is no archive.
            const bool found = !g.blnMergedROMSets && !IsPathLikeName(rec.ROM) &&
                               (FindFileInPaths(rec.ROM + QStringLiteral(".zip"), g.arrArcadeROMPaths) ||
                                FindFileInPaths(rec.ROM + QStringLiteral(".7z"), g.arrArcadeROMPaths));
            if (found) {
                line = 50;
                // Taken before the removal, since the new Available row in the unshared case
                // reuses this key.
                const QString key = row.key();
                // The lists normally show one record per machine: the Available
                // list takes the very record, before the Unavailable list lets it go.
                const bool shared = f.lvAvailable->sharesRowsWith(*f.lvUnavailable);
                platform::ListItem moved;
                // In the shared case the Available list takes the row before the Unavailable list
                // removes it, so the record always belongs to some list.
                if (shared) moved = f.lvAvailable->addShared(row);
                {
                    // The list selects the next row itself when the selected one goes;
                    // that is no click, and the panel keeps the machine that moved.
                    const QSignalBlocker quiet(f.lvUnavailable);
                    f.lvUnavailable->remove(row);
                }

                line = 60;
                // Selection moves to the first remaining row, whose key is stored, selected and
                // scrolled into view; an emptied list clears the machine panel instead.
                if (f.lvUnavailable->count() > 0) {
                    const platform::ListItem first = f.lvUnavailable->item(0);
                    g.strUnavailableKey = first.key();
                    f.lvUnavailable->setSelectedItem(first);
                    f.lvUnavailable->ensureVisible(first);
                } else {
                    g.strUnavailableKey.clear();
                    prog_.lists().ClearMachinePanel();
                }

                line = 70;
                // Both panel labels get the window's normal text colour, replacing any colour set
                // before; the count is of the machines still unavailable.
                const QColor fore = f.palette().color(QPalette::WindowText);
                f.lblPanel[0]->setText(QStringLiteral("Machines: ") + QString::number(f.lvUnavailable->count()));
                SetForeColor(f.lblPanel[0], fore);
                f.lblPanel[6]->setText(QStringLiteral("New ROM Found"));
                SetForeColor(f.lblPanel[6], fore);

                line = 80;
                // Unshared lists get a new row under the old key, captioned with the machine name
                // and filled by SetArcadeSubItems; either way the row is marked Available and
                // becomes the loader's current item.
                if (!shared) moved = f.lvAvailable->add(key, rec.Machine);
                moved.setAvailability(platform::Availability::Available);
                loader.itmMachine = moved;
                if (!shared) SetArcadeSubItems();
            }
        }
        line = 90;
        // Only the ROM survives the reset; it is copied first because assigning a fresh record
        // wipes every field.
        const QString rom = rec.ROM;
        rec = core::MachineRecord{};
        rec.ROM = rom;
    } catch (const std::exception& e) {
        // On failure recMachine is not reset, the lists are rebuilt after the message, and
        // blnAuditUpdateFailed is set.
        prog_.MsgBox(core::ErrorMessage(u"AuditUpdateArcade", QString::fromUtf8(e.what()), line, u"\r",
                                        core::ErrorIn::Small) +
                         QStringLiteral("\r\rGallivex will refresh the game lists to try to correct the error."),
                     platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Audit"));
        RefreshListsArcade();
        blnAuditUpdateFailed = true;
    }
}

}  // namespace machines
