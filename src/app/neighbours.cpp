// Wiring of what start-up calls in the other subsystems. Entries whose
// subsystem has not landed yet hold minimal stand-ins, each marked below; they
// are replaced by the subsystem's procedure when it lands.
#include "app/neighbours.h"

#include "app/link_style.h"
#include "app/page_switching.h"
#include "app/start_up.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "options/apply_options.h"
#include "options/frm_options.h"
#include "platform/system_colours.h"
#include "machines/database_builder.h"
#include "machines/machine_lists.h"
#include "settings/settings_model.h"
#include "shell/frm_main.h"
#include "shell/gui_font.h"
#include "shell/main_shell.h"
#include "shell/themes.h"

#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>

namespace app {

namespace {

}  // namespace

void WireNeighbours(Program& prog, Neighbours& n)
{
    Program* p = &prog;
    auto none = [] {};

    // --- Machine database (the splash window is its progress while it shows) ---
    n.InstallBundledSupportFiles = [p] { machines::InstallBundledSupportFiles(*p); };
    n.CreateListInfoXml = [p] { p->databases().CreateListInfoXml(); };
    n.BackupListInfoXml = [p] { p->databases().BackupListInfoXml(); };
    n.CreateSupportFiles = [p] { p->databases().CreateSupportFiles(); };
    n.AddCatverToArcadeInfo = [p] { p->databases().AddCatverToArcadeInfo(); };
    n.AddCatverToOtherInfo = [p] { p->databases().AddCatverToOtherInfo(); };
    n.KillSoftsOther = [p](const QString& machine) {
        const QString soft = p->g.strDataPath + QStringLiteral("/output/soft/");
        if (!machine.isEmpty()) {
            if (!IsPathLikeName(machine)) QFile::remove(soft + machine + QStringLiteral(".txt"));
            return;
        }
        const QDir dir(soft);
        for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) QFile::remove(dir.filePath(name));
    };
    // --- The machine lists ---
    n.LoadListsArcade = [p] { p->lists().LoadListsArcade(); };
    n.LoadListsOther = [p] { p->lists().LoadListsOther(); };
    n.FixAllHidden = [p] { p->lists().FixAllHidden(); };
    n.ViewAllArcade = [p] { p->lists().ViewAllArcade(); };
    n.ViewAvailableArcade = [p] { p->lists().ViewAvailableArcade(); };
    n.ViewUnavailableArcade = [p] { p->lists().ViewUnavailableArcade(); };
    n.ViewOther = [p] { p->lists().ViewOther(); };
    n.MESSMachineSetIcon = none;  // stand-in: the software lists mark the machine shown
    n.ShowPanelAll = [p] { p->lists().ShowPanelAll(); };
    n.ShowPanelAvailable = [p] { p->lists().ShowPanelAvailable(); };
    n.ShowPanelUnavailable = [p] { p->lists().ShowPanelUnavailable(); };
    n.ShowPanelOther = [p] { p->lists().ShowPanelOther(); };
    n.ShowPanelOtherUnavailable = [p] { p->lists().ShowPanelOtherUnavailable(); };
    n.LoadCabinetIcon = [p] { p->lists().LoadCabinetIcon(); };
    n.ResetPanelLabels = [p] { p->lists().ResetPanelLabels(); };
    n.FocusList = [p] { p->lists().FocusList(); };
    n.LoadSnapshot = [p] { p->lists().LoadSnapshot(); };
    n.SetStartControlsOther = [p] { p->lists().SetStartControlsOther(); };

    n.ItemCount = [](ListViewControl* lv) { return lv ? lv->count() : 0; };
    n.SelectedKey = [](ListViewControl* lv) { return lv ? lv->selectedItem().key() : QString(); };
    n.SelectKey = [](ListViewControl* lv, const QString& key) {
        if (!lv || lv->count() == 0) return;
        platform::ListItem pick = key.isEmpty() ? platform::ListItem() : lv->item(key);
        if (pick.isNull()) pick = lv->item(0);
        lv->setSelectedItem(pick);
        lv->ensureVisible(pick);
    };
    n.ClearList = [](ListViewControl* lv) {
        if (lv) lv->clear();
    };
    n.ColumnWidth = [p](ListViewControl* lv, int column) {
        p->lists().EnsureAttached();
        if (!lv || column < 1 || column > lv->columnCount()) return -1;
        return lv->listColumnWidth(column - 1);
    };
    n.SetColumnWidth = [p](ListViewControl* lv, int column, int width) {
        p->lists().EnsureAttached();
        if (lv && column >= 1 && column <= lv->columnCount()) lv->setListColumnWidth(column - 1, width);
    };
    n.SetSorted = [](ListViewControl* lv, bool on) {
        if (lv) lv->setSorted(on);
    };
    n.ApplyListAppearance = [p](ListViewControl* lv) {
        if (!lv) return;
        const Globals& g = p->g;
        if (g.blnUseStarfield) {
            lv->setBackgroundPicture(
                p->form().imgList[0].value(QStringLiteral("StarField"), options::StarfieldPicture()));
        } else {
            lv->setBackgroundPicture(QPixmap());
            lv->setBackColor(platform::ResolveColour(g.lngListBackColor));
        }
        lv->setGridLines(g.blnListGridlines);
    };
    n.SelectedOtherSubItem = [p](int subItem) { return p->form().lvMESSMachine->selectedItem().subItem(subItem); };

    // --- Launching: the launcher puts PlayArcade here when it attaches to the window ---
    n.PlayArcade = none;

    // --- Settings model and settings pages ---
    n.CreateMAMEIni = [p] { p->settings().CreateMAMEIni(); };
    // The core of mame.ini reads the launch boxes, the short name shown and the
    // software list of the main window (the one the shell is attached to).
    p->settings().coreIniInput = [p] {
        settings::CoreIniInput in;
        frmMain* f = p->shell().form() ? p->shell().form() : p->mainWindow;
        if (!f) return in;
        in.chkAutoSave = f->chkAutoSave->isChecked();
        in.chkPlayback = f->chkPlayback->isChecked();
        in.chkRecord = f->chkRecord->isChecked();
        in.ShortName = f->lblPanel[2]->text();
        in.SoftwareRows = f->lvMESSSoftware->count();
        const platform::ListItem selected = f->lvMESSSoftware->selectedItem();
        if (!selected.isNull()) in.SelectedSoftwareParts = selected.subItem(4);  // the parts column
        return in;
    };
    n.DefineCombos = none;   // stand-in: the settings page fills its value lists
    n.LoadBiosLists = none;  // stand-in

    // --- Options dialog ---
    n.frmOptionsShow = [p] {
        options::ShowOptionsDialog(*p, p->mainWindow, [p] {
            if (p->mainWindow) p->form().fraPleaseWait->lower();
        });
    };
    n.Options = [p] {
        options::OptionsCalls c;
        c.ShowOptions = [p] { ShowOptions(*p); };
        c.ApplyLinkStyle = [p] { ApplyLinkStyle(*p); };
        c.SetTheme = [p] { p->startUp().calls.SetTheme(); };
        c.SetGUIFont = [p] { p->startUp().calls.SetGUIFont(); };
        c.KillSoftsOther = [p](const QString& machine) { p->startUp().calls.KillSoftsOther(machine); };
        c.LoadSnapshot = [p] { p->startUp().calls.LoadSnapshot(); };
        c.SetReloadOther = [p](bool on) { p->lists().blnReloadOther = on; };
        c.RefreshListsArcade = [p] { p->lists().RefreshListsArcade(); };
        c.RefreshListsOther = [p] { p->lists().RefreshListsOther(); };
        options::Options(*p, c);
    };

    // --- Appearance ---
    n.SetGUIFont = [p] { shell::SetGUIFont(*p); };
    n.SetTheme = [p] { shell::SetTheme(*p); };
    // --- Menus: a window without the shell's menu control keeps the states here;
    // the shell replaces these entries when it attaches to the window ---
    for (Neighbours::Op* op : {&n.ClearMenuLinkHover, &n.ClearButtonLinkHover, &n.ClearGLSLLinkHover})
        *op = none;
    Neighbours* np = &n;
    n.SetMenuChecked = [np](const QString& item, bool on) { np->menuChecked[item] = on; };
    n.SetMenuEnabled = [np](const QString& item, bool on) { np->menuEnabled[item] = on; };
    n.SetMenuVisible = [np](const QString& item, bool on) { np->menuVisible[item] = on; };
    n.MenuEnabled = [np](const QString& item) { return np->menuEnabled.value(item, true); };
    n.MenuChecked = [np](const QString& item) { return np->menuChecked.value(item, false); };
}

}  // namespace app
