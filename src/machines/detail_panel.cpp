/*
 * Fills the main window's machine detail panel from the selected list row, and keeps the start,
 * verify and info commands and the launch check boxes in step with whether a machine is shown and
 * available. Free functions turn a row's sub-items into PanelTexts and a status word. MachineLists
 * methods take the row from the all, available or unavailable arcade list or the other-machines
 * list, write the labels through WriteLabels and set the status label lblPanel[6]. ShowNoMachine
 * clears the panel and sets noMachineShown_, and MachineShownAgain clears that flag on the next
 * selection and turns back on the commands that ClearMachinePanel turned off.
 */
#include "machines/detail_panel.h"

#include "core/shared_procedures.h"
#include "machines/list_columns.h"
#include "platform/list_view.h"

using core::FileExists;
using core::IsPathLikeName;
using core::Program;

namespace machines {

// The panel's labels have no buddy, so a QLabel shows "&" as written: the
// title goes in unchanged (doubling it would show "&&").
QString PanelTitle(const QString& text) { return QStringLiteral(" ") + text; }

namespace {
// Text before the first comma, or the whole text when there is none; e.g. '60.000000,59.940000'
// gives '60.000000', and an empty field stays empty.
QString BeforeComma(const QString& s)
{
    const int at = s.indexOf(QLatin1Char(','));
    return at >= 0 ? s.left(at) : s;
}
}  // namespace

// The set-type letter is 'C' only when the SetType field begins with 'C'; any other value, an
// empty one included, shows 'P'. Orientation keeps just the first character, or nothing for an
// empty field.
PanelTexts ArcadePanelTexts(const platform::ListItem& row)
{
    PanelTexts t;
    t.title = PanelTitle(row.text());
    t.rom = row.subItem(arcade_col::ROM);
    t.refresh = BeforeComma(row.subItem(arcade_col::RefreshRates));
    t.setType = row.subItem(arcade_col::SetType).startsWith(QLatin1Char('C')) ? QStringLiteral("C") : QStringLiteral("P");
    t.orientation = row.subItem(arcade_col::Orientations).left(1);
    return t;
}

// The title is left empty because ShowPanelOtherCommon fills it from the selected software, if
// any. The set-type letter is the field's first character as it stands, not mapped to P or C as in
// the arcade lists.
PanelTexts OtherPanelTexts(const platform::ListItem& row)
{
    PanelTexts t;
    t.rom = row.subItem(other_col::ROM);
    t.refresh = BeforeComma(row.subItem(other_col::RefreshRates));
    t.setType = row.subItem(other_col::SetType).left(1);
    t.orientation = row.subItem(other_col::Orientations).left(1);
    return t;
}

// These are case-sensitive prefix tests on the display-type field; e.g. 'Vector' gives 'Vector
// Settings', 'Unknown' gives 'Raster* Settings', and 'raster' gives an empty string.
QString DisplayClassStatus(const QString& images)
{
    if (images.startsWith(QLatin1String("Ras"))) return QStringLiteral("Raster Settings");
    if (images.startsWith(QLatin1String("Vec"))) return QStringLiteral("Vector Settings");
    if (images.startsWith(QLatin1String("LCD"))) return QStringLiteral("LCD Settings");
    if (images.startsWith(QLatin1String("Unk"))) return QStringLiteral("Raster* Settings");
    return {};
}

QString AvailableArcadeStatus(const QString& dataPath, const QString& rom, const QString& images)
{
    // A settings file named after the ROM takes precedence over the display class, and the file is
    // looked for only when IsPathLikeName returns false for rom.
    if (!IsPathLikeName(rom) && FileExists(dataPath + QStringLiteral("/settings/") + rom + QStringLiteral(".cfg")))
        return QStringLiteral("Custom Settings");
    return DisplayClassStatus(images);
}

}  // namespace machines

// --- The panel on the main window ---

#include "core/program.h"
#include "machines/availability.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace machines {

namespace {

// A button and its link are always set together.
void setBoth(QPushButton* b, QLabel* l, bool enabled)
{
    b->setEnabled(enabled);
    l->setEnabled(enabled);
}

void SetStart(frmMain& f, bool on)
{
    f.cmdStart->setEnabled(on);
    f.lblBLinks[4]->setEnabled(on);
}

void SetLaunchBoxes(frmMain& f, bool on)
{
    for (QCheckBox* b : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback}) b->setEnabled(on);
    // Turning the boxes off also clears auto-run, so it is never left ticked while it cannot be
    // changed.
    if (!on) f.chkAutoRun->setChecked(false);
}

// A damaged database may hold megabytes in one field: the labels show what
// fits, never lay out the whole text.
void WriteLabels(frmMain& f, const PanelTexts& t, bool withTitle)
{
    // The title is written only when asked, so a caller can keep the current one. The two
    // one-letter fields skip ShownText.
    if (withTitle) f.lblPanel[1]->setText(platform::ShownText(t.title));
    f.lblPanel[2]->setText(platform::ShownText(t.rom));
    f.lblPanel[3]->setText(platform::ShownText(t.refresh));
    f.lblPanel[5]->setText(t.setType);
    f.lblPanel[4]->setText(t.orientation);
}
}  // namespace

void MachineLists::ShowPanelArcadeCommon(const platform::ListItem& row)
{
    frmMain& f = form();
    f.lblPanel[5]->setToolTip(QStringLiteral("Set Type: P = Parent   C = Clone"));
    WriteLabels(f, ArcadePanelTexts(row), true);
}

QString MachineLists::DisplayStatusOf(const QString& rom, const QString& images, const QString& current) const
{
    const QString s = AvailableArcadeStatus(prog_.g.strDataPath, rom, images);
    // An empty status keeps the label's current text; e.g. a display type of 'Mechanical' matches
    // no class, so whatever the label showed stays.
    return s.isEmpty() ? current : s;
}

void MachineLists::ShowPanelAll()
{
    frmMain& f = form();
    platform::ListItem row = f.lvAll->selectedItem();
    if (row.isNull()) return ShowNoMachine();
    // If the panel was showing no machine, this turns back on the commands that ClearMachinePanel
    // turned off.
    MachineShownAgain(false);
    ShowPanelArcadeCommon(row);
    // Availability is worked out from the ROM, SetType, ROMOf, ROMRequired, DeviceROMsRequired and
    // CHDRequired columns, checked against the program's globals.
    const bool available = IsAvailableOnSelect(
        row.subItem(arcade_col::ROM), row.subItem(arcade_col::SetType), row.subItem(arcade_col::ROMOf),
        row.subItem(arcade_col::ROMRequired), row.subItem(arcade_col::DeviceROMsRequired),
        row.subItem(arcade_col::CHDRequired), prog_.g);
    // Kept on the row: the start, the menus and the right-click menu decide from it.
    row.setAvailability(available ? platform::Availability::Available : platform::Availability::Unavailable);
    // An unavailable machine still shows its texts, but start and the launch boxes are turned off.
    // Verify and info keep the state MachineShownAgain left them in.
    if (!available) {
        f.lblPanel[6]->setText(QStringLiteral("Unavailable"));
        SetStart(f, false);
        SetLaunchBoxes(f, false);
        return;
    }
    f.lblPanel[6]->setText(DisplayStatusOf(row.subItem(arcade_col::ROM), row.subItem(arcade_col::Images),
                                           f.lblPanel[6]->text()));
    SetStart(f, true);
    SetLaunchBoxes(f, true);
}

void MachineLists::ShowPanelAvailable()
{
    frmMain& f = form();
    const platform::ListItem row = f.lvAvailable->selectedItem();
    if (row.isNull()) return ShowNoMachine();
    MachineShownAgain(false);
    // Unlike ShowPanelAll, there is no availability test here and no change to the start controls.
    ShowPanelArcadeCommon(row);
    f.lblPanel[6]->setText(DisplayStatusOf(row.subItem(arcade_col::ROM), row.subItem(arcade_col::Images),
                                           f.lblPanel[6]->text()));
}

void MachineLists::ShowPanelUnavailable()
{
    frmMain& f = form();
    const platform::ListItem row = f.lvUnavailable->selectedItem();
    if (row.isNull()) return ShowNoMachine();
    // Passing true brings back verify and info, while start stays off for this list.
    MachineShownAgain(true);
    ShowPanelArcadeCommon(row);
    f.lblPanel[6]->setText(QStringLiteral("Unavailable"));
}

void MachineLists::ShowPanelOtherCommon()
{
    frmMain& f = form();
    const platform::ListItem machine = f.lvMESSMachine->selectedItem();
    // ShowPanelOther and ShowPanelOtherUnavailable test the selection before calling this.
    if (machine.isNull()) throw std::runtime_error("Object variable or With block variable not set");
    const platform::ListItem software = f.lvMESSSoftware->selectedItem();
    PanelTexts t = OtherPanelTexts(machine);
    // With no software selected the title is not written, so lblPanel[1] keeps its text, such as
    // the no-software-lists notice set by ClearMachinePanel.
    if (!software.isNull()) t.title = PanelTitle(software.text());
    WriteLabels(f, t, !software.isNull());
}

void MachineLists::ShowPanelOther()
{
    frmMain& f = form();
    if (f.lvMESSMachine->selectedItem().isNull()) return ShowNoMachine();
    MachineShownAgain(false);
    LoadSnapshot();
    ShowPanelOtherCommon();
    const QString rom = f.lblPanel[2]->text();
    const bool custom =
        !IsPathLikeName(rom) && FileExists(prog_.g.strDataPath + QStringLiteral("/settings/") + rom + QStringLiteral(".cfg"));
    f.lblPanel[6]->setText(custom ? QStringLiteral("Custom Settings") : QStringLiteral("Other Settings"));
    LoadCabinetIcon();
}

void MachineLists::ShowPanelOtherUnavailable()
{
    frmMain& f = form();
    if (f.lvMESSMachine->selectedItem().isNull()) return ShowNoMachine();
    MachineShownAgain(false);
    LoadSnapshot();
    ShowPanelOtherCommon();
    LoadCabinetIcon();
    f.lblPanel[6]->setText(QStringLiteral("Unavailable"));
}

void MachineLists::SetStartControlsOther()
{
    frmMain& f = form();
    const platform::ListItem row = f.lvMESSMachine->selectedItem();
    // No machine: nothing to start, and the commands say so.
    if (row.isNull()) return;
    // Availability is kept on the row; a theme may have recoloured it.
    const bool on = row.availability() != platform::Availability::Unavailable;
    SetStart(f, on);
    f.chkMESSStringEdit->setEnabled(on);
}

void MachineLists::ClearMachinePanel()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    // Only labels 1 to 6 are cleared; lblPanel[0], the list total, keeps its text.
    for (int i = 1; i <= 6; ++i) f.lblPanel[i]->setText(QString());
    if (prog.g.blnMESSView) {
        // In the other-machines view the commands are left alone, except for a machine whose
        // SoftwareLists column reads 'N/A': its start controls follow the row's availability, and
        // the title explains why no software shows.
        if (f.lvMESSMachine->selectedItem().subItem(other_col::SoftwareLists) == QLatin1String("N/A")) {
            SetStartControlsOther();
            f.lblPanel[1]->setText(QStringLiteral(" *** This Machine Does Not Have Any Software Lists ***"));
        }
    } else {
        // In the arcade view, start, verify and info are turned off together with their links.
        setBoth(f.cmdStart, f.lblBLinks[4], false);
        setBoth(f.cmdVerify, f.lblBLinks[5], false);
        setBoth(f.cmdInfo, f.lblBLinks[6], false);
    }
    // The launch boxes are turned off in both views, and auto-run is cleared.
    f.chkAutoSave->setEnabled(false);
    f.chkAutoRun->setEnabled(false);
    f.chkAutoRun->setChecked(false);
    f.chkRecord->setEnabled(false);
    f.chkPlayback->setEnabled(false);
}

void MachineLists::EnableMachineActions()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    setBoth(f.cmdStart, f.lblBLinks[4], true);
    setBoth(f.cmdVerify, f.lblBLinks[5], true);
    setBoth(f.cmdInfo, f.lblBLinks[6], true);
    prog.shell().UpdateModeButtons();
}

void MachineLists::ShowNoMachine()
{
    frmMain& f = form();
    // The flag is set before clearing, so the next MachineShownAgain call knows to restore the
    // commands.
    noMachineShown_ = true;
    ClearMachinePanel();
    if (prog_.g.blnMESSView) {
        // The software shown was the machine's that is no longer selected;
        // choosing any machine, that one too, loads its list again.
        SoftwareLists& software = prog_.softwareLists();
        software.ClearSoftwareStuff();
        f.strLoadedSoftwareMachine.clear();
        software.MESSMachineSetIcon();
        return;
    }
    // In the arcade view the artwork is hidden and the snapshot is loaded again with no machine
    // selected.
    f.lblShots->hide();
    f.picIcon->hide();
    f.lblScroll->clear();
    f.lblArtwork->hide();
    LoadSnapshot();
}

void MachineLists::MachineShownAgain(bool unavailableView)
{
    // Acts only on the first selection after ShowNoMachine; later calls return at once.
    if (!noMachineShown_) return;
    noMachineShown_ = false;
    // The other-machines view takes no command away.
    if (prog_.g.blnMESSView) return;
    // A selection in an available list restores start, verify and info, while the unavailable list
    // gets verify and info only.
    if (!unavailableView) return EnableMachineActions();
    frmMain& f = form();
    for (QWidget* w : {static_cast<QWidget*>(f.cmdVerify), static_cast<QWidget*>(f.lblBLinks[5]),
                       static_cast<QWidget*>(f.cmdInfo), static_cast<QWidget*>(f.lblBLinks[6])})
        w->setEnabled(true);
}

void MachineLists::ResetPanelLabels()
{
    frmMain& f = form();
    // Every panel label takes lblToggle's text colour, which undoes any colour set on one of them.
    // lblPanel[3] gets no tooltip here.
    const QColor colour = f.lblToggle->palette().color(QPalette::WindowText);
    for (QLabel* l : f.lblPanel) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    f.lblPanel[0]->setToolTip(QStringLiteral("Total Number Of Games In This List"));
    f.lblPanel[1]->setToolTip(QStringLiteral("Title"));
    f.lblPanel[2]->setToolTip(QStringLiteral("ROM"));
    f.lblPanel[4]->setToolTip(QStringLiteral("Main Orientation: H = Horizontal   V = Vertical   U = Unknown"));
    f.lblPanel[5]->setToolTip(QStringLiteral("Set Type: P = Parent   C = Clone"));
    f.lblPanel[6]->setToolTip(QStringLiteral("Settings Used If ROM Available"));
}

}  // namespace machines
