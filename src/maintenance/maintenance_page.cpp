// The maintenance page itself: building and connecting it, opening it over the
// lists, Select All and the reset of its unneeded-file section.
#include "maintenance/maintenance.h"

#include "core/error_message.h"
#include "core/program.h"
#include "machines/list_columns.h"
#include "maintenance/page_controls.h"
#include "platform/list_view.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "core/operations.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using core::Globals;
using core::Program;

namespace maintenance {

namespace {

// The links in the page's sections take their captions' width in the font the
// window wears now, keeping their centres over their buttons.
void FitSectionLinks(frmMain& f)
{
    // For example, a link at x 100 and 60 wide is centred at 130; at a new width of 80 it moves to
    // x 90.
    for (int i : {12, 13, 14, 15, 16, 26}) {
        QLabel* link = f.lblBLinks[i];
        const int width = link->sizeHint().width();
        // A link that already has its caption's width is left where it is.
        if (width == link->width()) continue;
        const int centre = link->x() + link->width() / 2;
        link->setGeometry(centre - width / 2, link->y(), width, link->height());
    }
}

}  // namespace

// Builds the page controls before connecting the handlers, which dereference them. Because
// controls_ is a QPointer, controls() returns null once the controls are destroyed.
void Maintenance::Attach(frmMain& f)
{
    controls_ = new PageControls(f);
    connectHandlers(f);
}

PageControls* Maintenance::controls() const { return controls_.data(); }

frmMain& Maintenance::form() { return prog_.form(); }

void Maintenance::connectHandlers(frmMain& f)
{
    PageControls& c = *controls_;
    // The buttons run their operations as their link twins do, through the
    // guard of the window's operations.
    auto run = [this](core::Op op, int number = -1) {
        // Each button asks the shell to run its operation. The number carries the Select All
        // index, 0 or 1, and is -1 for the other buttons.
        return [this, op, number] { prog_.shell().Run({op, QString(), number}); };
    };
    QObject::connect(f.cmdSelectAll[0], &QPushButton::clicked, &c, run(core::Op::SelectAll, 0));
    QObject::connect(f.cmdSelectAll[1], &QPushButton::clicked, &c, run(core::Op::SelectAll, 1));
    QObject::connect(f.cmdOutputDirectories, &QPushButton::clicked, &c, run(core::Op::CleanOutputDirectories));
    QObject::connect(f.cmdReports, &QPushButton::clicked, &c, run(core::Op::CleanReports));
    QObject::connect(f.cmdROMs, &QPushButton::clicked, &c, run(core::Op::UnneededFileSearch));
    QObject::connect(f.cmdRemove, &QPushButton::clicked, &c, run(core::Op::UnneededFileRemove));
    // The compression options and the All box call their handlers directly through core::Handler,
    // not through the shell's Run.
    for (int i = 0; i < 2; ++i)
        QObject::connect(c.optCompression[i], &QRadioButton::clicked, &c,
                         core::Handler(prog_, "optCompression_Click", [this, i] { optCompression_Click(i); }));
    // Every change of the All box, also one made by code.
    QObject::connect(c.chkAllOrphans, &QCheckBox::toggled, &c,
                     core::Handler(prog_, "chkAllOrphans_Click", [this] { chkAllOrphans_Click(); }));
}

// Disables the lists, shows the page as page 1 with the form buttons off, picks the machine for
// Current Game Files and clears every choice.
void Maintenance::OpenPage()
{
    Program& prog = prog_;
    frmMain& f = form();
    PageControls& c = *controls_;
    Globals& g = prog.g;

    f.fraList->setEnabled(false);
    f.fraMaintenance->setEnabled(true);
    prog.settingsPage().ResetScroll(1);
    g.intPageShown = 1;
    prog.shell().DisableFormButtons();
    prog.shell().PanelTextHide();

    // The machine that Current Game Files means.
    auto takeArcade = [&](platform::ListView& lv, bool writePanel) {
        // With no selected row, the record is cleared and Current Game Files is disabled. Only the
        // All list also writes the name and ROM into the panel.
        const platform::ListItem row = lv.selectedItem();
        if (row.isNull()) {
            g.recMachine.Machine.clear();
            g.recMachine.ROM.clear();
            c.optCurrent->setEnabled(false);
            return;
        }
        g.recMachine.Machine = row.text();
        g.recMachine.ROM = row.subItem(machines::arcade_col::ROM);
        c.optCurrent->setEnabled(true);
        if (writePanel) {
            f.lblPanel[1]->setText(platform::ShownText(QStringLiteral(" ") + g.recMachine.Machine));
            f.lblPanel[2]->setText(platform::ShownText(g.recMachine.ROM));
        }
    };
    const QString& view = g.strListView;
    if (view == QLatin1String("All Arcade Machines")) {
        takeArcade(*f.lvAll, true);
    } else if (view == QLatin1String("Available Arcade Machines")) {
        takeArcade(*f.lvAvailable, false);
    } else if (view == QLatin1String("Unavailable Arcade Machines")) {
        takeArcade(*f.lvUnavailable, false);
    } else {
        // The other-machines view. Availability is kept on the row; the red of
        // an unavailable machine is drawn from it.
        const platform::ListItem row = f.lvMESSMachine->selectedItem();
        // The record is not touched in this view: currentName reads the loaded software machine
        // here instead.
        c.optCurrent->setEnabled(!row.isNull() && row.availability() != platform::Availability::Unavailable);
    }

    // Panel labels 1 and 2 take the toggle label's text colour, replacing whatever colour they
    // had.
    const QColor visible = f.lblToggle->palette().color(QPalette::WindowText);
    for (int i : {1, 2}) {
        QPalette p = f.lblPanel[i]->palette();
        p.setColor(QPalette::WindowText, visible);
        f.lblPanel[i]->setPalette(p);
    }

    for (QCheckBox* box : c.chkOutputDirectories) box->setChecked(false);
    for (QCheckBox* box : c.reportBoxes()) box->setChecked(false);
    for (QRadioButton* kind : c.optCompression) ClearOption(kind);
    ResetOrphanSearch();

    FitSectionLinks(f);
    f.fraMaintenance->raise();
    if (!g.blnUseLinks) f.cmdGameList2->setFocus();
}

void Maintenance::SelectAll(int index)
{
    frmMain& f = form();
    PageControls& c = *controls_;
    const bool links = prog_.g.blnUseLinks;
    // The buttons send 0 and 1; 12 and 14 are the indices of the section links in lblBLinks. Any
    // other index does nothing.
    if (index == 0 || index == 12) {
        for (QCheckBox* box : c.chkOutputDirectories) box->setChecked(true);
        if (!links) f.cmdOutputDirectories->setFocus();
    } else if (index == 1 || index == 14) {
        for (QCheckBox* box : c.reportBoxes()) box->setChecked(true);
        if (!links) f.cmdReports->setFocus();
    }
}

void Maintenance::ResetOrphanSearch()
{
    frmMain& f = form();
    PageControls& c = *controls_;
    // Unticking first triggers chkAllOrphans_Click through the toggled connection while the list
    // still holds its entries.
    c.chkAllOrphans->setChecked(false);
    c.chkAllOrphans->setEnabled(false);
    c.lstOrphan->clear();
    c.lstOrphan->hide();
    f.cmdRemove->setEnabled(false);
    f.lblBLinks[26]->setEnabled(false);
}

QString Maintenance::currentName() const
{
    // In the other-machines view this is the machine whose software is loaded; otherwise it is the
    // ROM recorded when the page opened.
    return prog_.g.blnMESSView ? prog_.form().strLoadedSoftwareMachine : prog_.g.recMachine.ROM;
}

void Maintenance::focusReturn()
{
    // In links mode the focus is not moved.
    if (!prog_.g.blnUseLinks) form().cmdGameList2->setFocus();
}

}  // namespace maintenance
