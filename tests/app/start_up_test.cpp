// Start-up with a temporary data folder and the fake prompter: the first run,
// the version gate, a damaged options.ini, change detection, the favourites
// check, the news, a second copy, the view saved on close, and an end asked
// for from outside, during a command or the whole program's run.
#include "app/frm_splash.h"
#include "core/atomic_file.h"
#include "core/exec_cmd.h"
#include "app/single_instance.h"
#include "app/start_up.h"
#include "core/program.h"
#include "launch/launcher.h"
#include "machines/database_builder.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "maintenance/maintenance.h"
#include "maintenance/page_controls.h"
#include "options/frm_options.h"
#include "settings/settings_model.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "settings_page/value_lists.h"
#include "arithmetic_jpeg.h"
#include "main_window_env.h"
#include "prepared_start.h"
#include "running_copy.h"
#include "fake_services.h"
#include "platform/qt_services.h"
#include "platform/termination_signal.h"
#include "shell/frm_gradient.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "shell/uc_menu.h"
#include "program_run.h"
#include "stand_ins.h"
#include "test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QWindow>
#include <csignal>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStyle>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QPointer>
#include <QDialog>
#include <algorithm>

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <sys/stat.h>
#include <chrono>
#include <thread>

using core::Folder;
using core::Program;

namespace {

// The release the stored options of a test were written by.
const QString kRelease = QStringLiteral("10.4.0");

using platform::Answer;

// The bytes of a literal that may hold zero bytes.
template <size_t N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// What start-up asks of its neighbours, recorded instead of done: the database
// build and MAME's listing, the software caches and mame.ini. No databases are
// built, so the lists are not loaded and stay empty without asking for Options.
struct Recorder {
    QStringList calls;
    std::function<void(const QString&)> onCall;  // after the call is recorded
    void operator()(const QString& name)
    {
        calls << name;
        if (onCall) onCall(name);
    }
};

class RecordedDatabases : public machines::DatabaseBuilder {
public:
    using DatabaseBuilder::DatabaseBuilder;
    void CreateListInfoXml() override { (*log)("CreateListInfoXml"); }
    void BackupListInfoXml() override { (*log)("BackupListInfoXml"); }
    void CreateSupportFiles() override { (*log)("CreateSupportFiles"); }
    void AddCatverToArcadeInfo() override { (*log)("AddCatverToArcadeInfo"); }
    void AddCatverToOtherInfo() override { (*log)("AddCatverToOtherInfo"); }
    Recorder* log = nullptr;
};

class RecordedSoftwareLists : public machines::SoftwareLists {
public:
    using SoftwareLists::SoftwareLists;
    void KillSoftsOther(const QString& machine) override { (*log)("KillSoftsOther(" + machine + ")"); }
    Recorder* log = nullptr;
};

class RecordedSettings : public settings::SettingsModel {
public:
    using SettingsModel::SettingsModel;
    void CreateMAMEIni() override { (*log)("CreateMAMEIni"); }
    Recorder* log = nullptr;
};

class UnloadedLists : public machines::MachineLists {
public:
    using MachineLists::MachineLists;
    void LoadListsArcade() override {}
    void LoadListsOther() override {}
    void FixAllHidden() override {}
};

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ensureApp();
        root = tmp.path();
        QDir().mkpath(root + "/app");
        QDir().mkpath(root + "/mame");
        data = root + "/appdata/Gallivex";
        exe = root + "/mame/mame";
        testenv::writeAll(exe, QByteArray(1000, 'x'));
    }

    void Start(bool realNetwork = false)
    {
        form.reset();
        prog.reset();
        if (realNetwork)
            services.emplace(platform::Services{fakes.prompter, fakes.runner, qtNetwork, fakes.clock, fakes.beeper,
                                                fakes.printer, fakes.desktop, fakes.screens});
        else
            services.emplace(fakes.services(realDatabases));
        prog = std::make_unique<Program>(*services);
        if (!realDatabases) standin::Install<RecordedDatabases>(*prog).log = &recorder;
        if (!realLists) standin::Install<RecordedSoftwareLists>(*prog).log = &recorder;
        standin::Install<RecordedSettings>(*prog).log = &recorder;
        if (!realLists) standin::Install<UnloadedLists>(*prog);
        // The Options dialog, scripted: OK stores the MAME executable, Cancel sets the flag.
        standin::Install<standin::OptionsDialog>(*prog).dialog = [this] {
            calls << "Options";
            if (onOptions) return onOptions();
            if (!optionsOk) {
                prog->g.blnCancel = true;
                return;
            }
            prog->g.strExecutable = "mame";
            prog->g.strPath[Folder::MAME] = root + "/mame";
            prog->g.strPath[Folder::ArcadeROM] = root + "/roms";
        };
        form = std::make_unique<frmMain>(*prog);
        prog->mainWindow = form.get();
        app::StartUp& s = prog->startUp();
        s.appPath = root + "/app";
        s.appDataRoot = root + "/appdata";
    }

    void WriteOptions(const QString& version, qint64 exeSize, const QString& extra = QString())
    {
        QDir().mkpath(data + "/settings");
        QDir().mkpath(data + "/output/soft");
        QString ini = "[MAME]\r\nExecutable=mame\r\nMame.exe Size=" + QString::number(exeSize) +
                      "\r\n[Core Search Path Options]\r\nMAME=" + root + "/mame\r\nArcade ROMs=" + root +
                      "/roms\r\n[Miscellaneous]\r\n";
        if (!version.isEmpty()) ini += "Gallivex Version=" + version + "\r\n";
        ini += "Other.txt Size=5\r\nCatver.ini Size=7\r\nNews=2026-01-01\r\n" + extra;
        testenv::writeAll(data + "/settings/options.ini", ini.toUtf8());
        testenv::writeAll(data + "/output/listinfo.xml", "<mame>\n</mame>\n");
        for (const char* f : {"arcadeinfo.txt", "otherinfo.txt", "crcinfo.txt", "biosfilter.txt", "arcadebios.txt",
                              "otherbios.txt", "bios.ini", "softfilter.ini"})
            testenv::writeAll(data + "/output/" + f, "x");
    }

    QString Opt(const QString& section, const QString& key)
    {
        prog->ini.Forget(prog->g.strOptionsIni);
        return prog->ini.ReadIni(prog->g.strOptionsIni, section, key, "<missing>");
    }

    QTemporaryDir tmp;
    QString root, data, exe;
    fakes::FakeServices fakes;
    platform::QtNetwork qtNetwork;
    std::optional<platform::Services> services;
    std::unique_ptr<Program> prog;
    std::unique_ptr<frmMain> form;
    Recorder recorder;
    QStringList& calls = recorder.calls;
    bool optionsOk = true;
    std::function<void()> onOptions;  // what the user does in Options, in place of the above
    bool realLists = false;  // the lists and software lists load from the data folder
    // The real database builder, and real processes (a fake MAME script as MAME).
    bool realDatabases = false;
};

TEST_F(StartUpTest, EmptyDataFolderCreatesFoldersAndCancelledFirstRunEndsStartUp)
{
    optionsOk = false;
    Start();
    // Leftovers of an earlier run in a data folder without options.ini.
    QDir().mkpath(data + "/output");
    testenv::writeAll(data + "/output/listinfo.xml", "old");
    testenv::writeAll(data + "/output/listsoft.xml", "old");
    prog->startUp().Form_Load();

    for (const char* sub : {"", "/settings", "/output", "/output/soft", "/temp"})
        EXPECT_TRUE(QFileInfo(data + sub).isDir()) << sub;
    EXPECT_EQ(calls, QStringList{"Options"});
    EXPECT_TRUE(prog->g.blnCancel);
    EXPECT_FALSE(QFileInfo::exists(data + "/output/listinfo.xml"));
    EXPECT_FALSE(QFileInfo::exists(data + "/output/listsoft.xml"));
    EXPECT_FALSE(QFileInfo::exists(data + "/settings/options.ini"));
    EXPECT_TRUE(prog->g.blnStartUp);  // abandoned start-up keeps the mark
}

TEST_F(StartUpTest, FirstRunWithOkRecordsSizesAndVersionAndBuildsMissingDatabases)
{
    Start();
    // The build reports on the splash window while it runs.
    bool buildOnSplash = false;
    recorder.onCall = [this, &buildOnSplash](const QString& name) {
        if (name == "CreateSupportFiles")
            buildOnSplash = prog->startUp().splashIfLoaded() &&
                            prog->databases().progress() == prog->startUp().splashIfLoaded();
    };
    prog->startUp().Form_Load();
    ASSERT_FALSE(prog->g.blnCancel);
    EXPECT_TRUE(buildOnSplash);
    EXPECT_EQ(prog->databases().progress(), nullptr);
    EXPECT_EQ(prog->g.dteNews, fakes.clock.current.date().addYears(-5));
    EXPECT_EQ(calls, (QStringList{"Options", "CreateListInfoXml", "CreateSupportFiles", "CreateMAMEIni"}));
    EXPECT_EQ(Opt("MAME", "Mame.exe Size"), "1000");
    EXPECT_EQ(Opt("Miscellaneous", "Gallivex Version"), "10.4.0");
    EXPECT_EQ(form->lblVersion->text(), "10.4.0");
    EXPECT_EQ(Opt("Miscellaneous", "Auto Run"), "False");
    EXPECT_FALSE(prog->g.blnStartUp);
    EXPECT_EQ(prog->g.strListView, "All Arcade Machines");
}

// Every value list of the settings page: control name -> entries.
std::map<QString, QStringList> ValueListEntries(Program& prog)
{
    std::map<QString, QStringList> out;
    settings_page::PageControls& c = *prog.settingsPage().controls();
    for (const settings_page::ValueList& list : settings_page::ValueLists()) {
        const QString name = QString::fromLatin1(list.Control);
        for (int i = 0; i < std::max(list.Members, 1); ++i) {
            const QString control = list.Members ? QStringLiteral("%1(%2)").arg(name).arg(i) : name;
            auto* box = qobject_cast<QComboBox*>(c.find(control));
            if (!box) {
                out[control] = {"<no list>"};
                continue;
            }
            QStringList entries;
            for (int n = 0; n < box->count(); ++n) entries << box->itemText(n);
            out[control] = entries;
        }
    }
    return out;
}

// Start-up leaves the value lists and the BIOS lists to the settings page: the
// first page opened finds the lists DefineCombos fills from the folders the
// start had (the Options dialog may change them before), and the BIOS lists
// and choices are those of the files the build wrote.
TEST_F(StartUpTest, SettingsPageListsComeAtItsFirstOpeningAsTheStartHadThem)
{
    const QString art = root + "/artwork", ctrlr = root + "/ctrlr", lang = root + "/lang";
    QDir().mkpath(lang + "/German");
    QDir().mkpath(ctrlr);
    QDir().mkpath(art);
    testenv::writeAll(art + "/Scan LINES.png", "");
    testenv::writeAll(ctrlr + "/Pad.cfg", "");
    Start();
    WriteOptions(kRelease, 1000);
    QByteArray ini = testenv::readAll(data + "/settings/options.ini");
    ini.replace("[Miscellaneous]", ("Artwork=" + art + "\r\nController=" + ctrlr + "\r\nLanguage=" + lang +
                                    "\r\n[Miscellaneous]").toUtf8());
    testenv::writeAll(data + "/settings/options.ini", ini);
    testenv::writeAll(data + "/output/arcadeinfo.txt", testenv::readAll(testenv::fixture("lists/arcadeinfo.txt")));
    testenv::writeAll(data + "/output/arcadebios.txt", "pacman: Pac-Man> a\r\npacman: Pac-Man> b\r\n");
    testenv::writeAll(data + "/output/otherbios.txt", "c64: C64> pal\r\n");
    testenv::writeAll(data + "/output/bios.ini", "[BIOS]\r\npacman=a;;b\r\n");
    prog->startUp().Form_Load();
    ASSERT_FALSE(prog->g.blnCancel);
    ASSERT_EQ(prog->g.arrArtworkPaths, QStringList{art});
    EXPECT_EQ(qobject_cast<QComboBox*>(prog->settingsPage().controls()->find("cboSpeed"))->count(), 0);  // left to the page

    // What DefineCombos fills with the start's folders, on a window of its own.
    MainWindowEnv reference;
    reference.prog.g.strOS = prog->g.strOS;
    reference.prog.g.arrArtworkPaths = {art};
    reference.prog.g.strPath[Folder::Ctrlr] = ctrlr;
    reference.prog.g.strPath[Folder::Language] = lang;
    reference.prog.settingsPage().DefineCombos();
    const auto expected = ValueListEntries(reference.prog);
    ASSERT_EQ(expected.at("cboEffect"), (QStringList{"None", "Scan Lines"}));
    ASSERT_EQ(expected.at("cboController"), (QStringList{"None", "Pad.cfg"}));

    // Options changes the folders before the page is first opened.
    prog->g.arrArtworkPaths = {root};
    prog->g.strPath[Folder::Ctrlr] = root;
    prog->g.strPath[Folder::Language] = root;
    prog->settingsPage().LCDSettings();
    EXPECT_EQ(prog->g.intPageShown, 1);
    EXPECT_EQ(ValueListEntries(*prog), expected);
    EXPECT_TRUE(fakes.prompter.texts().isEmpty()) << fakes.prompter.texts().join(" | ").toStdString();

    // A machine's own page offers its BIOS sets from bios.ini.
    prog->lists().MachineLists::LoadListsArcade();
    form->lvAll->setSelectedItem(form->lvAll->item("k.pacman"));
    prog->settingsPage().CustomSettings();
    QStringList bios;
    for (int n = 0; n < prog->settingsPage().controls()->cboBIOS->count(); ++n)
        bios << prog->settingsPage().controls()->cboBIOS->itemText(n);
    EXPECT_EQ(bios, (QStringList{"Default", "a", "b"}));
    EXPECT_EQ(prog->settingsPage().arcadeBiosList(), (QStringList{"pacman: Pac-Man> a", "pacman: Pac-Man> b"}));
    EXPECT_EQ(prog->settingsPage().otherBiosList(), QStringList{"c64: C64> pal"});
}

// What the user can see of every widget of the window and how it takes the
// focus: one line per widget, in stacking order, keyed by its place.
struct WindowLook {
    QStringList widgets;
    QStringList focusChain;  // the widgets Tab reaches, in order
};

QString PlaceOf(const QWidget* w, const QWidget* top)
{
    QStringList parts;
    for (; w && w != top; w = w->parentWidget()) {
        QString part = w->objectName();
        if (part.isEmpty()) {
            int index = 0;
            if (const QWidget* parent = w->parentWidget())
                for (QObject* o : parent->children()) {
                    if (o == w) break;
                    if (o->metaObject() == w->metaObject()) ++index;
                }
            part = QStringLiteral("%1#%2").arg(QLatin1String(w->metaObject()->className())).arg(index);
        }
        parts.prepend(part);
    }
    return parts.join('/');
}

WindowLook LookOf(frmMain& f)
{
    WindowLook look;
    // A drop-down list makes its pop-up when first needed: make each one now.
    for (QComboBox* c : f.findChildren<QComboBox*>()) c->view();
    for (QWidget* w : f.findChildren<QWidget*>()) {
        QStringList line{PlaceOf(w, &f), QLatin1String(w->metaObject()->className()),
                         w->isHidden() ? "hidden" : "shown", w->isEnabled() ? "enabled" : "disabled",
                         // A pop-up not shown yet is laid out when it opens.
                         w->window() != &f ? QString()
                                           : QStringLiteral("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height()),
                         w->font().toString(), w->style()->name(), w->autoFillBackground() ? "filled" : "clear",
                         w->accessibleName(), w->toolTip(), w->property("gxOwnColours").toString()};
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            for (int r = 0; r < QPalette::NColorRoles; ++r)
                line << w->palette().color(QPalette::ColorGroup(g), QPalette::ColorRole(r)).name(QColor::HexArgb);
        if (auto* l = qobject_cast<QLabel*>(w)) line << l->text() << PlaceOf(l->buddy(), &f);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) line << b->text() << (b->isChecked() ? "on" : "off");
        if (auto* g = qobject_cast<QGroupBox*>(w)) line << g->title();
        if (auto* e = qobject_cast<QLineEdit*>(w)) line << e->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) line << c->currentText() << QString::number(c->count());
        look.widgets << line.join(" | ");
    }
    for (QWidget* w = f.nextInFocusChain(); w && w != &f; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) look.focusChain << PlaceOf(w, &f);
    return look;
}

// The settings page's controls wait for the page: a start leaves them unbuilt,
// and built later they look and take the focus exactly as if the window had
// built them with itself, before the GUI font, the link style and the theme
// came (checked right after building, on the open page, and back on the list).
TEST_F(StartUpTest, SettingsPageControlsBuiltAtFirstNeedLookAsIfBuiltWithTheWindow)
{
    struct Case {
        const char* options;
        // Options then applies another theme, font and link style before the page opens.
        const char* laterTheme = nullptr;
    };
    const Case cases[] = {
        {"[Preferences Other]\r\nTheme=Ruby\r\nGUI Font=DejaVu Serif\r\nUse Links=True\r\n"},
        {"[Preferences Other]\r\nTheme=Gallivex\r\nGUI Font=DejaVu Sans Mono\r\nUse Links=False\r\n"},
        {"[Preferences Other]\r\nTheme=Silver\r\nUse Links=False\r\n"},
        {"[Preferences Other]\r\nTheme=Gallivex\r\nUse Links=True\r\n", "Windows 11 Dark"},
        {"[Preferences Other]\r\nTheme=Emerald\r\nUse Links=False\r\n", "Gallivex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::vector<WindowLook> looks[2];
        for (const bool early : {true, false}) {
            Start();
            if (early) {
                ASSERT_NE(prog->settingsPage().controls(), nullptr);  // with the window, as before
            }
            WriteOptions(kRelease, 1000, QString::fromLatin1(c.options));
            prog->startUp().Form_Load();
            ASSERT_FALSE(prog->g.blnCancel);
            if (c.laterTheme) {
                prog->g.strTheme = QString::fromLatin1(c.laterTheme);
                prog->g.strGUIFont = QStringLiteral("DejaVu Serif");
                prog->g.blnUseLinks = !prog->g.blnUseLinks;
                prog->shell().ApplyLinkStyle();
                prog->shell().SetTheme();
                prog->shell().SetGUIFont();
            }
            if (!early) {
                EXPECT_FALSE(prog->settingsPage().controlsBuilt());
                ASSERT_NE(prog->settingsPage().controls(), nullptr);
            }
            auto& seen = looks[early ? 0 : 1];
            seen.push_back(LookOf(*form));
            prog->settingsPage().LCDSettings();
            EXPECT_EQ(prog->g.intPageShown, 1);
            seen.push_back(LookOf(*form));
            prog->settingsPage().Cancel();
            EXPECT_EQ(prog->g.intPageShown, 0);
            seen.push_back(LookOf(*form));
        }
        for (size_t stage = 0; stage < looks[0].size(); ++stage) {
            SCOPED_TRACE(stage);
            const WindowLook& eager = looks[0][stage];
            const WindowLook& lazy = looks[1][stage];
            EXPECT_EQ(lazy.widgets.size(), eager.widgets.size());
            int shown = 0;  // the first differences
            for (qsizetype i = 0; i < std::min(eager.widgets.size(), lazy.widgets.size()) && shown < 5; ++i)
                if (eager.widgets[i] != lazy.widgets[i]) {
                    ++shown;
                    ADD_FAILURE() << "built with the window: " << eager.widgets[i].toStdString()
                                  << "\nbuilt later:         " << lazy.widgets[i].toStdString();
                }
            EXPECT_EQ(lazy.focusChain, eager.focusChain);
        }
    }
}

// The database builder, noting whether MAME was already running when the load
// asked for its listing (a fake MAME that notes its starts in starts.txt).
class AheadWatch : public machines::DatabaseBuilder {
public:
    using DatabaseBuilder::DatabaseBuilder;
    void CreateListInfoXml() override
    {
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(starts) && waited.elapsed() < 5000) QThread::msleep(10);
        runningWhenAsked = QFileInfo::exists(starts);
        DatabaseBuilder::CreateListInfoXml();
    }
    QString starts;
    bool runningWhenAsked = false;
};

// A start that will list the machines (a database missing) starts MAME before
// its window is built, and the load takes that run: MAME runs once, and the
// databases are those of the listing. A start with every database starts none.
TEST(StartUpAhead, MameStartsBeforeTheWindowOnlyWhenTheLoadWillListTheMachines)
{
    testenv::ensureApp();
    for (const bool databases : {false, true}) {
        SCOPED_TRACE(databases ? "databases present" : "databases missing");
        QTemporaryDir tmp;
        const QString data = tmp.path() + "/appdata/Gallivex", mame = tmp.path() + "/mame";
        testenv::PrepareStart(tmp.path(), databases);
        qputenv("FAKE_MAME_MODE", "listxml");
        qputenv("FAKE_MAME_LISTING", QFile::encodeName(testenv::fixture("machines/listinfo.xml")));

        fakes::FakeServices fakes;
        platform::Services services = fakes.services(true);
        Program prog(services);
        auto& builder = standin::Install<AheadWatch>(prog);
        builder.starts = mame + "/starts.txt";
        app::StartUp& s = prog.startUp();
        s.appPath = tmp.path() + "/app";
        s.appDataRoot = tmp.path() + "/appdata";
        s.instanceName = "gallivex-ahead-" + QString::number(QCoreApplication::applicationPid());
        const bool started = s.Main();
        qunsetenv("FAKE_MAME_MODE");
        qunsetenv("FAKE_MAME_LISTING");

        EXPECT_TRUE(started);
        EXPECT_TRUE(fakes.prompter.texts().isEmpty()) << fakes.prompter.texts().join(" | ").toStdString();
        ASSERT_TRUE(prog.mainWindow);
        EXPECT_GT(prog.form().lvAll->count(), 0);
        if (databases) {
            EXPECT_FALSE(QFileInfo::exists(mame + "/starts.txt"));
        } else {
            EXPECT_TRUE(builder.runningWhenAsked);
            EXPECT_EQ(testenv::readAll(mame + "/starts.txt"), "started\n");
        }
        for (const QString& name : testenv::kDatabaseFiles)
            EXPECT_EQ(testenv::readAll(data + "/output/" + name),
                      testenv::readAll(testenv::fixture("machines/golden/" + name)))
                << name.toStdString();
        delete prog.mainWindow;
    }
}

// A whole start over the fakes (real processes), in a data folder of its own
// (PrepareStart, then `adjust` given the root), ready to start, for the
// requests to end from outside.
struct PreparedStart {
    QTemporaryDir tmp;
    const QString data = tmp.path() + "/appdata/Gallivex";
    fakes::FakeServices fakes;
    platform::Services services = fakes.services(true);
    std::unique_ptr<Program> owner;

    explicit PreparedStart(const QString& instance, const std::function<void(const QString&)>& adjust = {})
    {
        testenv::PrepareStart(tmp.path(), true);
        if (adjust) adjust(tmp.path());
        owner = std::make_unique<Program>(services);
        app::StartUp& s = owner->startUp();
        s.appPath = tmp.path() + "/app";
        s.appDataRoot = tmp.path() + "/appdata";
        s.instanceName = instance + "-" + QString::number(QCoreApplication::applicationPid());
    }
    ~PreparedStart() { End(); }
    Program& prog() { return *owner; }
    // The program as it ends after its run: its window and everything it holds freed.
    void End()
    {
        if (!owner) return;
        delete owner->mainWindow;
        owner.reset();
    }
    // What options.ini holds now.
    QString saved(const QString& section, const QString& key)
    {
        owner->ini.Forget(data + "/settings/options.ini");
        return owner->ini.ReadIni(data + "/settings/options.ini", section, key, "<missing>");
    }
    QString savedListView() { return saved("View", "List View"); }
};

// The real start-up to its window.
struct StartedWindow : PreparedStart {
    bool started = false;

    explicit StartedWindow(const QString& instance) : PreparedStart(instance)
    {
        started = owner->startUp().Main() && owner->mainWindow;
        // The view the close is to save.
        if (started) owner->g.strListView = "Available Arcade Machines";
    }
};

// Once the window is up, a request to end from outside (SIGTERM: a logout, a
// shutdown) ends the program as a close of its window does: the view is saved.
// A dialog running then is never freed under itself: the window closes once
// the dialog is gone.
TEST(StartUpTermination, ARequestToEndClosesTheWindowAsAClose)
{
    testenv::ensureApp();
    for (const bool dialogOpen : {false, true}) {
        SCOPED_TRACE(dialogOpen ? "a dialog open" : "no dialog");
        StartedWindow w("gallivex-term");
        ASSERT_TRUE(w.started);
        Program& prog = w.prog();
        struct sigaction now {};
        ::sigaction(SIGTERM, nullptr, &now);
        ASSERT_NE(now.sa_handler, SIG_DFL) << "SIGTERM would end the program where it stands";

        const auto waitForClose = [&prog] {
            QElapsedTimer t;
            t.start();
            while (prog.mainWindow && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        };
        bool keptWhileOpen = false;
        std::shared_ptr<const testenv::OutsideTerm> sent;
        std::optional<testenv::OutsideTerm> sentNow;
        if (dialogOpen) {
            QTimer::singleShot(0, prog.mainWindow, [&] {
                QDialog dialog(prog.mainWindow);
                sent = testenv::AnswerAfterOutsideTerm(&dialog, [&] {
                    keptWhileOpen = prog.mainWindow && prog.mainWindow->isVisible();
                    dialog.reject();
                });
                dialog.exec();
            });
        } else {
            sentNow.emplace();
        }
        waitForClose();
        EXPECT_TRUE(dialogOpen ? sent && sent->sent() : sentNow->sent());
        EXPECT_FALSE(prog.mainWindow);
        if (dialogOpen) {
            EXPECT_TRUE(keptWhileOpen);
        }
        EXPECT_EQ(w.savedListView(), "Available Arcade Machines");
    }
}

// An end asked for from outside while a command runs waits for the whole
// command: what follows its dialog (Options, cancelled), its chain of messages
// (Delete with four reports ticked, none there), the MAME run its question
// started (Verify, Yes). Only then is the window closed, and the view saved as
// at any close.
TEST(StartUpTermination, AnEndAskedForDuringACommandWaitsForTheWholeCommand)
{
    testenv::ensureApp();
    enum class Command { OptionsCancelled, MessageChain, VerifyConfirmed };
    for (const Command command : {Command::OptionsCancelled, Command::MessageChain, Command::VerifyConfirmed}) {
        SCOPED_TRACE(int(command));
        StartedWindow w("gallivex-term-cmd");
        ASSERT_TRUE(w.started);
        Program& prog = w.prog();
        fakes::FakeServices& fakes = w.fakes;
        const QString& data = w.data;
        const QString tmpPath = w.tmp.path();

        // The request comes from outside while the command's first dialog
        // waits for its user, who answers a while after.
        std::shared_ptr<const testenv::OutsideTerm> asked;
        // A real message box runs a loop of its own; so does each of these.
        std::vector<bool> windowAtMessage;
        fakes.prompter.onMessage = [&](const platform::Message&) {
            windowAtMessage.push_back(prog.mainWindow && prog.mainWindow->isVisible());
            QDialog box(prog.mainWindow);
            if (!asked)
                asked = testenv::AnswerAfterOutsideTerm(&box, [&box] { box.accept(); });
            else
                QTimer::singleShot(0, &box, [&box] { box.accept(); });
            box.exec();
        };
        fakes.prompter.answers = {platform::Answer::Yes};

        core::Op op = core::Op::Options;
        const QString report = data + "/output/arcadeauditroms.txt";
        const QString printed = tmpPath + "/printed.txt";
        if (command == Command::OptionsCancelled) {
            QTimer::singleShot(100, prog.mainWindow, [&] {
                auto* options = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
                ASSERT_TRUE(options) << "Options is not open";
                asked = testenv::AnswerAfterOutsideTerm(options, [options] { options->cmdCancel->click(); });
            });
        } else if (command == Command::MessageChain) {
            prog.shell().Run({core::Op::Maintenance, QString(), -1});
            prog.maintenance().controls()->chkDeleteROMs->setChecked(true);
            op = core::Op::CleanReports;
        } else {
            testenv::writeAll(printed, "pacman      : pacman.6e (4096 bytes) - NOT FOUND\n");
            qputenv("FAKE_MAME_MODE", "report");
            qputenv("FAKE_MAME_REPORT", QFile::encodeName(printed));
            op = core::Op::VerifyROMs;
        }
        const auto unset = qScopeGuard([] {
            qunsetenv("FAKE_MAME_MODE");
            qunsetenv("FAKE_MAME_REPORT");
        });

        // The command runs as a click runs it, from the window's events.
        bool ended = false, hiddenBeforeEnd = false;
        ASSERT_TRUE(prog.mainWindow->windowHandle());
        QObject::connect(prog.mainWindow->windowHandle(), &QWindow::visibleChanged, [&](bool visible) {
            if (!visible && !ended) hiddenBeforeEnd = true;
        });
        QTimer::singleShot(0, prog.mainWindow, [&] {
            prog.shell().Run({op, QString(), -1});
            ended = true;
        });
        QElapsedTimer t;
        t.start();
        while ((!ended || prog.mainWindow) && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

        EXPECT_TRUE(asked && asked->sent()) << "no end asked for";
        EXPECT_TRUE(ended) << "the command did not end";
        EXPECT_FALSE(hiddenBeforeEnd) << "the window was closed before the command ended";
        EXPECT_FALSE(prog.mainWindow) << "the window was not closed after the command";
        EXPECT_EQ(std::count(windowAtMessage.begin(), windowAtMessage.end(), false), 0)
            << "a message came on an empty screen";
        if (command == Command::MessageChain) {
            EXPECT_EQ(fakes.prompter.texts(),
                      QStringList({"There is no Arcade ROMs report to delete.",
                                   "There is no Other ROMs report to delete.",
                                   "There is no All Software report to delete.",
                                   "There is no Other Machine's Software report to delete."}));
        }
        if (command == Command::VerifyConfirmed) {
            ASSERT_TRUE(QFileInfo::exists(report)) << "no report written";
            EXPECT_TRUE(testenv::readAll(report).contains("pacman.6e")) << "not the report MAME printed";
        }
        EXPECT_EQ(w.savedListView(), "Available Arcade Machines");
    }
}

// Notes, at the first close the window is asked for, whether the start had
// ended by then: no MAME running, and the ticker started, the start's last step.
class FirstCloseWatch : public QObject {
public:
    explicit FirstCloseWatch(Program& prog) : prog_(prog) { QCoreApplication::instance()->installEventFilter(this); }
    ~FirstCloseWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Unset while no close was asked for.
    std::optional<bool> startHadEnded;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Close && !startHadEnded && prog_.mainWindow && watched == prog_.mainWindow)
            startHadEnded = !prog_.runner().running() && prog_.form().tmrScroll->isActive();
        return false;
    }

private:
    Program& prog_;
};

// The whole program's run as main() runs it (the start, then the event loop
// until the window has closed): once the window is up, SIGTERM is a close of
// the window that waits for the start's last steps as for any command. The
// window is not asked to close before they have all ended, and it stays while
// the step the request came in goes on: Auto Run's MAME run, the news fetch,
// the news message (which every start without a network shows). A request
// that comes before the news message is shown (during a slow fetch, or during
// Auto Run's MAME run with the news on and no network) skips the news: no
// message, nothing shown, the news not marked as read; one that comes while
// the message is up waits for its OK. Then the view is saved and the run
// ends, leaving nothing in temp/.
TEST(ProgramRun, AnEndAskedForDuringTheStartsLastStepsWaitsForThem)
{
    testenv::ensureApp();
    enum class AskedDuring { NewsMessage, MameRun, NewsFetch };
    struct Case {
        const char* name;
        bool autoRun;  // Auto Run starts the selected machine, the fake MAME running a second
        bool news;     // the news is fetched: no network, or a slow one (NewsFetch)
        AskedDuring asked;
        QByteArray slowNews;  // what the slow server sends at last
        QStringList messages;
    };
    const QString unreachable = "Unable to retrieve news.  This may mean that you are not connected to the "
                                "Internet or there is a problem with the website.";
    const Case cases[] = {
        {"the news message", false, true, AskedDuring::NewsMessage, {}, {unreachable}},
        {"Auto Run", true, false, AskedDuring::MameRun, {}, {}},
        {"Auto Run, the news on", true, true, AskedDuring::MameRun, {}, {}},
        {"a slow fetch that brings nothing", false, true, AskedDuring::NewsFetch, {}, {}},
        {"a slow fetch that brings new news", false, true, AskedDuring::NewsFetch, "20260315 New release.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedStart p("gallivex-run", [&c](const QString& root) {
            const QString data = root + "/appdata/Gallivex";
            if (c.autoRun) {
                QFile options(data + "/settings/options.ini");
                ASSERT_TRUE(options.open(QIODevice::Append));
                options.write("Auto Run=True\r\n[View]\r\nList View=All Arcade Machines\r\nAll Key=k.plain\r\n");
            }
            if (c.news) QFile::remove(data + "/settings/!skipnews.txt");
        });
        Program& prog = p.prog();
        const QString mame = p.tmp.path() + "/mame";
        qputenv("FAKE_MAME_MODE", "sleep");
        const auto unset = qScopeGuard([] { qunsetenv("FAKE_MAME_MODE"); });

        std::shared_ptr<const testenv::OutsideTerm> asked;
        std::optional<testenv::OutsideTerm> askedNow;
        std::vector<bool> windowAtMessage;
        bool keptWhileOpen = false;
        p.fakes.prompter.onMessage = [&](const platform::Message& m) {
            windowAtMessage.push_back(prog.mainWindow && prog.mainWindow->isVisible());
            QDialog box(prog.mainWindow);
            if (c.asked == AskedDuring::NewsMessage && !asked && m.title == "Gallivex News") {
                asked = testenv::AnswerAfterOutsideTerm(&box, [&] {
                    keptWhileOpen = prog.mainWindow && prog.mainWindow->isVisible();
                    box.accept();
                });
            } else {
                QTimer::singleShot(0, &box, [&box] { box.accept(); });
            }
            box.exec();
        };
        // A slow server: the request comes while the program waits for its
        // answer, letting events through as the real fetch does.
        if (c.asked == AskedDuring::NewsFetch) {
            p.fakes.network.handler = [&](const QString&) {
                askedNow.emplace();
                QElapsedTimer t;
                t.start();
                while (!askedNow->finished() || t.elapsed() < 300)
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
                keptWhileOpen = prog.mainWindow && prog.mainWindow->isVisible();
                return platform::HttpReply{!c.slowNews.isEmpty(), c.slowNews.isEmpty() ? 0 : 200, c.slowNews, {}};
            };
        }
        // Auto Run: the request comes once MAME runs the machine (it notes its
        // arguments as it starts), while the program waits for it.
        QTimer lookForMame;
        // Then, until MAME has ended, the window stays.
        QObject::connect(&lookForMame, &QTimer::timeout, [&] {
            if (askedNow) {
                if (prog.runner().running()) keptWhileOpen = keptWhileOpen && prog.mainWindow;
                return;
            }
            if (!QFile::exists(mame + "/argv.txt")) return;
            if (!testenv::readAll(mame + "/argv.txt").split('\n').contains("plain")) return;
            keptWhileOpen = prog.mainWindow != nullptr;
            askedNow.emplace();
        });
        if (c.asked == AskedDuring::MameRun) lookForMame.start(20);
        const FirstCloseWatch closeWatch(prog);

        int status = -1;
        {
            const testenv::EndsWithin bounded(30, "the program's run");
            status = RunProgram(testenv::app(), prog);
        }
        lookForMame.stop();

        EXPECT_EQ(status, 0);
        const testenv::OutsideTerm* term = c.asked == AskedDuring::NewsMessage ? asked.get()
                                           : askedNow                        ? &*askedNow
                                                                             : nullptr;
        ASSERT_TRUE(term) << "the step was not reached";
        EXPECT_TRUE(term->sent()) << "SIGTERM would end the program where it stands";
        EXPECT_TRUE(keptWhileOpen) << "the window was closed before the step ended";
        EXPECT_EQ(closeWatch.startHadEnded, std::optional<bool>(true))
            << "the window was asked to close before the start had ended";
        EXPECT_FALSE(prog.mainWindow) << "the window was not closed";
        EXPECT_EQ(std::count(windowAtMessage.begin(), windowAtMessage.end(), false), 0)
            << "a message came on an empty screen";
        EXPECT_EQ(p.fakes.prompter.texts(), c.messages);
        EXPECT_EQ(prog.g.intPageShown, 0) << "the news was shown";
        EXPECT_TRUE(p.fakes.beeper.beeps.empty()) << "the news was shown";
        EXPECT_EQ(p.saved("Miscellaneous", "News"), "2026-01-01") << "the news was marked as read";
        if (c.autoRun) {
            EXPECT_TRUE(testenv::readAll(p.data + "/output/lastrun.txt").contains("plain"));
        }
        EXPECT_EQ(p.saved("View", "List View"), "All Arcade Machines");
        for (const char* left : {"mame.ini", "error.txt", "results.txt"})
            EXPECT_FALSE(QFileInfo::exists(p.data + "/temp/" + left)) << left;
    }
}

// The ways a start declines to go on.
enum class Decline { HandedOver, OptionsCancelled, OlderReleaseRefused, LoadFailed };
struct DeclinedStart {
    const char* name;
    Decline how;
    QString firstMessage;  // the start of the first message shown, if any
};

class ProgramRunDeclined : public ::testing::TestWithParam<DeclinedStart> {};

// The whole program's run through a start that declines ends at once, status
// 0, with no window left and no event loop left running without one: a second
// copy, which hands over to the running one; Options cancelled at the first
// run; "No" to the question on an options.ini of an older release; a load
// whose MAME listing fails.
TEST_P(ProgramRunDeclined, EndsTheRunAtOnceWithoutAWindow)
{
    testenv::ensureApp();
    const DeclinedStart& c = GetParam();
    PreparedStart p("gallivex-declined", [&c](const QString& root) {
        const QString data = root + "/appdata/Gallivex";
        if (c.how == Decline::OptionsCancelled) QFile::remove(data + "/settings/options.ini");
        if (c.how == Decline::OlderReleaseRefused) {
            const QByteArray options = testenv::readAll(data + "/settings/options.ini");
            testenv::writeAll(data + "/settings/options.ini",
                              QByteArray(options).replace("Gallivex Version=10.4.0", "Gallivex Version=0.9"));
        }
        if (c.how == Decline::LoadFailed) QFile::remove(data + "/output/arcadeinfo.txt");
    });
    Program& prog = p.prog();
    qputenv("FAKE_MAME_MODE", "fail");
    const auto unset = qScopeGuard([] { qunsetenv("FAKE_MAME_MODE"); });
    if (c.how == Decline::OlderReleaseRefused) p.fakes.prompter.answers = {Answer::No};
    bool optionsOpened = false;
    standin::Install<standin::OptionsDialog>(prog).dialog = [&] {
        optionsOpened = true;
        prog.g.blnCancel = true;
    };
    std::optional<testenv::RunningCopy> running;
    if (c.how == Decline::HandedOver) {
        running.emplace(prog.startUp().instanceName);
        ASSERT_TRUE(running->primary());
    }

    int status = -1;
    {
        const testenv::EndsWithin bounded(30, "the program's run");
        status = RunProgram(testenv::app(), prog);
    }

    EXPECT_EQ(status, 0);
    QStringList visible;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) visible << w->metaObject()->className();
    EXPECT_TRUE(visible.isEmpty()) << visible.join(", ").toStdString();
    EXPECT_EQ(prog.startUp().handedOver(), c.how == Decline::HandedOver);
    if (running) {
        EXPECT_TRUE(running->shown()) << "the running copy was not asked to show its window";
    }
    EXPECT_EQ(optionsOpened, c.how == Decline::OptionsCancelled);
    EXPECT_EQ(prog.g.blnFatalError, c.how == Decline::LoadFailed);
    const QStringList texts = p.fakes.prompter.texts();
    if (c.firstMessage.isEmpty()) {
        EXPECT_TRUE(texts.isEmpty()) << texts.join(" | ").toStdString();
    } else {
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.first().startsWith(c.firstMessage)) << texts.join(" | ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ProgramRunDeclined,
    ::testing::Values(
        DeclinedStart{"HandedOver", Decline::HandedOver, {}},
        DeclinedStart{"OptionsCancelled", Decline::OptionsCancelled, {}},
        DeclinedStart{"OlderReleaseRefused", Decline::OlderReleaseRefused,
                      "The options.ini file must be recreated for this release.  Do you want to continue?"},
        DeclinedStart{"LoadFailed", Decline::LoadFailed, "The listinfo.xml was not created.  Gallivex will now close."}),
    [](const ::testing::TestParamInfo<DeclinedStart>& info) { return std::string(info.param.name); });

// A start made while the running copy ends (its window closed, a second still
// to go) is never lost to it: that copy takes no hand-over, and this start
// waits for its end, however long, then shows its own window, and takes the
// starts after it.
TEST(ProgramRun, ASecondStartDuringACopysEndShowsItsOwnWindow)
{
    testenv::ensureApp();
    PreparedStart p("gallivex-during-an-end");
    Program& prog = p.prog();
    testenv::RunningCopy running(prog.startUp().instanceName);
    ASSERT_TRUE(running.primary());
    // Its end takes longer than any wait of a start's.
    running.endAfter(testenv::kLongerThanAnyWaitOfAStartMs);
    bool shown = false;
    std::atomic<bool> laterAsked{false}, laterAnswered{false};
    std::thread later;
    QTimer closeOnceShown;
    QObject::connect(&closeOnceShown, &QTimer::timeout, [&] {
        if (!prog.mainWindow || !prog.mainWindow->isVisible()) return;
        if (!shown) {
            shown = true;
            later = std::thread([&] {
                app::SingleInstance third(prog.startUp().instanceName);
                if (!third.TryBecomePrimary())
                    laterAnswered = third.AskRunningCopyToShow(0, 3000) == app::SingleInstance::Answer::Shown;
                laterAsked = true;
            });
        } else if (laterAsked) {
            prog.mainWindow->close();
        }
    });
    closeOnceShown.start(20);
    int status = -1;
    {
        const testenv::EndsWithin bounded(30, "the program's run");
        status = RunProgram(testenv::app(), prog);
    }
    if (later.joinable()) later.join();
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(prog.startUp().handedOver());
    EXPECT_FALSE(running.shown()) << "the ending copy took the hand-over";
    EXPECT_TRUE(shown) << "this start showed no window";
    EXPECT_TRUE(laterAnswered) << "the start after it got no answer";
}

// A copy asked to end, by its window's close, the Exit command or SIGTERM,
// takes no hand-over from that moment, also while it waits for an open
// message box or for a machine's run before it ends: a start then is told it
// is ending (never shown a window that is about to go), waits for its end,
// however long the box stays open, and goes on as the only copy. SIGTERM is
// known to the channel at its arrival, while the copy's thread is still busy
// in a wait of the machine's run; a close is known at the close, not once the
// machine's run it waits for has ended. A start once the window has gone is
// told so too.
TEST(ProgramRun, ACopyAskedToEndTakesNoHandOverUntilItHasEnded)
{
    testenv::ensureApp();
    using Answer = app::SingleInstance::Answer;
    enum class End {
        WindowClosed,
        Exit,
        TermWithABoxOpen,
        TermDuringAMachinesRun,
        TermWhileItsThreadIsBusy,
        WindowClosedDuringAMachinesRun
    };
    const struct {
        const char* name;
        End end;
    } cases[] = {
        {"the window's close", End::WindowClosed},
        {"Exit", End::Exit},
        {"SIGTERM while a message box is open", End::TermWithABoxOpen},
        {"SIGTERM while a machine runs", End::TermDuringAMachinesRun},
        {"SIGTERM while a machine runs, a start at once, the copy's thread busy", End::TermWhileItsThreadIsBusy},
        {"the window's close while a machine runs", End::WindowClosedDuringAMachinesRun},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedStart p("gallivex-asked-to-end", [](const QString& root) {
            // The first row's machine starts: its archive is there.
            testenv::writeAll(root + "/roms/foogame.zip", "PK");
            QFile options(root + "/appdata/Gallivex/settings/options.ini");
            ASSERT_TRUE(options.open(QIODevice::Append));
            options.write("[View]\r\nList View=All Arcade Machines\r\nAll Key=k.foogame\r\n");
        });
        Program& prog = p.prog();
        const QString name = prog.startUp().instanceName, folder = p.tmp.path();
        prog.startUp().instanceFolder = folder;
        const QString mame = p.tmp.path() + "/mame", until = p.tmp.path() + "/until";
        qputenv("FAKE_MAME_MODE", "wait");
        qputenv("FAKE_MAME_UNTIL", QFile::encodeName(until));
        const auto unset = qScopeGuard([] {
            qunsetenv("FAKE_MAME_MODE");
            qunsetenv("FAKE_MAME_UNTIL");
        });

        // A start made once the end has been asked for, from a thread of its own.
        std::atomic<bool> asked{false}, programGone{false}, goneWhenItStoppedWaiting{false}, primaryAtLast{false};
        std::atomic<Answer> answer{Answer::None};
        std::thread later;
        const auto startNow = [&] {
            later = std::thread([&] {
                app::SingleInstance start(name, folder);
                if (start.TryBecomePrimary()) return;
                answer = start.AskRunningCopyToShow(0, 3000);
                asked = true;
                if (answer != Answer::Ending) return;
                start.WaitForEndingCopy();
                goneWhenItStoppedWaiting = programGone.load();
                primaryAtLast = start.TryBecomePrimary();
            });
        };
        // SIGTERM while a box is open or a machine runs: the start is made
        // once the program has taken the signal (two seconds at most: a
        // program that takes no note of it is then asked all the same).
        std::optional<testenv::OutsideTerm> term;
        const auto termThenStart = [&] {
            term.emplace();
            for (QElapsedTimer t; !prog.startUp().endAsked() && (!t.isValid() || t.elapsed() < 2000);) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                if (term->finished() && !t.isValid()) t.start();
            }
            startNow();
            // The box and the machine's run last until the start has had its answer.
            while (!asked) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        };
        // SIGTERM, and a start as soon as it has arrived, while the copy's
        // thread is busy (between two of a machine's run's waits): that thread
        // handles no event until the start has had its answer (two seconds at
        // most: a copy that answers nothing lets the request through then).
        const auto termAndStartWhileBusy = [&] {
            term.emplace();
            for (int i = 0; i < 1000 && !platform::TerminationArrived(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_TRUE(platform::TerminationArrived());
            startNow();
            for (int i = 0; i < 1000 && !asked; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        // The window's close while MAME runs waits for it; a start meanwhile.
        const auto closeThenStart = [&] {
            prog.mainWindow->close();
            startNow();
            while (!asked) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        };
        p.fakes.prompter.onMessage = [&](const platform::Message&) {
            QDialog box(prog.mainWindow);
            QTimer::singleShot(0, &box, [&] {
                termThenStart();
                box.accept();
            });
            box.exec();
        };
        QTimer look;
        bool begun = false;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (begun || !prog.mainWindow || !prog.mainWindow->isVisible()) return;
            begun = true;
            switch (c.end) {
            case End::WindowClosed: prog.mainWindow->close(); break;
            case End::Exit: prog.shell().Run({core::Op::Exit, QString(), -1}); break;
            case End::TermWithABoxOpen: prog.MsgBox(QStringLiteral("A message.")); break;
            case End::TermDuringAMachinesRun:
            case End::TermWhileItsThreadIsBusy:
            case End::WindowClosedDuringAMachinesRun: {
                QTimer::singleShot(0, [&, end = c.end] {
                    // Once MAME runs (it notes its arguments as it starts).
                    while (!QFile::exists(mame + "/argv.txt")) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                    if (end == End::TermDuringAMachinesRun) termThenStart();
                    else if (end == End::TermWhileItsThreadIsBusy) termAndStartWhileBusy();
                    else closeThenStart();
                    testenv::writeAll(until, "");
                });
                prog.launcher().PlayArcade();
                break;
            }
            }
        });
        look.start(20);
        {
            const testenv::EndsWithin bounded(60, "the program's run");
            EXPECT_EQ(RunProgram(testenv::app(), prog), 0);
        }
        look.stop();
        EXPECT_TRUE(begun);
        EXPECT_FALSE(prog.mainWindow);
        // The window has gone through its own close; the program is still there.
        {
            app::SingleInstance afterTheWindow(name, folder);
            EXPECT_FALSE(afterTheWindow.TryBecomePrimary());
            EXPECT_EQ(afterTheWindow.AskRunningCopyToShow(0, 1000), Answer::Ending)
                << "a start once the window had closed was not told the program is ending";
        }
        if (later.joinable()) {
            EXPECT_TRUE(asked);
            EXPECT_EQ(answer.load(), Answer::Ending) << "a start while the copy was asked to end was not told so";
        }
        programGone = true;
        p.End();
        if (later.joinable()) {
            later.join();
            EXPECT_TRUE(goneWhenItStoppedWaiting) << "the start stopped waiting before the program had ended";
            EXPECT_TRUE(primaryAtLast) << "the start did not go on as the only copy";
        } else {
            EXPECT_TRUE(c.end == End::WindowClosed || c.end == End::Exit) << "no start was made during the end";
        }
    }
}

// A start beside a copy that neither answers nor ends (one still starting,
// busy here in this very thread) ends silently once its wait runs out: it
// neither hangs nor loads beside the running copy.
TEST_F(StartUpTest, AStartBesideACopyThatNeitherAnswersNorEndsEndsSilently)
{
    const QString name = "gallivex-busy-copy-" + QString::number(QCoreApplication::applicationPid());
    QTemporaryDir session;
    app::SingleInstance busy(name, session.path());
    ASSERT_TRUE(busy.TryBecomePrimary());
    bool shown = false;
    busy.onShowRequest = [&](quint32) { shown = true; };
    Start();
    prog->startUp().instanceName = name;
    prog->startUp().instanceFolder = session.path();
    prog->startUp().unansweredCopyMs = 300;
    bool carriedOn = true;
    {
        const testenv::EndsWithin bounded(30, "a start beside a busy copy");
        carriedOn = prog->startUp().Main();
    }
    EXPECT_FALSE(carriedOn);
    EXPECT_TRUE(prog->startUp().handedOver());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data));  // start-up never ran
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown) << "the busy copy's window is shown once it is free";
}

TEST_F(StartUpTest, VersionGate)
{
    struct Case {
        QString stored;
        bool asked;
        Answer answer;
        bool firstRun;
        bool cancelled;
    };
    const Case cases[] = {
        {"10.4.0", false, Answer::No, false, false},
        {"10.3.0", true, Answer::Yes, true, false},
        {"10.4.1", false, Answer::No, false, false},  // written by a later release
        {"1.0.4", true, Answer::Yes, true, false},
        {"1.0.3", true, Answer::Yes, true, false},
        {"", true, Answer::Yes, true, false},  // missing reads as 0
        {"0.9", true, Answer::No, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        calls.clear();
        fakes.prompter.messages.clear();
        fakes.prompter.answers = {c.answer};
        WriteOptions(c.stored, 1000);
        const QByteArray before = testenv::readAll(data + "/settings/options.ini");
        Start();
        prog->startUp().Form_Load();
        const bool asked = !fakes.prompter.messages.empty() &&
                           fakes.prompter.messages.front().text ==
                               "The options.ini file must be recreated for this release.  Do you want to continue?";
        EXPECT_EQ(asked, c.asked);
        if (asked) {
            EXPECT_EQ(fakes.prompter.messages.front().buttons, platform::Buttons::YesNo);
            EXPECT_EQ(fakes.prompter.messages.front().defaultButton, 1);
        }
        EXPECT_EQ(calls.contains("Options"), c.firstRun);
        EXPECT_EQ(prog->g.blnCancel, c.cancelled);
        if (c.cancelled) {
            form->close();
            EXPECT_EQ(testenv::readAll(data + "/settings/options.ini"), before);
        }
    }
}

TEST_F(StartUpTest, DamagedValueOpensOptionsAndKeepsTheBadFileAside)
{
    for (const QString& extra : {QString("[View]\r\nWindow State=abc\r\n"), QString()}) {
        SCOPED_TRACE(extra.toStdString());
        calls.clear();
        fakes.prompter.messages.clear();
        WriteOptions(kRelease, extra.isEmpty() ? 0 : 1000, extra);
        Start();
        prog->startUp().Form_Load();
        ASSERT_FALSE(fakes.prompter.messages.empty());
        EXPECT_EQ(fakes.prompter.messages.front().text,
                  "Problem in options.ini file.  Gallivex will open Options so you can correct this.");
        EXPECT_TRUE(calls.contains("Options"));
        EXPECT_TRUE(QFileInfo(data + "/settings/options.ini.bad").isFile());
        EXPECT_FALSE(prog->g.blnCancel);
    }
}

TEST_F(StartUpTest, DamagedFilesAreSetAsideUnderNumberedNamesAndNeverDeleted)
{
    // An earlier damaged copy, and a folder in the way of the next name.
    QDir().mkpath(data + "/settings/options.ini.bad");
    testenv::writeAll(data + "/settings/options.ini.1.bad", "earlier");
    for (const char* expected : {"options.ini.2.bad", "options.ini.3.bad"}) {
        SCOPED_TRACE(expected);
        calls.clear();
        fakes.prompter.messages.clear();
        WriteOptions(kRelease, 1000, "[View]\r\nWindow State=abc\r\n");
        const QByteArray damaged = testenv::readAll(data + "/settings/options.ini");
        Start();
        prog->startUp().Form_Load();
        EXPECT_EQ(testenv::readAll(data + "/settings/" + expected), damaged);
        EXPECT_TRUE(calls.contains("Options"));
        EXPECT_FALSE(prog->g.blnCancel);
    }
    EXPECT_TRUE(QFileInfo(data + "/settings/options.ini.bad").isDir());
    EXPECT_EQ(testenv::readAll(data + "/settings/options.ini.1.bad"), "earlier");
}

TEST_F(StartUpTest, ADamagedFileThatCannotBeSetAsideIsLeftAndStartUpSaysSo)
{
    WriteOptions(kRelease, 0);
    const QByteArray damaged = testenv::readAll(data + "/settings/options.ini");
    testenv::writeAll(data + "/settings/options.ini.bad", "0");
    for (int n = 1; n <= 99; ++n) testenv::writeAll(data + "/settings/options.ini." + QString::number(n) + ".bad", "n");
    Start();
    prog->startUp().Form_Load();
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_TRUE(fakes.prompter.texts().first().startsWith(
        "Problem in options.ini file.  Gallivex could not set it aside ("));
    EXPECT_TRUE(fakes.prompter.texts().first().contains(data + "/settings/options.ini\r"));
    EXPECT_EQ(fakes.prompter.messages.front().icon, platform::Icon::Critical);
    EXPECT_EQ(testenv::readAll(data + "/settings/options.ini"), damaged);
    EXPECT_FALSE(calls.contains("Options"));
    EXPECT_TRUE(prog->g.blnCancel);
}

TEST_F(StartUpTest, AFileWithoutAVersionIsSetAsideOnTheRecreateQuestion)
{
    const QByteArray kinds[] = {
        QByteArray(),                                          // empty
        bytes("\x89PNG\r\n\x1a\n\0\0garbage"),          // garbage
        bytes("\xff\xfe[\0M\0A\0M\0E\0]\0\r\0\n\0"),   // UTF-16
        QByteArray("[MAME]\r\nMame.exe Size=1000\r\n"),          // no [Miscellaneous]
    };
    int n = 0;
    for (const QByteArray& text : kinds) {
        SCOPED_TRACE(n);
        QDir(data + "/settings").removeRecursively();
        WriteOptions(kRelease, 1000);
        testenv::writeAll(data + "/settings/options.ini", text);
        calls.clear();
        fakes.prompter.messages.clear();
        fakes.prompter.answers = {Answer::Yes};
        Start();
        prog->startUp().Form_Load();
        ASSERT_FALSE(fakes.prompter.messages.empty());
        EXPECT_EQ(fakes.prompter.messages.front().text,
                  "The options.ini file must be recreated for this release.  Do you want to continue?");
        EXPECT_EQ(testenv::readAll(data + "/settings/options.ini.bad"), text);
        EXPECT_TRUE(calls.contains("Options"));
        ++n;
    }
}

TEST_F(StartUpTest, AZeroByteInOptionsIniLosesNothing)
{
    WriteOptions(kRelease, 1000);
    QByteArray text = testenv::readAll(data + "/settings/options.ini");
    text.replace("[MAME]\r\n", bytes("[MAME]\r\n; note\0\r\n"));
    testenv::writeAll(data + "/settings/options.ini", text);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        calls.clear();
        fakes.prompter.messages.clear();
        Start();
        prog->startUp().Form_Load();
        EXPECT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join('|').toStdString();
        EXPECT_FALSE(calls.contains("Options"));
        EXPECT_EQ(prog->g.strPath[Folder::ArcadeROM], root + "/roms");
        const QByteArray after = testenv::readAll(data + "/settings/options.ini");
        EXPECT_TRUE(after.contains(bytes("; note\0\r\nExecutable=mame\r\n")));
        EXPECT_TRUE(after.contains("Arcade ROMs=" + root.toUtf8() + "/roms\r\n"));
    }
}

TEST_F(StartUpTest, ChangeDetectionDecisionTable)
{
    struct Case {
        const char* name;
        qint64 storedExe;
        bool otherChanged, catverChanged;
        QStringList expected;
        bool openOptions;
    };
    const Case cases[] = {
        {"nothing changed", 1000, false, false, {"CreateMAMEIni"}, false},
        {"new MAME",
         999,
         true,
         true,
         {"BackupListInfoXml", "CreateListInfoXml", "CreateSupportFiles", "KillSoftsOther()", "CreateMAMEIni"},
         true},
        {"other.txt", 1000, true, true, {"CreateSupportFiles", "CreateMAMEIni"}, false},
        {"catver.ini", 1000, false, true, {"AddCatverToArcadeInfo", "AddCatverToOtherInfo", "CreateMAMEIni"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        WriteOptions(kRelease, c.storedExe);
        QDir().mkpath(data + "/support");
        testenv::writeAll(data + "/support/other.txt", QByteArray(c.otherChanged ? 6 : 5, 'o'));
        testenv::writeAll(data + "/support/catver.ini", QByteArray(c.catverChanged ? 8 : 7, 'c'));
        Start();
        prog->startUp().Form_Load();
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(form->blnOpenOptions, c.openOptions);
        // The sizes of this start are recorded.
        EXPECT_EQ(Opt("MAME", "Mame.exe Size"), "1000");
        EXPECT_EQ(Opt("Miscellaneous", "Other.txt Size"), c.otherChanged ? "6" : "5");
        EXPECT_EQ(Opt("Miscellaneous", "Catver.ini Size"), c.catverChanged ? "8" : "7");
    }
}

// A killed run leaves its temporary files behind; the next start removes them
// from its own folders and leaves every other file there alone.
TEST_F(StartUpTest, TemporaryFilesOfAKilledRunAreRemovedAtTheNextStart)
{
    WriteOptions(kRelease, 1000);
    QDir().mkpath(data + "/support");
    const QStringList leftovers = {
        data + "/output/.listinfo.xml.gallivex-Ab12Cd",   data + "/output/.arcadefavs.txt.gallivex-Cd34Ef",
        data + "/settings/.pong.cfg.gallivex-Ef56Gh",     data + "/settings/.options.ini.gallivex-Gh78Ij",
        data + "/output/soft/.a2600.txt.gallivex-Ij90Kl", data + "/temp/.mame.ini.gallivex-Kl12Mn",
        data + "/support/.other.txt.gallivex-Mn34Op",
    };
    for (const QString& f : leftovers) testenv::writeAll(f, "cut short");
    const QStringList users = {data + "/output/.listinfo.xml.backup", data + "/settings/options.ini.AbC123",
                               data + "/output/soft/notes.txt"};
    for (const QString& f : users) testenv::writeAll(f, "mine");
    Start();
    prog->startUp().Form_Load();
    ASSERT_FALSE(prog->g.blnCancel);
    for (const QString& f : leftovers) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : users) EXPECT_EQ(testenv::readAll(f), "mine") << f.toStdString();
}

// A stored listing cut short (a full disk, a killed run) with a changed
// other.txt: every start asks MAME for a new listing until one is whole, and
// no start ends over the cut file itself.
TEST_F(StartUpTest, ACutListingWithAChangedOtherTxtAsksMameAgain)
{
    const QString mameFolder = root + "/mame";
    QFile::remove(exe);
    ASSERT_TRUE(QFile::copy(testenv::fixture("fake-mame/mame"), exe));
    const QByteArray listing = testenv::readAll(testenv::fixture("machines/listinfo.xml"));
    const QByteArray cut = listing.left(3000);
    qputenv("FAKE_MAME_LISTING", QFile::encodeName(testenv::fixture("machines/listinfo.xml")));
    const auto unset = qScopeGuard([] {
        qunsetenv("FAKE_MAME_MODE");
        qunsetenv("FAKE_MAME_LISTING");
    });
    realDatabases = true;
    const struct {
        const char* mode;
        bool mameSucceeds;
    } cases[] = {{"listxml", true}, {"listxml-fail", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        qputenv("FAKE_MAME_MODE", c.mode);
        WriteOptions(kRelease, QFileInfo(exe).size());
        testenv::writeAll(data + "/output/listinfo.xml", cut);
        QDir().mkpath(data + "/support");
        testenv::writeAll(data + "/support/other.txt", testenv::readAll(testenv::fixture("machines/other.txt")));
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            QFile::remove(mameFolder + "/argv.txt");
            fakes.prompter.messages.clear();
            Start();
            prog->startUp().Form_Load();
            // MAME is asked while the listing is cut; a whole one and the same other.txt need nothing.
            EXPECT_EQ(QFileInfo::exists(mameFolder + "/argv.txt"), start == 1 || !c.mameSucceeds);
            if (c.mameSucceeds) {
                EXPECT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join('|').toStdString();
                EXPECT_FALSE(prog->g.blnFatalError);
                EXPECT_FALSE(prog->g.blnCancel);
                EXPECT_EQ(testenv::readAll(data + "/output/listinfo.xml"), listing);
                EXPECT_TRUE(testenv::readAll(data + "/output/arcadeinfo.txt").startsWith("\""));
                EXPECT_EQ(Opt("Miscellaneous", "Other.txt Size"),
                          QString::number(QFileInfo(data + "/support/other.txt").size()));
            } else {
                // MAME's own failure is what this start reports; the next one asks again.
                ASSERT_EQ(fakes.prompter.messages.size(), 1u);
                EXPECT_TRUE(fakes.prompter.texts().first().startsWith(
                    "The listinfo.xml was not created.  Gallivex will now close."));
                EXPECT_TRUE(prog->g.blnFatalError);
                EXPECT_EQ(testenv::readAll(data + "/output/listinfo.xml"), cut);
            }
        }
    }
}

// A list font size no list can show (a damaged options.ini) leaves the lists'
// font as it is instead of laying the rows out in giant letters.
TEST_F(StartUpTest, ListFontSizeOutsideASaneRangeIsNotApplied)
{
    for (const char* size : {"100000", "12"}) {
        SCOPED_TRACE(size);
        WriteOptions(Program::ProgramVersion(), 1000,
                     QStringLiteral("[Preferences Other]\r\nList Font Size=%1\r\n").arg(QLatin1String(size)));
        Start();
        prog->startUp().Form_Load();
        EXPECT_EQ(prog->g.strListFontSize, size);
        // 10 is the size every control takes from the GUI font.
        EXPECT_EQ(form->lvAll->font().pointSize(), QByteArray(size) == "12" ? 12 : 10);
        EXPECT_EQ(form->lvAvailable->font().pointSize(), QByteArray(size) == "12" ? 12 : 10);
    }
}

// A MAME executable that is not where options.ini says (moved, or on a drive
// that is not mounted) is no fault of options.ini: start-up says which file it
// misses and opens Options with the user's own options, until the user points
// at MAME or cancels. options.ini stays where it is, with all it holds.
TEST_F(StartUpTest, MissingMameExecutableOpensOptionsWithTheUsersFolders)
{
    auto missing = [](const QString& path) {
        return "Cannot find the MAME executable:\r" + path +
               "\r\rGallivex will open Options so you can select it.  If it is on a drive that is not mounted, "
               "press OK here, then Cancel in Options, mount the drive and start Gallivex again.";
    };
    testenv::writeAll(root + "/moved/mame", QByteArray(1000, 'x'));
    testenv::writeAll(root + "/newer/mame", QByteArray(1200, 'x'));
    struct Case {
        const char* name;
        QStringList picks;  // the MAME folder chosen at each opening; "" cancels
        bool cancelled;
        QStringList expectedCalls;
        const char* storedSize;
    };
    const Case cases[] = {
        {"cancelled", {""}, true, {"Options"}, "1000"},
        {"the same MAME elsewhere", {root + "/moved"}, false, {"Options", "CreateMAMEIni"}, "1000"},
        {"a wrong place, then a new MAME",
         {root + "/nowhere", root + "/newer"},
         false,
         {"Options", "Options", "BackupListInfoXml", "CreateListInfoXml", "CreateSupportFiles", "KillSoftsOther()",
          "CreateMAMEIni"},
         "1200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        fakes.prompter.messages.clear();
        WriteOptions(kRelease, 1000);
        const QString opt = data + "/settings/options.ini";
        const QByteArray before = testenv::readAll(opt);
        QFile::remove(exe);
        Start();
        struct Seen {
            QString mame, executable, arcadeROMs;
        };
        std::vector<Seen> seen;
        QStringList picks = c.picks;
        onOptions = [&] {
            core::Globals& g = prog->g;
            seen.push_back({g.strPath[Folder::MAME], g.strExecutable, g.strPath[Folder::ArcadeROM]});
            const QString pick = picks.takeFirst();
            if (pick.isEmpty()) g.blnCancel = true;
            else g.strPath[Folder::MAME] = pick;
        };
        prog->startUp().Form_Load();
        onOptions = nullptr;

        QStringList expectedTexts = {missing(exe)};
        for (qsizetype i = 1; i < c.picks.size(); ++i) expectedTexts << missing(c.picks[i - 1] + "/mame");
        EXPECT_EQ(fakes.prompter.texts(), expectedTexts);
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(prog->g.blnCancel, c.cancelled);
        // Options opened with the user's folders, not the empty ones of a first run.
        ASSERT_EQ(seen.size(), size_t(c.picks.size()));
        EXPECT_EQ(seen[0].mame, root + "/mame");
        for (const Seen& s : seen) {
            EXPECT_EQ(s.executable, "mame");
            EXPECT_EQ(s.arcadeROMs, root + "/roms");
        }
        // options.ini stays in place with the user's content; nothing is set aside.
        EXPECT_EQ(QDir(data + "/settings").entryList({"options.ini*"}, QDir::Files | QDir::Dirs | QDir::Hidden),
                  QStringList{"options.ini"});
        if (c.cancelled) {
            EXPECT_EQ(testenv::readAll(opt), before);
        } else {
            EXPECT_TRUE(testenv::readAll(opt).contains("Arcade ROMs=" + root.toUtf8() + "/roms\r\n"));
            EXPECT_EQ(Opt("MAME", "Mame.exe Size"), c.storedSize);
        }
    }
}

// The favourites check after a MAME update or a new catver.ini that cannot
// write (a full disk) says which file and why, and ends the start as other
// failed start-up writes do: options.ini, the favourites and their changes log
// stay as they were, and the next start with room on the disk does the check.
TEST_F(StartUpTest, AFailedWriteOfTheFavouritesCheckKeepsOptionsIni)
{
    const QString log = data + "/output/arcadechanges.txt";
    const QString favs = data + "/output/arcadefavs.txt";
    const QByteArray logBefore = QByteArray(100, 'x') + "\r\n";
    const QByteArray longRecord = "\"pacman\",\"" + QByteArray(200, 'P') + "\"\r\n";
    struct Case {
        const char* name;
        qint64 storedExe;
        int catverSize;
        QByteArray favourites;
        QString failing;
        QByteArray favsAfter, logAfter;
    };
    const Case cases[] = {
        // The dropped favourite does not fit into the changes log.
        {"new MAME, changes log", 999, 7, "\"pacman\",\"P\"\r\n\"gone\",\"Gone\"\r\n", log, longRecord,
         logBefore + "gone\r\n"},
        // Nothing dropped; the refreshed favourites do not fit.
        {"new catver.ini, favourites", 1000, 8, "\"pacman\",\"P\"\r\n", favs, longRecord, logBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOptions(kRelease, c.storedExe);
        const QString opt = data + "/settings/options.ini";
        const QByteArray optBefore = testenv::readAll(opt);
        ASSERT_GT(optBefore.size(), logBefore.size());
        QDir().mkpath(data + "/support");
        testenv::writeAll(data + "/support/other.txt", QByteArray(5, 'o'));
        testenv::writeAll(data + "/support/catver.ini", QByteArray(c.catverSize, 'c'));
        testenv::writeAll(data + "/output/arcadeinfo.txt", longRecord);
        testenv::writeAll(favs, c.favourites);
        testenv::writeAll(log, logBefore);
        calls.clear();
        fakes.prompter.messages.clear();
        Start();
        {
            const testenv::FileSizeLimit full(logBefore.size());
            prog->startUp().Form_Load();
        }
        ASSERT_EQ(fakes.prompter.messages.size(), 1u) << fakes.prompter.texts().join('|').toStdString();
        EXPECT_EQ(fakes.prompter.messages[0].text,
                  "Error In Form_Load: Cannot write " + c.failing + ": File too large\rLine Number: 190");
        EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Critical);
        EXPECT_TRUE(prog->g.blnCancel);
        EXPECT_FALSE(calls.contains("Options"));
        EXPECT_EQ(QDir(data + "/settings").entryList({"options.ini*"}, QDir::Files | QDir::Dirs | QDir::Hidden),
                  QStringList{"options.ini"});
        EXPECT_EQ(testenv::readAll(opt), optBefore);
        EXPECT_EQ(testenv::readAll(favs), c.favourites);
        EXPECT_EQ(testenv::readAll(log), logBefore);

        // With room on the disk the next start finds the same change and finishes the check.
        fakes.prompter.messages.clear();
        Start();
        prog->startUp().Form_Load();
        EXPECT_FALSE(prog->g.blnCancel);
        EXPECT_EQ(testenv::readAll(favs), c.favsAfter);
        EXPECT_EQ(testenv::readAll(log), c.logAfter);
        EXPECT_EQ(Opt("MAME", "Mame.exe Size"), "1000");
        EXPECT_EQ(Opt("Miscellaneous", "Catver.ini Size"), QString::number(c.catverSize));
    }
}

// The changes log is read for the favourites check only when it is a regular
// file: a FIFO there held every start for ever, a link to a device filled the
// disk. Anything else ends the check on its error path, with nothing written
// beside the device and every file as it was.
TEST_F(StartUpTest, AChangesLogThatIsNoFileIsNotReadAtAStart)
{
    const QString log = data + "/output/arcadechanges.txt";
    const QString favs = data + "/output/arcadefavs.txt";
    const QByteArray favourites = "\"pacman\",\"P\"\r\n\"gone\",\"Gone\"\r\n";
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to /dev/zero");
        WriteOptions(kRelease, 999);  // a new MAME: the check runs
        const QString opt = data + "/settings/options.ini";
        const QByteArray optBefore = testenv::readAll(opt);
        QDir().mkpath(data + "/support");
        testenv::writeAll(data + "/support/other.txt", QByteArray(5, 'o'));
        testenv::writeAll(data + "/support/catver.ini", QByteArray(7, 'c'));
        testenv::writeAll(data + "/output/arcadeinfo.txt", "\"pacman\",\"P\"\r\n");
        testenv::writeAll(favs, favourites);
        QFile::remove(log);
        std::optional<testenv::Fifo> pipe;
        if (fifo) pipe.emplace(log);
        else ASSERT_TRUE(QFile::link("/dev/zero", log));
        fakes.prompter.messages.clear();
        Start();
        {
            // Bounds a copy that reads on (the guard of this test, not the program's).
            const testenv::FileSizeLimit guard(qint64(64) << 20);
            prog->startUp().Form_Load();
        }
        ASSERT_EQ(fakes.prompter.messages.size(), 1u) << fakes.prompter.texts().join('|').toStdString();
        EXPECT_EQ(fakes.prompter.messages[0].text,
                  "Error In Form_Load: Cannot write " + log + ": not a file\rLine Number: 190");
        EXPECT_TRUE(prog->g.blnCancel);
        EXPECT_EQ(testenv::readAll(opt), optBefore);
        EXPECT_EQ(testenv::readAll(favs), favourites);
        for (const QString& folder : {data + "/output", QStringLiteral("/dev")})
            for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
                EXPECT_FALSE(core::IsTemporaryFileName(name)) << (folder + "/" + name).toStdString();
        pipe.reset();  // its writer is let go by the FIFO's name
        QFile::remove(log);
    }
}

// An options.ini that is there but gives no end (a file of /proc linked in,
// whose size says 0) is read no further than the text limit: the start names
// the file and what failed, and ends with the file as it is.
TEST_F(StartUpTest, AnOptionsIniWithoutAnEndIsNamedAndLeftAsItIs)
{
    WriteOptions(kRelease, 1000);
    const QString opt = data + "/settings/options.ini";
    QFile::remove(opt);
    ASSERT_TRUE(QFile::link("/proc/self/pagemap", opt));
    Start();
    {
        const testenv::MemoryLimit memory(qint64(1) << 30);
        prog->startUp().Form_Load();
    }
    ASSERT_EQ(fakes.prompter.messages.size(), 1u) << fakes.prompter.texts().join('|').toStdString();
    EXPECT_EQ(fakes.prompter.messages[0].text,
              "Error In Form_Load: Cannot read " + opt +
                  ": no end found within 64 MB past its size of 0 bytes\rLine Number: 190");
    EXPECT_TRUE(prog->g.blnCancel);
    EXPECT_EQ(QFileInfo(opt).symLinkTarget(), "/proc/self/pagemap");
    EXPECT_EQ(QDir(data + "/settings").entryList({"options.ini*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
              QStringList{"options.ini"});
}

TEST_F(StartUpTest, FavouritesRewrittenOrDroppedWithTheChangesLog)
{
    WriteOptions(kRelease, 1000);
    Start();
    prog->g.strDataPath = data;
    prog->g.strOptionsIni = data + "/settings/options.ini";
    testenv::writeAll(data + "/output/arcadeinfo.txt", "\"pacman\",\"Pac-Man (new)\"\r\n\"galaga\",\"Galaga\"\r\n");
    testenv::writeAll(data + "/output/arcadefavs.txt", "\"PacMan\",\"Pac-Man (old)\"\r\n\"gone\",\"Gone\"\r\n");
    testenv::writeAll(data + "/output/arcadechanges.txt", "earlier\r\n");
    prog->startUp().VerifyFavoritesArcade();
    EXPECT_EQ(testenv::readAll(data + "/output/arcadefavs.txt"), "\"pacman\",\"Pac-Man (new)\"\r\n");
    EXPECT_EQ(testenv::readAll(data + "/output/arcadechanges.txt"), "earlier\r\ngone\r\n");
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(fakes.prompter.messages[0].title, "Verify Favorites");

    // A changes log that cannot take the dropped names (a full disk) keeps the favourites as they were.
    // (The log is larger than the rewritten favourites, so only the log meets the limit.)
    const QByteArray favsBefore = "\"pacman\",\"Pac-Man (new)\"\r\n\"lost\",\"Lost\"\r\n";
    const QByteArray logBefore = QByteArray(100, 'x') + "\r\n";
    testenv::writeAll(data + "/output/arcadefavs.txt", favsBefore);
    testenv::writeAll(data + "/output/arcadechanges.txt", logBefore);
    {
        const testenv::FileSizeLimit full(logBefore.size());
        EXPECT_THROW(prog->startUp().VerifyFavoritesArcade(), std::runtime_error);
    }
    EXPECT_EQ(testenv::readAll(data + "/output/arcadefavs.txt"), favsBefore);
    EXPECT_EQ(testenv::readAll(data + "/output/arcadechanges.txt"), logBefore);

    // Every other favourite vanished: dropped, then the list is gone and its view off.
    fakes.prompter.messages.clear();
    testenv::writeAll(data + "/output/otherinfo.txt", "\"a2600\",\"Atari 2600\"\r\n");
    testenv::writeAll(data + "/output/otherfavs.txt", "\"x\",\"X\"\r\n\"y\",\"Y\"\r\n");
    prog->g.blnFavoriteOther = true;
    prog->startUp().VerifyFavoritesOther();
    EXPECT_FALSE(QFileInfo::exists(data + "/output/otherfavs.txt"));
    EXPECT_EQ(testenv::readAll(data + "/output/otherchanges.txt"), "x\r\ny\r\n");
    EXPECT_FALSE(prog->g.blnFavoriteOther);
    EXPECT_EQ(Opt("View", "Favorite Other"), "False");
    ASSERT_EQ(fakes.prompter.messages.size(), 2u);
    EXPECT_TRUE(fakes.prompter.messages[1].text.startsWith("Your favorite Other Machine list is now empty."));
}

TEST_F(StartUpTest, AnEmptyDatabaseNeverEmptiesTheFavourites)
{
    WriteOptions(Program::ProgramVersion(), 1000);
    Start();
    prog->g.strDataPath = data;
    prog->g.strOptionsIni = data + "/settings/options.ini";
    prog->g.blnFavoriteArcade = true;
    prog->g.blnFavoriteOther = true;
    const QByteArray arcadeFavs = "\"pacman\",\"Pac-Man\"\r\n";
    const QByteArray otherFavs = "\"a2600\",\"Atari 2600\"\r\n";
    testenv::writeAll(data + "/output/arcadefavs.txt", arcadeFavs);
    testenv::writeAll(data + "/output/otherfavs.txt", otherFavs);
    for (const QByteArray& empty : {QByteArray(), QByteArray("\r\n")}) {
        testenv::writeAll(data + "/output/arcadeinfo.txt", empty);
        testenv::writeAll(data + "/output/otherinfo.txt", empty);

        prog->startUp().VerifyFavoritesArcade();
        prog->startUp().VerifyFavoritesOther();

        EXPECT_EQ(testenv::readAll(data + "/output/arcadefavs.txt"), arcadeFavs);
        EXPECT_EQ(testenv::readAll(data + "/output/otherfavs.txt"), otherFavs);
        EXPECT_FALSE(QFileInfo::exists(data + "/output/arcadechanges.txt"));
        EXPECT_FALSE(QFileInfo::exists(data + "/output/otherchanges.txt"));
        EXPECT_TRUE(prog->g.blnFavoriteArcade);
        EXPECT_TRUE(prog->g.blnFavoriteOther);
        EXPECT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join("\n").toStdString();
    }
}

// A tiny HTTP server on 127.0.0.1 that answers every request with `body`,
// its length announced or (`announced` false) only ended by the close, once
// `delayMs` have passed (never when negative). With `dripMs` only its first
// byte goes then, and the rest a byte every `dripMs`, as from a slow site.
// With `bodyAfterMs` the header goes alone, and the body that much later.
class LocalSite {
public:
    explicit LocalSite(QByteArray body, bool announced = true, int delayMs = 0, int dripMs = 0, int bodyAfterMs = 0)
        : body_(std::move(body))
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [=, this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [=, this] {
                    s->readAll();
                    if (delayMs < 0) return;
                    QTimer::singleShot(delayMs, Qt::PreciseTimer, s, [=, this] {
                        const QByteArray length = announced
                                                      ? "Content-Length: " + QByteArray::number(body_.size()) + "\r\n"
                                                      : QByteArray();
                        const QByteArray header = "HTTP/1.1 200 OK\r\n" + length + "Connection: close\r\n\r\n";
                        if (bodyAfterMs > 0) {
                            s->write(header);
                            QTimer::singleShot(bodyAfterMs, Qt::PreciseTimer, s, [=, this] { Send(s, {}, dripMs); });
                        } else {
                            Send(s, header, dripMs);
                        }
                    });
                });
            }
        });
    }
    QString url() const { return QString("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    // `header` (if any) and the body, or its first byte and the rest dripping.
    void Send(QTcpSocket* s, const QByteArray& header, int dripMs)
    {
        s->write(header + body_.left(dripMs > 0 ? 1 : body_.size()));
        if (dripMs <= 0) {
            s->disconnectFromHost();
            return;
        }
        auto* drip = new QTimer(s);
        drip->setTimerType(Qt::PreciseTimer);
        QObject::connect(drip, &QTimer::timeout, s, [this, s, drip, sent = qsizetype(1)]() mutable {
            s->write(body_.mid(sent++, 1));
            if (sent < body_.size()) return;
            drip->stop();
            s->disconnectFromHost();
        });
        drip->start(dripMs);
    }

    QByteArray body_;
    QTcpServer server_;
};

TEST_F(StartUpTest, NewsAtStartByDateAndMarker)
{
    struct Case {
        QByteArray news;
        bool shown;
        QString storedAfter;
    };
    const Case cases[] = {
        {"20260315 New release.", true, "2026-03-15"},
        {"20260101 Same day as the last news.", false, "2026-01-01"},
        {"20251224 Older news.", false, "2026-01-01"},
        {"20200101;Always shown.", true, "1899-12-30"},
        {"garbage!", false, "2026-01-01"},  // no date: silently not shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.news.toStdString());
        LocalSite site(c.news);
        WriteOptions(kRelease, 1000, "Web Site=" + site.url() + "\r\n");
        Start(true);
        fakes.beeper.beeps.clear();
        prog->startUp().Form_Load();
        ASSERT_FALSE(prog->g.blnCancel);
        prog->startUp().NewsAtStart();
        EXPECT_EQ(form->fraVerify->title() == "Gallivex News", c.shown);
        EXPECT_EQ(prog->g.intPageShown, c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(form->rtfVerify->toPlainText(), QString::fromUtf8(c.news));
            EXPECT_EQ(fakes.beeper.beeps.size(), 5u);
            EXPECT_FALSE(form->cmdFind->isEnabled());
        }
        EXPECT_EQ(Opt("Miscellaneous", "News"), c.storedAfter);
        EXPECT_TRUE(fakes.prompter.messages.empty());
    }
}

// options.ini is the user's file: each write of it keeps the permissions the
// user gave it.
TEST_F(StartUpTest, EveryWriteOfOptionsIniKeepsItsPermissions)
{
    LocalSite site("20260315 New release.");
    const QString opt = data + "/settings/options.ini";
    auto chmod644 = [&] { ::chmod(QFile::encodeName(opt).constData(), 0644); };
    struct Case {
        const char* write;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"start-up", [&] {}},
        {"Options OK",
         [&] {
             frmOptions dialog(*prog);
             dialog.Form_Activate();
             for (QLineEdit* box : {dialog.txtSamPath, dialog.txtArtworkPath, dialog.txtCtrlrPath,
                                    dialog.txtCheatPath, dialog.txtPluginsPath, dialog.txtLanguagePath}) {
                 QDir().mkpath(root + "/" + box->objectName());
                 box->setText(root + "/" + box->objectName());
             }
             dialog.cmdOK->click();
             ASSERT_EQ(dialog.result(), QDialog::Accepted) << fakes.prompter.texts().join("|").toStdString();
         }},
        {"the saved view", [&] { prog->startUp().SaveViewSettings(); }},
        {"the gradient",
         [&] {
             shell::frmGradient dialog(*prog);
             ASSERT_TRUE(dialog.Form_Load());
             dialog.cmdOK->click();
         }},
        {"the news read", [&] { prog->startUp().NewsAtStart(); }},
    };
    QDir().mkpath(root + "/roms");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        WriteOptions(kRelease, 1000, "Web Site=" + site.url() + "\r\n");
        chmod644();
        const QByteArray before = testenv::readAll(opt);
        Start(true);
        prog->startUp().Form_Load();
        ASSERT_FALSE(prog->g.blnCancel);
        // Start-up has written the file; each later write starts from 644 again.
        if (std::string_view(c.write) != "start-up") chmod644();
        const QByteArray written = testenv::readAll(opt);
        c.run();
        EXPECT_NE(testenv::readAll(opt), std::string_view(c.write) == "start-up" ? before : written);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(opt).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_EQ(QDir(data + "/settings").entryList(QDir::Files | QDir::Hidden), QStringList{"options.ini"});
    }
}

// A write of options.ini the program makes on its own that fails (a full disk)
// is told once, naming the file and the reason; the old file stays and
// nothing is thrown out of the handler.
TEST_F(StartUpTest, AFailedSaveOfOptionsIsToldAndThrowsNothing)
{
    LocalSite site("20260315 New release.");
    const QString opt = data + "/settings/options.ini";
    struct Case {
        const char* write;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the saved view", [&] { prog->startUp().SaveViewSettings(); }},
        {"the gradient",
         [&] {
             shell::frmGradient dialog(*prog);
             ASSERT_TRUE(dialog.Form_Load());
             prog->g.lngGradientColor = 0x123456;
             dialog.cmdOK_Click();
         }},
        {"the news read", [&] { prog->startUp().NewsAtStart(); }},
    };
    QDir().mkpath(root + "/roms");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        WriteOptions(kRelease, 1000, "Web Site=" + site.url() + "\r\n");
        Start(true);
        prog->startUp().Form_Load();
        ASSERT_FALSE(prog->g.blnCancel);
        prog->g.strListView = "Available Arcade Machines";
        const QByteArray before = testenv::readAll(opt);
        fakes.prompter.messages.clear();
        {
            const testenv::FileSizeLimit full(16);
            EXPECT_NO_THROW(c.run());
        }
        EXPECT_EQ(testenv::readAll(opt), before);
        ASSERT_EQ(fakes.prompter.messages.size(), 1u) << fakes.prompter.texts().join("|").toStdString();
        EXPECT_EQ(fakes.prompter.messages[0].text.toStdString(), ("Cannot write " + opt + ": File too large").toStdString());
        EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Critical);
    }
}

TEST_F(StartUpTest, NewsClosedDuringItsFetchIsNeitherShownNorMarkedRead)
{
    // At start and from the Help menu; the close handled at once, or queued by
    // the window system behind the fetch (as a click on the close box is).
    for (const bool atStart : {true, false})
        for (const bool queued : {false, true}) {
            SCOPED_TRACE(std::string(atStart ? "at start" : "Help menu") + (queued ? ", queued" : ""));
            WriteOptions(Program::ProgramVersion(), 1000);
            Start();
            prog->startUp().Form_Load();
            ASSERT_FALSE(prog->g.blnCancel);
            form->onQueryUnload = [this] { return prog->startUp().Form_QueryUnload(); };
            form->show();
            fakes.beeper.beeps.clear();
            fakes.network.handler = [this, queued](const QString&) {
                if (queued)
                    QCoreApplication::postEvent(form->windowHandle(), new QCloseEvent);
                else
                    form->close();
                return platform::HttpReply{true, 200, "20260315 New release.", {}};
            };
            if (atStart)
                prog->startUp().NewsAtStart();
            else
                prog->startUp().News();
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(Opt("Miscellaneous", "News"), "2026-01-01");
            EXPECT_NE(form->fraVerify->title(), "Gallivex News");
            EXPECT_EQ(prog->g.intPageShown, 0);
            EXPECT_TRUE(fakes.beeper.beeps.empty());
            EXPECT_TRUE(fakes.prompter.messages.empty());
        }
}

TEST_F(StartUpTest, ClosingWhileTheStartUpNewsIsFetchedEndsTheProgram)
{
    WriteOptions(Program::ProgramVersion(), 1000);
    Start();
    prog->startUp().instanceName = "gallivex-news-close-test-" + QString::number(QCoreApplication::applicationPid());
    fakes.network.handler = [this](const QString&) {
        QCoreApplication::postEvent(form->windowHandle(), new QCloseEvent);
        return platform::HttpReply{true, 200, "20260315 New release.", {}};
    };
    EXPECT_FALSE(prog->startUp().Main());  // no event loop is left running without a window
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Opt("Miscellaneous", "News"), "2026-01-01");
}

// A start abandoned once the window's load has begun a picture read (the
// window closed while the start-up news is fetched) returns without the event
// loop; the run frees the window all the same, and with it stops and joins
// its reads: nothing is left reading while the program ends.
TEST(ProgramRun, AStartAbandonedAfterItsLoadFreesTheWindowAndJoinsItsReads)
{
    testenv::ensureApp();
    PreparedStart p("gallivex-abandoned", [](const QString& root) {
        const QString data = root + "/appdata/Gallivex";
        const QString snap = root + "/snap";
        QImage noise(1024, 1024, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgb(x * 7 ^ y, y * 13 ^ x, x * y));
        testenv::writeAll(snap + "/foogame.png", testenv::ArithmeticJpegOf(noise, false, 100, true));
        QFile::remove(data + "/settings/!skipnews.txt");
        QFile options(data + "/settings/options.ini");
        ASSERT_TRUE(options.open(QIODevice::Append));
        options.write("[View]\r\nList View=All Arcade Machines\r\nAll Key=k.foogame\r\nSnapshots=True\r\n"
                      "[Core Output Directory Options]\r\nSnapshot=" + snap.toUtf8() + "\r\n");
    });
    Program& prog = p.prog();
    QPointer<QLabel> shots;
    bool reading = false;
    p.fakes.network.handler = [&](const QString&) {
        shots = prog.form().imgShots;
        reading = testenv::pictureReading(prog.mainWindow);
        QCoreApplication::postEvent(prog.form().windowHandle(), new QCloseEvent);
        return platform::HttpReply{true, 200, "20260315 New release.", {}};
    };
    int status = -1;
    {
        const testenv::EndsWithin bounded(30, "the program's run");
        status = RunProgram(testenv::app(), prog);
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(reading) << "the snapshot's read had ended before the start was abandoned";
    EXPECT_TRUE(shots.isNull()) << "the window, and its picture reads, outlived the run";
    EXPECT_FALSE(prog.mainWindow);
}

// A port that takes no connection: its listening socket's one-place queue
// holds a connection nobody accepts, so the next one is never made.
class FullPort {
public:
    FullPort()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&at), size), 0);
        EXPECT_EQ(::listen(listener_, 0), 0);
        EXPECT_EQ(::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size), 0);
        port_ = ntohs(at.sin_port);
        filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_EQ(::connect(filler_, reinterpret_cast<sockaddr*>(&at), size), 0);
    }
    ~FullPort()
    {
        ::close(filler_);
        ::close(listener_);
    }
    QString url() const { return QString("http://127.0.0.1:%1").arg(port_); }

private:
    int listener_ = -1, filler_ = -1;
    quint16 port_ = 0;
};

// The news fetch gives the connection 2 s, then waits up to 4 s for the
// answer, 6 s in all: news that comes 3 s after the request is shown, and so
// is news whose header comes first, each part within the wait; a request never
// answered, a connection never made, or an answer that keeps coming too
// slowly, is given up after its own time-out, with the message.
TEST_F(StartUpTest, NewsFetchWaitsForTheConnectionThenForTheAnswer)
{
    const QString unreachable = "Unable to retrieve news.  This may mean that you are not connected to the Internet "
                                "or there is a problem with the website.";
    struct Case {
        const char* name;
        int answerAfterMs;  // -1 never; 0 with no connection made
        bool shown;
        double atLeast, atMost;  // seconds until the news or the message (Qt's time-outs may come 5 % early)
        int dripMs = 0;          // the body a byte at a time, this far apart
        int bodyAfterMs = 0;     // the header first, alone, and the body this much later
    };
    const Case cases[] = {
        {"news 3 s after the request", 3000, true, 2.9, 4.5},
        {"a request never answered", -1, false, 3.7, 5.0},
        {"a connection never made", 0, false, 1.8, 3.5},
        // Each byte within the 4 s wait, the last one only at 15 s.
        {"a byte every 3 s until 15 s", 3000, false, 5.6, 6.5, 3000},
        // Each wait within 4 s, the whole within 6 s.
        {"the header 1 s after the request, the news 3.5 s after the header", 1000, true, 4.4, 5.9, 0, 3500},
    };
    const QByteArray news = "20260315 New release.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<LocalSite> site;
        std::optional<FullPort> full;
        if (c.answerAfterMs != 0) site.emplace(c.dripMs ? news.left(5) : news, true, c.answerAfterMs, c.dripMs, c.bodyAfterMs);
        else full.emplace();
        WriteOptions(kRelease, 1000, "Web Site=" + (site ? site->url() : full->url()) + "\r\n");
        Start(true);
        prog->startUp().Form_Load();
        ASSERT_FALSE(prog->g.blnCancel);
        fakes.prompter.messages.clear();
        QElapsedTimer waited;
        waited.start();
        prog->startUp().NewsAtStart();
        const double seconds = waited.elapsed() / 1000.0;
        EXPECT_GE(seconds, c.atLeast);
        EXPECT_LE(seconds, c.atMost);
        EXPECT_EQ(form->fraVerify->title() == "Gallivex News", c.shown);
        if (c.shown) {
            EXPECT_EQ(form->rtfVerify->toPlainText(), "20260315 New release.");
            EXPECT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join("|").toStdString();
        } else {
            ASSERT_EQ(fakes.prompter.messages.size(), 1u);
            EXPECT_EQ(fakes.prompter.messages[0].text, unreachable);
        }
    }
}

// The downloads wait briefly for each part of the answer but give the whole
// far longer: an answer that keeps coming for longer than the connection's
// and the receive's time-outs together, within the whole bound, comes whole;
// a request never answered is given up after the receive's time-out, not the
// whole bound.
TEST(QtNetworkTest, AnAnswerSlowerThanTheWaitsTogetherComesWholeWithinTheWholeBound)
{
    testenv::ensureApp();
    struct Case {
        const char* name;
        int answerAfterMs, dripMs, wholeMs;
        bool ok;
        double atLeast, atMost;  // seconds (Qt's time-outs may come 5 % early)
    };
    const Case cases[] = {
        {"10 bytes, the last at 2.7 s", 0, 300, 6000, true, 2.0, 5.0},
        {"a request never answered", -1, 0, 12000, false, 0.9, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSite site("PK-archive", true, c.answerAfterMs, c.dripMs);
        QElapsedTimer waited;
        waited.start();
        const platform::HttpReply reply = platform::QtNetwork().get(site.url(), 1000, 1000, c.wholeMs, 1024);
        const double seconds = waited.elapsed() / 1000.0;
        EXPECT_GE(seconds, c.atLeast);
        EXPECT_LE(seconds, c.atMost);
        EXPECT_EQ(reply.ok, c.ok) << reply.errorText.toStdString();
        EXPECT_EQ(reply.body, c.ok ? QByteArray("PK-archive") : QByteArray());
    }
}

TEST_F(StartUpTest, NewsUnreachableSaysSoAndUpdatesCompareVersions)
{
    // Every news message, at start and from the Help menu, shows with the normal pointer.
    bool busyPointer = false;
    fakes.prompter.onMessage = [&busyPointer](const platform::Message&) {
        const QCursor* c = QApplication::overrideCursor();
        busyPointer = busyPointer || (c && c->shape() == Qt::WaitCursor);
    };
    const QString unreachable = "Unable to retrieve news.  This may mean that you are not connected to the Internet "
                                "or there is a problem with the website.";
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const QString url = QString("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        WriteOptions(kRelease, 1000, "Web Site=" + url + "\r\n");
        Start(true);
        prog->startUp().Form_Load();
        prog->startUp().NewsAtStart();
        prog->startUp().News();
        ASSERT_EQ(fakes.prompter.messages.size(), 2u);
        for (const platform::Message& m : fakes.prompter.messages) {
            EXPECT_EQ(m.text, unreachable);
            EXPECT_EQ(m.title, "Gallivex News");
            EXPECT_EQ(m.icon, platform::Icon::Information);
        }
    }
    {
        // News without a date: the Help menu's News says why; start-up stays silent.
        LocalSite site("garbage!");
        WriteOptions(kRelease, 1000, "Web Site=" + site.url() + "\r\n");
        Start(true);
        fakes.prompter.messages.clear();
        prog->startUp().Form_Load();
        prog->startUp().News();
        ASSERT_EQ(fakes.prompter.messages.size(), 1u);
        EXPECT_TRUE(fakes.prompter.messages[0].text.startsWith("Error in News: "));
        EXPECT_EQ(fakes.prompter.messages[0].title, "Gallivex News");
        EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Information);
    }
    EXPECT_FALSE(busyPointer);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    fakes.prompter.onMessage = nullptr;
    struct Case {
        QString version;
        QString message;
    };
    const Case cases[] = {
        {"10.4.0", "No updates available.  You are running the current version of Gallivex."},
        {"10.4.1", "There is a new version of Gallivex available."},
        {"99.0.0", "There is a new version of Gallivex available."},
        {"10.3.9", "You are running a newer version of Gallivex than the one available on the website."},
        {"0.0.1", "You are running a newer version of Gallivex than the one available on the website."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        // Only a version at or after character 1000 counts.
        LocalSite site("Version 0.0.0<br>" + QByteArray(1000, ' ') + "Version " + c.version.toUtf8() + "<br>");
        WriteOptions(kRelease, 1000, "Web Site=" + site.url() + "\r\n");
        Start(true);
        fakes.prompter.messages.clear();
        prog->startUp().Form_Load();
        prog->startUp().Updates();
        ASSERT_EQ(fakes.prompter.messages.size(), 1u);
        EXPECT_TRUE(fakes.prompter.messages[0].text.startsWith(c.message)) << fakes.prompter.messages[0].text.toStdString();
        EXPECT_EQ(fakes.prompter.messages[0].title, "Check For Update");
    }
}

// News or an update page larger than the limit is not taken in, and the user
// is told why, whether the site announces its length or not.
TEST_F(StartUpTest, NewsOrAnUpdatePageLargerThanTheLimitIsNotTakenIn)
{
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "length announced" : "length not announced");
        LocalSite site("20260315 " + QByteArray(64 * 1024, 'x'), announced);
        WriteOptions(kRelease, 1000, "Web Site=" + site.url() + "\r\n");
        Start(true);
        fakes.prompter.messages.clear();
        prog->startUp().Form_Load();
        prog->startUp().textLimitBytes = 1024;
        prog->startUp().NewsAtStart();
        prog->startUp().News();
        prog->startUp().Updates();
        const QString tooLarge = "The news on the website is larger than 1 KB, so Gallivex does not show it.";
        EXPECT_EQ(fakes.prompter.texts(),
                  (QStringList{tooLarge, tooLarge,
                               "Error checking for updates.  The page on the website is larger than 1 KB."}));
        EXPECT_NE(form->fraVerify->title(), "Gallivex News");
        EXPECT_EQ(Opt("Miscellaneous", "News"), "2026-01-01");
    }
    // Without a limit set by a test, the program's own applies.
    Start();
    prog->startUp().News();
    ASSERT_FALSE(fakes.network.limits.empty());
    EXPECT_EQ(fakes.network.limits.back(), qint64(64) << 20);
}

TEST_F(StartUpTest, SecondInstanceHandsOverToTheRunningCopy)
{
    testenv::ensureApp();
    const QString name = "gallivex-test-" + QString::number(QCoreApplication::applicationPid());
    app::SingleInstance first(name);
    ASSERT_TRUE(first.TryBecomePrimary());
    std::optional<quint32> shownAt;
    first.onShowRequest = [&](quint32 userTime) { shownAt = userTime; };

    app::SingleInstance second(name);
    EXPECT_FALSE(second.TryBecomePrimary());
    bool answered = false;
    std::thread other([&] { answered = second.AskRunningCopyToShow(123456, 3000) == app::SingleInstance::Answer::Shown; });
    QElapsedTimer t;
    t.start();
    while (!shownAt && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    other.join();
    EXPECT_EQ(shownAt, std::optional<quint32>(123456)) << "the later start's time is what the window is shown as of";
    EXPECT_TRUE(answered);
}

TEST_F(StartUpTest, SecondStartHandsOverAndEndsWithoutLoading)
{
    const QString name = "gallivex-main-test-" + QString::number(QCoreApplication::applicationPid());
    bool carriedOn = true, shown = false;
    {
        const testenv::RunningCopy first(name);
        ASSERT_TRUE(first.primary());
        Start();
        prog->startUp().instanceName = name;
        carriedOn = prog->startUp().Main();
        shown = first.shown();
    }

    EXPECT_FALSE(carriedOn);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(prog->startUp().handedOver());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data));  // start-up never ran
}

TEST_F(StartUpTest, CloseWhileMameRunsWaitsForItToEnd)
{
    WriteOptions(kRelease, 1000);
    Start();
    prog->startUp().Form_Load();
    ASSERT_FALSE(prog->g.blnCancel);
    int unloads = 0;
    form->onQueryUnload = [this] { return prog->startUp().Form_QueryUnload(); };
    form->onFormUnload = [&unloads] { ++unloads; };
    form->show();
    testenv::writeAll(data + "/temp/mame.ini", "x");
    bool refusedWhileRunning = false;
    fakes.runner.handler = [&](const platform::ProcessRequest&) {
        refusedWhileRunning = !form->close() && unloads == 0 && QFileInfo::exists(data + "/temp/mame.ini") &&
                              Opt("View", "List View") == "<missing>";
        return platform::ProcessResult{true, false, 0, {}};
    };
    EXPECT_EQ(prog->runner().ExecCmd({exe, {"pong"}, QString(), QString()}), 0);
    EXPECT_TRUE(refusedWhileRunning);

    // Once MAME has ended the close goes through by itself.
    QElapsedTimer t;
    t.start();
    while (unloads == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(data + "/temp/mame.ini"));
    EXPECT_EQ(Opt("View", "List View"), "All Arcade Machines");
}

// A close asked for while MAME runs goes through once MAME has ended, but not
// while a dialog the window owns runs then: it waits for that dialog too.
TEST_F(StartUpTest, CloseWaitingForMameAlsoWaitsForARunningDialog)
{
    WriteOptions(kRelease, 1000);
    Start();
    prog->startUp().Form_Load();
    ASSERT_FALSE(prog->g.blnCancel);
    int unloads = 0;
    form->onQueryUnload = [this] { return prog->startUp().Form_QueryUnload(); };
    form->onFormUnload = [&unloads] { ++unloads; };
    form->show();
    const QList<QTimer*> timersBefore = form->findChildren<QTimer*>();
    fakes.runner.handler = [&](const platform::ProcessRequest&) {
        EXPECT_FALSE(form->close());
        return platform::ProcessResult{true, false, 0, {}};
    };
    EXPECT_EQ(prog->runner().ExecCmd({exe, {"pong"}, QString(), QString()}), 0);
    // The close's own timer, which looks again until it may close.
    QTimer* waiting = nullptr;
    for (QTimer* timer : form->findChildren<QTimer*>())
        if (!timersBefore.contains(timer)) waiting = timer;
    ASSERT_TRUE(waiting);

    // MAME has ended; a dialog opens before the close is made, and stays open
    // while that timer looks three times.
    QDialog dialog(form.get());
    dialog.setModal(true);
    int looks = 0, unloadsWhileOpen = -1;
    QObject::connect(waiting, &QTimer::timeout, &dialog, [&] {
        if (++looks < 3) return;
        unloadsWhileOpen = unloads;
        dialog.accept();
    });
    // A timer that gave up looking ends the dialog too.
    QObject::connect(waiting, &QObject::destroyed, &dialog, [&] {
        if (unloadsWhileOpen < 0) unloadsWhileOpen = unloads;
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(unloadsWhileOpen, 0);

    QElapsedTimer t;
    t.start();
    while (unloads == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(form->isVisible());
}

// The desktop around a first click on a window it did not activate when it was
// shown (no window manager, or focus stealing prevented): the press reaches the
// control, then activates the window. The offscreen platform activates every
// window it shows, so that activation is held back from the main window here.
class UnactivatedDesktop : public QObject {
public:
    bool holdActivation = true;
    // Runs from the event loop of the next modal dialog shown.
    std::function<void(QDialog*)> whileDialogRuns;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate && holdActivation && qobject_cast<frmMain*>(watched)) return true;
        if (e->type() == QEvent::Show && whileDialogRuns) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isModal())
                QTimer::singleShot(0, dialog, [dialog, run = std::exchange(whileDialogRuns, nullptr)] { run(dialog); });
        }
        return false;
    }
};

// After a start that rebuilt the lists for a new MAME, the first click on the
// unactivated window is on the Exit link; its press activates the window, and
// the activation opens Options modally. The window owns that dialog and is never
// freed while it runs, whichever comes first:
// - the release, as the window system delivers it, before the activation: the
//   window closes and its activation opens nothing;
// - the activation: a release reaching Exit while the dialog runs is refused,
//   and a close of the program's own (a fatal error) waits for the dialog.
// Either way the window then closes and is freed as at any other close.
TEST_F(StartUpTest, TheWindowIsNeverUnloadedUnderARunningDialog)
{
    enum class Order { ReleaseFirst, ReleaseWhileDialogRuns, FatalCloseWhileDialogRuns };
    struct Case {
        const char* what;
        Order order;
    };
    const Case cases[] = {
        {"the release before the activation", Order::ReleaseFirst},
        {"the release while Options runs", Order::ReleaseWhileDialogRuns},
        {"a fatal error closes the window while Options runs", Order::FatalCloseWhileDialogRuns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteOptions(kRelease, 999, "[Preferences Other]\r\nUse Links=True\r\n");
        testenv::writeAll(data + "/settings/!skipnews.txt", "");
        Start();
        // The program builds its own window, and the real Options dialog runs.
        prog->mainWindow = nullptr;
        form.reset();
        prog->Replace(std::make_unique<options::OptionsDialog>(*prog));
        prog->startUp().instanceName = "gallivex-dialog-close-" + QString::number(QCoreApplication::applicationPid());
        UnactivatedDesktop desktop;
        qApp->installEventFilter(&desktop);
        const auto removeFilter = qScopeGuard([&desktop] { qApp->removeEventFilter(&desktop); });

        ASSERT_TRUE(prog->startUp().Main());
        const QPointer<frmMain> window = prog->mainWindow;
        ASSERT_TRUE(window);
        const auto freeWindow = qScopeGuard([&window] { delete window.data(); });
        EXPECT_TRUE(window->blnOpenOptions);
        EXPECT_FALSE(prog->startUp().blnActivated);
        // Another window has the activation.
        QWidget other;
        other.show();
        QElapsedTimer t;
        t.start();
        while (QApplication::activeWindow() != &other && t.elapsed() < 5000) QCoreApplication::processEvents();
        desktop.holdActivation = false;
        testenv::writeAll(data + "/temp/mame.ini", "x");

        QLabel* exitLink = window->lblBLinks[3];
        ASSERT_TRUE(exitLink->isVisibleTo(window));
        const QPoint at = exitLink->mapTo(window.data(), QPoint(2, 2));
        bool dialogRan = false, windowKept = false, dialogKept = false;
        desktop.whileDialogRuns = [&](QDialog* dialog) {
            dialogRan = dialog->objectName() == "frmOptions" && QApplication::activeModalWidget() == dialog;
            if (c.order == Order::FatalCloseWhileDialogRuns) {
                prog->g.blnFatalError = true;
                window->close();
            } else if (c.order == Order::ReleaseWhileDialogRuns) {
                // Delivered to the link itself: the dialog keeps the window
                // system's mouse events from the window, but whatever reaches
                // Exit while it runs must not unload the window either.
                testenv::leftRelease(exitLink);
            }
            windowKept = window && window->isVisible();
            dialogKept = QApplication::activeModalWidget() == dialog && dialog->isVisible();
            // A window unloaded here is freed inside this loop, and the dialog on
            // the stack with it: keep it, so that the fault is reported, not a crash.
            if (window && !windowKept) QCoreApplication::removePostedEvents(window, QEvent::DeferredDelete);
            if (auto* options = qobject_cast<frmOptions*>(dialog)) options->cmdCancel->click();
        };
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        if (c.order == Order::ReleaseFirst) {
            // The release and the activation the press asked for come in one batch
            // from the window system, before the program's own posted events.
            testenv::leftRelease(exitLink);
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(window, &activate);
        } else {
            window->activateWindow();
            t.restart();
            while (!prog->startUp().blnActivated && t.elapsed() < 5000) QCoreApplication::processEvents();
            EXPECT_TRUE(prog->startUp().blnActivated);
        }
        // The button pressed through the window system goes up there too, away
        // from the link, so that no button stays down for later tests.
        if (window) QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));

        if (c.order == Order::ReleaseFirst) {
            EXPECT_FALSE(dialogRan);
        } else {
            EXPECT_TRUE(dialogRan);
            EXPECT_TRUE(windowKept);
            EXPECT_TRUE(dialogKept);
        }
        if (c.order == Order::ReleaseWhileDialogRuns) {
            // The user's Exit was refused: the window goes on, and Exit now ends it.
            ASSERT_TRUE(window);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(QFileInfo::exists(data + "/temp/mame.ini"));
            testenv::leftClick(exitLink, QPointF(2, 2));
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window);
        EXPECT_EQ(prog->mainWindow, nullptr);
        EXPECT_FALSE(QFileInfo::exists(data + "/temp/mame.ini"));
        const bool fatal = c.order == Order::FatalCloseWhileDialogRuns;
        EXPECT_EQ(Opt("View", "List View"), fatal ? "<missing>" : "All Arcade Machines");
        EXPECT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join(" | ").toStdString();
    }
}

TEST_F(StartUpTest, CloseSavesTheSixteenViewKeysButNotAfterACancel)
{
    WriteOptions(kRelease, 1000);
    Start();
    prog->startUp().Form_Load();
    ASSERT_FALSE(prog->g.blnCancel);
    for (const char* key : {"k.pacman", "k.galaga"}) form->lvAll->add(QString::fromLatin1(key), QString::fromLatin1(key));
    prog->lists().SelectKey(*form->lvAll, "k.galaga");
    prog->g.strListView = "Available Arcade Machines";
    prog->g.intAllSortKey = 3;
    prog->g.intWindowState = 2;
    prog->g.blnAutoRun = true;
    testenv::writeAll(data + "/temp/mame.ini", "x");
    EXPECT_TRUE(prog->startUp().Form_QueryUnload());

    EXPECT_FALSE(QFileInfo::exists(data + "/temp/mame.ini"));
    EXPECT_EQ(Opt("Miscellaneous", "Auto Run"), "True");
    EXPECT_EQ(Opt("View", "List View"), "Available Arcade Machines");
    EXPECT_EQ(Opt("View", "All Key"), "k.galaga");
    EXPECT_EQ(Opt("View", "All Sort Key"), "3");
    EXPECT_EQ(Opt("View", "Window State"), "2");
    const QStringList keys{"List View", "Snapshots", "Favorite Arcade", "Favorite Other", "Window State", "All Key",
                           "All Sort Key", "All Sort Order", "Available Key", "Available Sort Key",
                           "Available Sort Order", "Unavailable Key", "Unavailable Sort Key",
                           "Unavailable Sort Order", "Other Machine Key"};
    for (const QString& k : keys) EXPECT_NE(Opt("View", k), "<missing>") << k.toStdString();

    // The other-machines view is stored by a name that start-up reads as that view.
    prog->g.blnMESSView = true;
    EXPECT_TRUE(prog->startUp().Form_QueryUnload());
    EXPECT_EQ(Opt("View", "List View"), "Other Machines");
    prog->g.blnMESSView = false;

    // After an abandoned start-up nothing is written.
    WriteOptions("0.1", 1000);
    fakes.prompter.answers = {Answer::No};
    Start();
    prog->startUp().Form_Load();
    ASSERT_TRUE(prog->g.blnCancel);
    const QByteArray before = testenv::readAll(data + "/settings/options.ini");
    testenv::writeAll(data + "/temp/results.txt", "x");
    EXPECT_TRUE(prog->startUp().Form_QueryUnload());
    EXPECT_EQ(testenv::readAll(data + "/settings/options.ini"), before);
    EXPECT_FALSE(QFileInfo::exists(data + "/temp/results.txt"));
}

}  // namespace

namespace {

TEST_F(StartUpTest, WindowControlsReachTheirOperations)
{
    WriteOptions(kRelease, 1000);
    Start();
    prog->startUp().Form_Load();
    ASSERT_FALSE(prog->g.blnCancel);
    prog->startUp().AttachWindow(*form);

    // The two hidden information boxes answer a left click.
    for (QWidget* w : {static_cast<QWidget*>(form->lblStartTime), static_cast<QWidget*>(form->imgCabinet)}) {
        w->resize(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(w, &release);
    }
    ASSERT_EQ(fakes.prompter.messages.size(), 2u);
    EXPECT_EQ(fakes.prompter.messages[0].title, "Start-Up Time");
    EXPECT_EQ(fakes.prompter.messages[1].title, "Path & Other Info");

    // The report page's Return To Game List button takes the page away as its link does,
    // and gives the MAME.Ini command back its list-page form, tooltip as designed.
    const QString listTip = "The MAME.Ini File That Will Be Used For The Selected Game";
    EXPECT_EQ(form->cmdFind->toolTip(), listTip);
    prog->g.intPageShown = 1;
    form->fraVerify->setEnabled(true);
    form->fraVerify->setTitle("Gallivex News");
    form->cmdFind->setText("&Print");
    form->cmdFind->setToolTip("Prints This List To Your Default Printer");
    form->lblBLinks[2]->setText("Print");
    form->cmdFind->setEnabled(false);
    form->lblBLinks[2]->setEnabled(false);
    form->cmdGameList->setEnabled(true);
    form->cmdGameList->click();
    EXPECT_EQ(prog->g.intPageShown, 0);
    EXPECT_TRUE(form->fraVerify->title().isEmpty());
    EXPECT_EQ(form->cmdFind->text(), "&MAME.Ini");
    EXPECT_EQ(form->lblBLinks[2]->text(), "MAME.Ini");
    EXPECT_EQ(form->cmdFind->toolTip(), listTip);
    EXPECT_TRUE(form->cmdFind->isEnabled());
    EXPECT_TRUE(form->lblBLinks[2]->isEnabled());
}

}  // namespace

namespace {

TEST_F(StartUpTest, ADamagedHashFileOfTheSavedMachineEndsNoStart)
{
    // The view saved on a2600 in the other machines, whose hash file is cut
    // short and which has no software cache.
    WriteOptions(kRelease, 1000);
    QByteArray options = testenv::readAll(data + "/settings/options.ini");
    options.replace("[Core Search Path Options]\r\n", "[Core Search Path Options]\r\nOther ROMs=" + root.toUtf8() +
                                                         "/roms\r\nHash=" + root.toUtf8() + "/hash\r\n");
    options += "[View]\r\nList View=Other Machines\r\nOther Machine Key=k.a2600\r\n";
    testenv::writeAll(data + "/settings/options.ini", options);
    for (const char* db : {"arcadeinfo.txt", "otherinfo.txt"})
        testenv::writeAll(data + "/output/" + db, testenv::readAll(testenv::fixture(QString("lists/") + db)));
    QDir().mkpath(root + "/hash");
    const QByteArray whole = testenv::readAll(testenv::fixture("software/hash/sample_cart.xml"));
    testenv::writeAll(root + "/hash/a2600.xml", whole.left(whole.indexOf("<software name=\"bothsys\"")));
    const QString message = "The hash file " + root + "/hash/a2600.xml cannot be read at line 36: Premature end of "
                            "document.\r\rThis machine's software list stays empty until the file is mended or replaced.";
    realLists = true;

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        fakes.prompter.messages.clear();
        Start();
        prog->startUp().Form_Load();
        EXPECT_FALSE(prog->g.blnCancel);
        EXPECT_FALSE(prog->g.blnFatalError);
        EXPECT_FALSE(prog->ended());
        EXPECT_TRUE(prog->g.blnMESSView);
        EXPECT_EQ(form->strOtherMachine, "a2600");
        EXPECT_EQ(form->lvMESSSoftware->count(), 0);
        EXPECT_EQ(fakes.prompter.texts(), QStringList{message});
        EXPECT_FALSE(QFileInfo::exists(data + "/output/soft/a2600.txt"));
        // Options can be reached.
        EXPECT_TRUE(form->UCMenu1->MToolsOptions()->Enabled());
        prog->startUp().Form_QueryUnload();
    }
}

}  // namespace
