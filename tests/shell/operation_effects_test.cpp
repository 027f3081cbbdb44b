// Every operation of the menus, links, buttons and keys, run as the user runs
// it on a real main window, does what its own procedure does: a table of
// operation -> what the user then meets (a page, a message, a MAME run, a
// file, a dialog) or, where that is a neighbour's work, the call it makes.
#include "core/operations.h"

#include "app/start_up.h"
#include "core/program.h"
#include "launch/viewers.h"
#include "settings/settings_table.h"
#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "maintenance/maintenance.h"
#include "maintenance/page_controls.h"
#include "settings/settings_model.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include "fake_services.h"
#include "stand_ins.h"
#include "test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using core::Folder;
using core::Globals;
using core::Op;
using core::OpCall;
using core::Program;

namespace {

// Neighbours that note what reached them and then do what the program does.
class NotingSettings : public settings_page::SettingsPage {
public:
    using SettingsPage::SettingsPage;
    // Notes the four group flags as digits in the order HLSL, YIQ, vector post, bloom post, each 1
    // when set. A call through the YIQ Defaults link therefore reads "SetDefaults 0100". It then
    // runs the page's own SetDefaults, which the custom-page case needs in order to see gamma go
    // to 1.00.
    void SetDefaults() override
    {
        // The flags are read at call time through the pointer the window sets, so globals must be
        // set before the page is asked for its defaults.
        const Globals& g = *globals;
        *log << QStringLiteral("SetDefaults %1%2%3%4")
                    .arg(g.blnHLSLDefaults)
                    .arg(g.blnYIQDefaults)
                    .arg(g.blnVectorPostDefaults)
                    .arg(g.blnBloomPostDefaults);
        // Handing on to the real page keeps the program's behaviour; the note above is the only
        // addition.
        SettingsPage::SetDefaults();
    }
    // Both point into OpsWindow's own log and globals. They are set right after installing and
    // stay null otherwise.
    QStringList* log = nullptr;
    const Globals* globals = nullptr;
};

class NotingSoftware : public machines::SoftwareLists {
public:
    using SoftwareLists::SoftwareLists;
    // Notes the machine named in the operation's text, then lets the real software lists do their
    // work.
    void KillSoftsOther(const QString& machine) override
    {
        *log << "KillSoftsOther(" + machine + ")";
        SoftwareLists::KillSoftsOther(machine);
    }
    QStringList* log = nullptr;
};

// Notes each of the three list jobs by name before handing it on, so a case can tell which one the
// operation chose.
class NotingLists : public machines::MachineLists {
public:
    using MachineLists::MachineLists;
    void RefreshListsArcade() override
    {
        *log << "RefreshListsArcade";
        MachineLists::RefreshListsArcade();
    }
    void RefreshListsOther() override
    {
        *log << "RefreshListsOther";
        MachineLists::RefreshListsOther();
    }
    void FixAllHidden() override
    {
        *log << "FixAllHidden";
        MachineLists::FixAllHidden();
    }
    QStringList* log = nullptr;
};

// A main window over the test databases: the arcade machine pacman (its archive
// present) selected, the other machine "free" (no software lists) in its list.
struct OpsWindow {
    // Members are built in the order declared: the fakes, then the services made from them, then
    // the program over those services, so each may use the one above it.
    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    Program prog{services};
    // Every folder below lives inside this temporary folder and goes away with the window. The
    // path strings can read its path because they are declared after it.
    QTemporaryDir dir;
    QString data = dir.path() + "/Data", app = dir.path() + "/App", mame = dir.path() + "/MAME",
            roms = dir.path() + "/roms", otherRoms = dir.path() + "/other roms";
    QStringList log;
    std::unique_ptr<frmMain> frm;

    OpsWindow()
    {
        testenv::ensureApp();
        // Creates the folders the program writes to, plus pick, the folder that the HLSL and BGFX
        // path cases hand back from the folder prompt.
        for (const QString& d : {data + "/settings", data + "/output/soft", data + "/temp", app, mame, roms, otherRoms,
                                 dir.path() + "/pick"})
            QDir().mkpath(d);
        Globals& g = prog.g;
        g.strDataPath = data;
        g.strAppPath = app;
        g.strOptionsIni = data + "/options.ini";
        g.strINIPath = data + "/temp";
        g.strPath[Folder::MAME] = mame;
        g.strExecutable = "mame";
        // Puts a MAME executable in the MAME folder and gives its owner read, write and run
        // rights; the runs themselves reach the fake runner set below.
        QFile::copy(testenv::fixture("fake-mame/mame"), mame + "/mame");
        QFile(mame + "/mame").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        g.strPath[Folder::ArcadeROM] = roms;
        // The arcade ROM folder is also the one searched ROM path, so the unneeded-file search
        // walks it and finds unknown.zip.
        g.arrArcadeROMPaths = {roms};
        g.strPath[Folder::MESSROM] = otherRoms;
        g.arrMESSROMPaths = {otherRoms};
        g.strOS = "Windows_NT";
        g.blnNoScroll = true;

        // The noting neighbours take the place of the program's own before the main window is
        // built, and each is pointed at this log.
        auto& settings = standin::Install<NotingSettings>(prog);
        settings.log = &log;
        settings.globals = &prog.g;
        standin::Install<NotingSoftware>(prog).log = &log;
        standin::Install<NotingLists>(prog).log = &log;
        standin::Install<standin::OptionsDialog>(prog).dialog = [this] {
            log << "frmOptionsShow";
            prog.g.blnCancel = true;
        };
        frm = std::make_unique<frmMain>(prog);
        // The program reaches the window through this pointer, which the destructor clears before
        // the window goes.
        prog.mainWindow = frm.get();
        // The close question is noted and answered false, so the Exit case sees it asked while the
        // window stays for the rest of the case.
        frm->onQueryUnload = [this] {
            log << "close asked";
            return false;
        };
        // Fills the settings page's combo boxes, which the settings cases read, for example Raster
        // as the arcade page's class.
        prog.settingsPage().DefineCombos();

        // pacman's archive makes it an available machine. unknown.zip matches no machine and is
        // the one file the unneeded-file search lists.
        testenv::writeAll(roms + "/pacman.zip", "PK");
        testenv::writeAll(roms + "/unknown.zip", "PK");
        testenv::writeAll(data + "/output/arcadeinfo.txt", testenv::readAll(testenv::fixture("lists/arcadeinfo.txt")));
        testenv::writeAll(data + "/output/otherinfo.txt", testenv::readAll(testenv::fixture("lists/otherinfo.txt")));
        // The list view is chosen before the lists load.
        g.strListView = "All Arcade Machines";
        for (ListViewControl* lv : {frm->lvAll, frm->lvAvailable, frm->lvUnavailable, frm->lvMESSMachine,
                                    frm->lvMESSSoftware})
            lv->setSorted(true);
        // Loads both machine lists from the info files written above, so the items keyed k.pacman
        // and k.free exist to be selected.
        prog.lists().LoadListsArcade();
        prog.lists().LoadListsOther();
        // Selects pacman in both arcade lists that hold it and free in the other machines' list.
        // The play, audit, favourite and delete cases act on these.
        for (ListViewControl* lv : {frm->lvAll, frm->lvAvailable}) lv->setSelectedItem(lv->item("k.pacman"));
        frm->lvMESSMachine->setSelectedItem(frm->lvMESSMachine->item("k.free"));
        // The status panel names pacman as well.
        frm->lblPanel[2]->setText("pacman");

        // MAME writes an empty output; the slot list names the machine.
        fakes.runner.handler = [](const platform::ProcessRequest& r) {
            // A -listslots run gets "slots of " plus its first argument, the machine, so the
            // ListSlots case reads "slots of free". Every other run that has a stdout file gets an
            // empty one.
            const bool slotList = r.arguments.contains("-listslots");
            if (!r.stdoutFile.isEmpty())
                testenv::writeAll(r.stdoutFile, slotList ? "slots of " + r.arguments[0].toUtf8() : QByteArray());
            return platform::ProcessResult{true, false, 0, {}};
        };
        // Clears what building the window logged, said or ran, so only what a case itself does is
        // counted.
        log.clear();
        fakes.prompter.messages.clear();
        fakes.runner.requests.clear();
    }
    ~OpsWindow()
    {
        // The program's pointer is cleared before the window is destroyed, so it never points at a
        // deleted window.
        prog.mainWindow = nullptr;
        frm.reset();
    }

    Globals& g() { return prog.g; }
    frmMain& f() { return *frm; }
    // "<title>: <text>" of every message shown, " | " between them.
    std::string said() const
    {
        QStringList out;
        // Gives, for example, "Rebuild Settings: There are no setting files."; an empty string
        // means no message was shown.
        for (const platform::Message& m : fakes.prompter.messages) out << m.title + ": " + m.text;
        return out.join(" | ").toStdString();
    }
    // The arguments of every MAME run after the ini folder, " | " between the
    // runs; MAME's report of its own configuration, read once for mame.ini, aside.
    std::string runs() const
    {
        QStringList out;
        for (const platform::ProcessRequest& r : fakes.runner.requests) {
            QStringList a = r.arguments;
            // Drops a leading -inipath and its folder, so "-inipath <temp> pacman -verifyroms"
            // becomes "pacman -verifyroms".
            if (a.size() >= 2 && a[0] == "-inipath") a = a.mid(2);
            // A run whose only remaining argument is -showconfig is left out.
            if (a != QStringList{"-showconfig"}) out << a.join(' ');
        }
        return out.join(" | ").toStdString();
    }
    std::string calls() const { return log.join(" | ").toStdString(); }
    std::string opened() const { return fakes.desktop.opened.join(" | ").toStdString(); }
    // The title of the page in view, such as Information or MAME.Ini; it is empty once the list is
    // back.
    QString pageTitle() const { return frm->fraVerify->title(); }
    // The caption of the settings page, such as Other Settings; it is empty when the page is
    // closed.
    QString settingsCaption() const { return frm->fraDefaults->title(); }
    // The settings page's controls, which exist here because a main window was built.
    settings_page::PageControls& page() { return *prog.settingsPage().controls(); }
    maintenance::PageControls& upkeep() { return *prog.maintenance().controls(); }
    QString file(const QString& relative) const { return data + "/" + relative; }
    // A file of the data folder; nothing when it is not there.
    QByteArray read(const QString& relative) const
    {
        return QFile::exists(file(relative)) ? testenv::readAll(file(relative)) : QByteArray();
    }
    // The other-machines view, with the software list of "free" loaded.
    void otherView()
    {
        // A failed ASSERT in this helper returns from the helper only; the case still goes on to
        // run its operation.
        prog.lists().ViewOther();
        ASSERT_EQ(frm->strLoadedSoftwareMachine, "free");
    }
    // The other machines' page, its gamma changed by the user.
    void settingsPageOpen()
    {
        prog.settingsPage().SettingsOther();
        ASSERT_EQ(settingsCaption(), "Other Settings");
        // The unsaved gamma edit tells OK from Cancel, since only OK writes Gamma=1.20 to
        // other.cfg.
        gammaControl().setText("1.20");
    }
    // pacman's own page over its raster class file.
    void customPage()
    {
        // raster.cfg holds 0.90 and pacman.cfg holds 1.30. The page opens on pacman's 1.30,
        // Restore brings back the class's 0.90, and SetDefaults brings MAME's 1.00.
        testenv::writeAll(file("settings/raster.cfg"), "[Core Screen Options]\r\nGamma=0.90\r\n");
        testenv::writeAll(file("settings/pacman.cfg"), "[Core Screen Options]\r\nGamma=1.30\r\n");
        prog.settingsPage().CustomSettings();
        ASSERT_EQ(settingsCaption(), "Custom Settings");
        ASSERT_EQ(gamma(), "1.30");
    }
    settings_page::SettingControl& gammaControl()
    {
        // Walks the settings in load order for the one whose control is cboGamma and returns that
        // control on the page. Finding none throws logic_error.
        for (const settings::Setting* s : settings::SettingsLoadOrder())
            if (QLatin1String(s->Control) == QLatin1String("cboGamma")) return page().control(*s);
        throw std::logic_error("no gamma on the page");
    }
    QString gamma() { return gammaControl().text(); }
    void maintenancePage()
    {
        // Opens maintenance and checks that its frame became enabled.
        prog.maintenance().OpenPage();
        ASSERT_TRUE(frm->fraMaintenance->isEnabled());
    }
    void clearRecords()
    {
        log.clear();
        fakes.prompter.messages.clear();
        fakes.runner.requests.clear();
        fakes.network.urls.clear();
        fakes.desktop.opened.clear();
    }
};

// One row of the table: the operation with its text and number, what the user did first, and the
// checks afterwards.
struct OpCase {
    OpCall call;
    std::function<void(OpsWindow&)> prepare;  // what the user did before
    std::function<void(OpsWindow&)> expect;   // what the user then meets
};

// Starts with \r, the line break the program's messages use; Document puts a "." before it.
const QString kComesWithMame = "\rThis file comes with MAME and should be in a sub-folder in the docs directory.";

// An operation with empty text and number -1 unless these are given.
OpCall call(Op op, const QString& text = QString(), int number = -1) { return {op, text, number}; }
void nothing(OpsWindow&) {}
// The settings page open, as for its Defaults buttons.
void onThePage(OpsWindow& e) { e.prog.settingsPage().SettingsOther(); }

// A document the program shows: missing here, so its message names it.
OpCase Document(Op op, const char* title, const char* missing, bool mame = true)
{
    // MAMEBGFX gives "MAME BGFX: Cannot find bgfx.rst." followed by kComesWithMame. With mame
    // false, GallivexHelp gives "Gallivex Info: Cannot find gallivex.txt!".
    return {call(op), nothing, [=](OpsWindow& e) {
                EXPECT_EQ(e.said(), (QString(title) + ": Cannot find " + missing +
                                     (mame ? "." + kComesWithMame : QString("!"))).toStdString());
            }};
}

// One message, under its title (most often: a report not made yet).
OpCase Says(OpCall c, const char* title, const char* text, std::function<void(OpsWindow&)> prepare = nothing)
{
    // All messages are compared as one joined string, so a second message fails the case.
    return {c, prepare, [=](OpsWindow& e) { EXPECT_EQ(e.said(), std::string(title) + ": " + text); }};
}

OpCase Recorded(OpCall c, const char* calls, std::function<void(OpsWindow&)> prepare = nothing)
{
    // Used for operations whose work belongs to a noting neighbour. The log must match exactly,
    // with no message shown and no MAME run.
    return {c, prepare, [=](OpsWindow& e) {
                EXPECT_EQ(e.calls(), calls);
                EXPECT_EQ(e.said(), "");
                EXPECT_EQ(e.runs(), "");
            }};
}

OpCase ArcadeView(Op op, const char* view)
{
    // Starts from the other view so the switch can be seen: blnMESSView returns to false and the
    // named arcade view is chosen.
    return {call(op), [](OpsWindow& e) { e.otherView(); }, [=](OpsWindow& e) {
                EXPECT_FALSE(e.g().blnMESSView);
                EXPECT_EQ(e.g().strListView, view);
            }};
}

OpCase SettingsPageOpens(Op op, const char* caption, std::function<void(OpsWindow&)> prepare = nothing)
{
    // The page counts as opened when its caption is set, intPageShown is 1 and its Defaults frame
    // is enabled.
    return {call(op), prepare, [=](OpsWindow& e) {
                EXPECT_EQ(e.settingsCaption(), caption);
                EXPECT_EQ(e.g().intPageShown, 1);
                EXPECT_TRUE(e.f().fraDefaults->isEnabled());
            }};
}

// A dialog of the program's own: noted by its name and closed at once.
OpCase DialogShown(Op op, const char* name)
{
    // The timer in the test body logs "dialog " plus the modal dialog's object name, then rejects
    // the dialog.
    return {call(op), nothing, [=](OpsWindow& e) { EXPECT_EQ(e.calls(), std::string("dialog ") + name); }};
}

std::vector<OpCase> Cases()
{
    // Rows follow the menus. Each operation needs at least one row, which the test checks before
    // running them.
    return {
        // Nothing at all: the open page keeps its edit, nothing is asked, run or written.
        {call(Op::None),
         [](OpsWindow& e) {
             // The other view is open, and the page holds an unsaved gamma edit, so any change the
             // empty operation made would show.
             e.otherView();
             e.settingsPageOpen();
         },
         [](OpsWindow& e) {
             // Nothing is logged, shown or run. The page keeps its caption and edit, no other page
             // opens, and no folder, URL, prompt or file is touched.
             EXPECT_EQ(e.calls(), "");
             EXPECT_EQ(e.said(), "");
             EXPECT_EQ(e.runs(), "");
             EXPECT_EQ(e.settingsCaption(), "Other Settings");
             EXPECT_EQ(e.gamma(), "1.20");
             EXPECT_FALSE(e.f().cboSettings->isVisibleTo(e.frm.get()));
             EXPECT_FALSE(e.f().fraList->isEnabled());
             EXPECT_EQ(e.pageTitle(), "");
             EXPECT_FALSE(e.f().fraMaintenance->isEnabled());
             EXPECT_TRUE(e.g().blnMESSView);
             EXPECT_FALSE(e.g().blnSnapshots);
             EXPECT_EQ(e.opened(), "");
             EXPECT_TRUE(e.fakes.network.urls.empty());
             EXPECT_TRUE(e.fakes.prompter.fileAsks.empty());
             EXPECT_TRUE(e.fakes.prompter.folderAsks.empty());
             // An empty settings folder means the gamma edit was not saved.
             EXPECT_EQ(QDir(e.file("settings")).entryList(QDir::Files).join(" ").toStdString(), "");
             // The maintenance boxes stay clear and the orphan list stays empty, though their
             // controls are read without that page being opened.
             for (QCheckBox* b : e.upkeep().chkOutputDirectories) EXPECT_FALSE(b->isChecked());
             EXPECT_EQ(e.upkeep().lstOrphan->count(), 0);
             EXPECT_FALSE(QFile::exists(e.file("output/otherfavs.txt")));
         }},
        // Main menu, list page
        {call(Op::PlayArcade), nothing, [](OpsWindow& e) { EXPECT_EQ(e.runs(), "pacman"); }},
        {call(Op::PlayOther), [](OpsWindow& e) { e.otherView(); },
         [](OpsWindow& e) { EXPECT_EQ(e.runs(), "free"); }},
        {call(Op::AuditArcade), nothing, [](OpsWindow& e) {
             // The arcade audit runs MAME four times on pacman, in this order: verify ROMs, list
             // ROMs, verify samples, list samples.
             EXPECT_EQ(e.runs(), "pacman -verifyroms | pacman -listroms | pacman -verifysamples | pacman -listsamples");
         }},
        {call(Op::AuditOther), [](OpsWindow& e) { e.otherView(); },
         [](OpsWindow& e) { EXPECT_EQ(e.runs(), "free -verifyroms"); }},
        {call(Op::Info), nothing, [](OpsWindow& e) {
             EXPECT_EQ(e.pageTitle(), "Information");
             // isVisibleTo is measured against the window, so it holds even though the test never
             // shows the window.
             EXPECT_TRUE(e.f().lstInfo->isVisibleTo(e.frm.get()));
         }},
        {call(Op::Export), nothing, [](OpsWindow& e) {
             // Export writes the current view to the output folder under the view's name.
             EXPECT_TRUE(e.read("output/All Arcade Machines.txt").contains("pacman"));
         }},
        Recorded(call(Op::Exit), "close asked"),
        // View
        ArcadeView(Op::ViewAllArcade, "All Arcade Machines"),
        ArcadeView(Op::ViewAvailableArcade, "Available Arcade Machines"),
        ArcadeView(Op::ViewUnavailableArcade, "Unavailable Arcade Machines"),
        Says(call(Op::ViewFavoritesArcade), "Favorite Arcade Machines",
                "You do not have an Favorite Arcade Machines list.  "),
        {call(Op::ViewOther), nothing, [](OpsWindow& e) {
             // From the arcade view, the other view opens and loads free's software list.
             EXPECT_TRUE(e.g().blnMESSView);
             EXPECT_EQ(e.f().strLoadedSoftwareMachine, "free");
         }},
        Says(call(Op::ViewFavoritesOther), "Favorite Other Machines",
                "You do not have a Favorite Other Machines list.  "),
        Recorded(call(Op::RefreshListsArcade), "RefreshListsArcade"),
        Recorded(call(Op::RefreshListsOther), "RefreshListsOther"),
        {call(Op::ViewShots), [](OpsWindow& e) { e.g().blnSnapshots = false; },
         [](OpsWindow& e) { EXPECT_TRUE(e.g().blnSnapshots); }},
        // Tools
        {call(Op::SettingsArcade), nothing, [](OpsWindow& e) {
             // The arcade settings open on the Raster class, with the class chooser shown.
             EXPECT_EQ(e.settingsCaption(), "Raster Settings");
             EXPECT_TRUE(e.f().cboSettings->isVisibleTo(e.frm.get()));
             EXPECT_EQ(e.f().cboSettings->currentText(), "Raster");
         }},
        SettingsPageOpens(Op::SettingsOther, "Other Settings"),
        SettingsPageOpens(Op::LCDSettings, "LCD Settings"),
        SettingsPageOpens(Op::CustomSettings, "Custom Settings"),
        Says(call(Op::RebuildSettings), "Rebuild Settings", "There are no setting files."),
        {call(Op::Maintenance), nothing, [](OpsWindow& e) {
             // Maintenance takes the place of the list page and counts as a shown page.
             EXPECT_TRUE(e.f().fraMaintenance->isEnabled());
             EXPECT_FALSE(e.f().fraList->isEnabled());
             EXPECT_EQ(e.g().intPageShown, 1);
         }},
        Recorded(call(Op::Options), "frmOptionsShow"),
        Recorded(call(Op::FixAllHidden), "FixAllHidden"),
        {call(Op::OpenAppFolder), nothing,
         [](OpsWindow& e) { EXPECT_EQ(e.opened(), (e.app + "/").toStdString()); }},
        {call(Op::OpenDataFolder), nothing,
         [](OpsWindow& e) { EXPECT_EQ(e.opened(), (e.data + "/").toStdString()); }},
        // Reports
        {call(Op::VerifyROMs), nothing, [](OpsWindow& e) { EXPECT_EQ(e.runs(), "* -verifyroms"); }},
        Says(call(Op::LastROM), "Last ROMs Report",
                "Cannot find ROMs report.  You can create one from the Reports pull-down menu above."),
        {call(Op::VerifySoftware), nothing, [](OpsWindow& e) { EXPECT_EQ(e.runs(), "-verifysoftware"); }},
        {call(Op::VerifySoftware, "free"), [](OpsWindow& e) { e.otherView(); },
         [](OpsWindow& e) { EXPECT_EQ(e.runs(), "free -verifysoftware"); }},
        Says(call(Op::LastSoftware), "Last All Software Report",
                "Cannot find Software report.  You can create one from the Reports pull-down menu above."),
        Says(call(Op::LastSoftware, "free"), "Last Machine's Software Report",
                "Cannot find Software report.  You can create one from the Reports pull-down menu above."),
        {call(Op::VerifySamples), nothing, [](OpsWindow& e) { EXPECT_EQ(e.runs(), "* -verifysamples"); }},
        Says(call(Op::LastSample), "Last Samples Report",
                "Cannot find Samples report.  You can create one from the Reports pull-down menu above."),
        Says(call(Op::CompareCRCInfos), "What ROMs Changed", "Cannot find crcinfo.txt."),
        Says(call(Op::WhatROMsChangedReport), "Last What ROMs Changed Report",
                "Cannot find What ROMs Changed report.  You can create one from the Reports pull-down menu above."),
        Says(call(Op::RebuildReport), "Rebuild Settings Report",
                "Cannot find Rebuild Settings report.  You can run Rebuild Settings from the Tools pull-down menu "
                "above and if errors are found it will create one for you."),
        Says(call(Op::FavoriteChangesArcade), "Favorite Arcade Machine Changes", "This report does not exist."),
        Says(call(Op::FavoriteChangesOther), "Favorite Other Machine Changes", "This report does not exist."),
        {call(Op::Find), nothing, [](OpsWindow& e) {
             // Find opens the MAME.Ini page; apart from the -showconfig run that runs() leaves
             // aside, MAME is not run.
             EXPECT_EQ(e.pageTitle(), "MAME.Ini");
             EXPECT_EQ(e.runs(), "");
         }},
        // Help
        Document(Op::GallivexHelp, "Gallivex Info", "gallivex.txt", false),
        Document(Op::MAMECommandLines, "MAME Command-Line Options", "commandline-all.rst"),
        Document(Op::MAMEDefaultKeys, "MAME Default Keys", "defaultkeys.rst"),
        Document(Op::MAMEBGFX, "MAME BGFX", "bgfx.rst"),
        Document(Op::MAMEHLSL, "MAME HLSL", "hlsl.rst"),
        Document(Op::MAMEGLSL, "MAME GLSL", "glsl.rst"),
        {call(Op::News), nothing, [](OpsWindow& e) {
             // Exactly one URL is fetched, and it is the news file.
             ASSERT_EQ(e.fakes.network.urls.size(), 1u);
             EXPECT_TRUE(e.fakes.network.urls[0].endsWith("/news.txt"));
         }},
        {call(Op::Updates), nothing, [](OpsWindow& e) {
             // Exactly one URL is fetched, and it is the index page.
             ASSERT_EQ(e.fakes.network.urls.size(), 1u);
             EXPECT_TRUE(e.fakes.network.urls[0].endsWith("/index.html"));
         }},
        DialogShown(Op::About, "frmAbout"),
        // Right-click menu
        {call(Op::AddFavoriteArcade), nothing, [](OpsWindow& e) {
             // The selected pacman is added as a quoted row, with its name and then its
             // description first.
             EXPECT_TRUE(e.read("output/arcadefavs.txt").startsWith("\"pacman\",\"Pac-Man (Midway)\","));
         }},
        {call(Op::AddFavoriteOther), [](OpsWindow& e) { e.otherView(); }, [](OpsWindow& e) {
             // The selected free is added the same way to the other machines' favourites.
             EXPECT_TRUE(e.read("output/otherfavs.txt").startsWith("\"free\",\"Free Machine\","));
         }},
        {call(Op::RemoveFavoriteArcade),
         [](OpsWindow& e) {
             // Two favourites with pacman first; removing the selected pacman must leave galaga's
             // row exactly as it was, line break included.
             testenv::writeAll(e.file("output/arcadefavs.txt"), "\"pacman\",\"x\"\r\n\"galaga\",\"y\"\r\n");
         },
         [](OpsWindow& e) { EXPECT_EQ(e.read("output/arcadefavs.txt"), "\"galaga\",\"y\"\r\n"); }},
        {call(Op::RemoveFavoriteOther),
         [](OpsWindow& e) {
             e.otherView();
             testenv::writeAll(e.file("output/otherfavs.txt"), "\"free\",\"x\"\r\n\"a2600\",\"y\"\r\n");
         },
         [](OpsWindow& e) { EXPECT_EQ(e.read("output/otherfavs.txt"), "\"a2600\",\"y\"\r\n"); }},
        {call(Op::KillSoftsOther, "free"), [](OpsWindow& e) { e.otherView(); },
         [](OpsWindow& e) { EXPECT_EQ(e.calls(), "KillSoftsOther(free)"); }},
        {call(Op::DeleteROM), nothing, [](OpsWindow& e) {
             // Only the start is checked: rfind at position 0 tells that the messages begin with
             // this question.
             EXPECT_EQ(e.said().rfind("Confirm Delete: Are you sure you want to move the ROM pacman to the trash?", 0),
                       0u);
         }},
        {call(Op::DeleteSamples), nothing, [](OpsWindow& e) {
             // The samples question is the only message, with its caution after a \r.
             EXPECT_EQ(e.said(), "Confirm Delete: Are you sure you want to move the sample pacman to the trash?\rUse "
                                "caution as a clone game might be using it.");
         }},
        // Pages
        {call(Op::OK), [](OpsWindow& e) { e.settingsPageOpen(); }, [](OpsWindow& e) {
             // OK saves the edit to other.cfg and closes the page, which leaves the caption empty.
             EXPECT_EQ(e.settingsCaption(), "");
             EXPECT_TRUE(e.read("settings/other.cfg").contains("Gamma=1.20\r\n"));
         }},
        // A machine's own page restores its class file.
        {call(Op::Restore), [](OpsWindow& e) { e.customPage(); }, [](OpsWindow& e) {
             // Restore keeps the custom page open with the class's gamma, and opens no other page
             // and shows no message.
             EXPECT_EQ(e.settingsCaption(), "Custom Settings");
             EXPECT_EQ(e.gamma(), "0.90");
             EXPECT_EQ(e.pageTitle(), "");
             EXPECT_EQ(e.said(), "");
         }},
        {call(Op::Cancel), [](OpsWindow& e) { e.settingsPageOpen(); }, [](OpsWindow& e) {
             // Cancel closes the page without writing other.cfg.
             EXPECT_EQ(e.settingsCaption(), "");
             EXPECT_FALSE(QFile::exists(e.file("settings/other.cfg")));
         }},
        {call(Op::ReturnList1), [](OpsWindow& e) { e.prog.viewers().Info(); }, [](OpsWindow& e) {
             // Leaving the info page clears its title, disables its frame and sets intPageShown
             // back to 0.
             EXPECT_EQ(e.pageTitle(), "");
             EXPECT_FALSE(e.f().fraVerify->isEnabled());
             EXPECT_EQ(e.g().intPageShown, 0);
         }},
        {call(Op::ReturnList2), [](OpsWindow& e) { e.maintenancePage(); }, [](OpsWindow& e) {
             // Leaving maintenance disables its frame and sets intPageShown back to 0.
             EXPECT_FALSE(e.f().fraMaintenance->isEnabled());
             EXPECT_EQ(e.g().intPageShown, 0);
         }},
        {call(Op::SelectAll, {}, 0), [](OpsWindow& e) { e.maintenancePage(); }, [](OpsWindow& e) {
             // Number 0 ticks every output-folder box and leaves every report box clear.
             for (QCheckBox* b : e.upkeep().chkOutputDirectories) EXPECT_TRUE(b->isChecked());
             for (QCheckBox* b : e.upkeep().reportBoxes()) EXPECT_FALSE(b->isChecked());
         }},
        {call(Op::SelectAll, {}, 1), [](OpsWindow& e) { e.maintenancePage(); }, [](OpsWindow& e) {
             // Number 1 ticks every report box and leaves every output-folder box clear.
             for (QCheckBox* b : e.upkeep().chkOutputDirectories) EXPECT_FALSE(b->isChecked());
             for (QCheckBox* b : e.upkeep().reportBoxes()) EXPECT_TRUE(b->isChecked());
         }},
        Says(call(Op::CleanOutputDirectories), "Maintenance", "You must first select a directory.",
                [](OpsWindow& e) { e.maintenancePage(); }),
        Says(call(Op::CleanReports), "Maintenance", "You must first select a report or list.",
                [](OpsWindow& e) { e.maintenancePage(); }),
        {call(Op::UnneededFileSearch), [](OpsWindow& e) { e.maintenancePage(); }, [](OpsWindow& e) {
             // Each orphan row is the folder and the file joined by "|", so the one row reads
             // "<roms>|unknown.zip".
             QStringList listed;
             for (int i = 0; i < e.upkeep().lstOrphan->count(); ++i) listed << e.upkeep().lstOrphan->item(i)->text();
             EXPECT_EQ(listed.join(" | ").toStdString(), (e.roms + "|unknown.zip").toStdString());
         }},
        Says(call(Op::UnneededFileRemove), "Unneeded ROMs & Files", "You must select at least 1 file to remove.",
                [](OpsWindow& e) { e.maintenancePage(); }),
        {call(Op::HLSLPath), [](OpsWindow& e) { e.fakes.prompter.folders.push_back(e.dir.path() + "/pick"); },
         [](OpsWindow& e) {
             // The picked folder goes into the first HLSL box only; the BGFX box stays empty.
             EXPECT_EQ(e.page().txtHLSL[0]->text(), e.dir.path() + "/pick");
             EXPECT_EQ(e.page().txtBGFX[0]->text(), "");
         }},
        {call(Op::BGFXPath), [](OpsWindow& e) { e.fakes.prompter.folders.push_back(e.dir.path() + "/pick"); },
         [](OpsWindow& e) {
             // The picked folder goes into the first BGFX box, and the HLSL box does not receive
             // it.
             EXPECT_EQ(e.page().txtBGFX[0]->text(), e.dir.path() + "/pick");
             EXPECT_NE(e.page().txtHLSL[0]->text(), e.dir.path() + "/pick");
         }},
        {call(Op::ListSlots), [](OpsWindow& e) { e.otherView(); }, [](OpsWindow& e) {
             // One MAME run for free's slots; its output, made by the fake runner, lands in the
             // slots box.
             EXPECT_EQ(e.runs(), "free -listslots");
             EXPECT_EQ(e.f().rtfListSlots->toPlainText(), "slots of free");
         }},
        // MAME's defaults on the page, nothing reloaded.
        {call(Op::SetDefaults), [](OpsWindow& e) { e.customPage(); }, [](OpsWindow& e) {
             // Plain SetDefaults sets no group flag. The custom page stays open, and gamma shows
             // MAME's 1.00 instead of pacman's 1.30.
             EXPECT_EQ(e.calls(), "SetDefaults 0000");
             EXPECT_EQ(e.settingsCaption(), "Custom Settings");
             EXPECT_EQ(e.gamma(), "1.00");
         }},
        Recorded(call(Op::SetDefaultsHLSL), "SetDefaults 1000", onThePage),
        Recorded(call(Op::SetDefaultsYIQ), "SetDefaults 0100", onThePage),
        Recorded(call(Op::SetDefaultsVectorPost), "SetDefaults 0010", onThePage),
        Recorded(call(Op::SetDefaultsBloomPost), "SetDefaults 0001", onThePage),
        {call(Op::GLSLShader, {}, 3), [](OpsWindow& e) { e.fakes.prompter.files.push_back("/shaders/glow.vsh"); },
         [](OpsWindow& e) {
             // Number 3 picks both the prompt's title and the box. The chosen file lands in
             // txtGLSL[3] with its .vsh extension dropped.
             ASSERT_EQ(e.fakes.prompter.fileAsks.size(), 1u);
             EXPECT_EQ(e.fakes.prompter.fileAsks[0].title, "Select GLSL Shader MAME 3.");
             EXPECT_EQ(e.page().txtGLSL[3]->text(), "/shaders/glow");
         }},
        {call(Op::SelectControllerMap), [](OpsWindow& e) { e.fakes.prompter.files.push_back("/maps/pad.txt"); },
         [](OpsWindow& e) { EXPECT_EQ(e.page().txtControllerMap->text(), "/maps/pad.txt"); }},
        {call(Op::GenerateClrMAMEFiles), nothing, [](OpsWindow& e) {
             // With no favourite other machines file, generating the ClrMAME files stops at this
             // one message.
             EXPECT_EQ(e.said(), "Gallivex: A Favorite Other Machines file needs to exist before we can create other "
                                "machine and software ClrMAME files.");
         }},
        DialogShown(Op::GradientDialog, "frmGradient"),
    };
}

}  // namespace

TEST(OperationEffects, EveryOperationDoesWhatItsProcedureDoes)
{
    const std::vector<OpCase> cases = Cases();
    // Every operation has its case.
    QStringList without;
    // Walks Op values up from 0 until OpName answers "?". The names of any operations that have no
    // row are gathered, and the list must come out empty.
    for (int i = 0; QLatin1String(core::OpName(Op(i))) != QLatin1String("?"); ++i) {
        const bool covered =
            std::any_of(cases.begin(), cases.end(), [i](const OpCase& c) { return c.call.op == Op(i); });
        if (!covered) without << core::OpName(Op(i));
    }
    EXPECT_EQ(without, QStringList());

    // Each row gets a fresh window, so no case sees another case's files, selections or globals.
    for (const OpCase& c : cases) {
        // Labels failures with the operation's name, its text and its number.
        SCOPED_TRACE(std::string(core::OpName(c.call.op)) + " " + c.call.text.toStdString() + " " +
                     std::to_string(c.call.number));
        OpsWindow e;
        c.prepare(e);
        // Records are cleared after prepare, so the checks see only what the operation did.
        e.clearRecords();
        // A dialog of the program's own is noted by its class and closed.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&e] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                e.log << "dialog " + d->objectName();
                d->reject();
            }
        });
        closer.start(20);
        // The operation goes through the shell's Run, the same entry that menus, links, buttons
        // and keys use.
        e.prog.shell().Run(c.call);
        closer.stop();
        c.expect(e);
        // Whatever the case, no message may report an error, in either capitalisation.
        EXPECT_EQ(e.said().find("Error In"), std::string::npos) << e.said();
        EXPECT_EQ(e.said().find("Error in"), std::string::npos) << e.said();
    }
}
