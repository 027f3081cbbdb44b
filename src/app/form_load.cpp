// The main window's load: the real start-up, from the data folder to the
// saved view.
#include "app/frm_splash.h"
#include "app/start_up.h"
#include "core/atomic_file.h"
#include "core/error_message.h"
#include "core/front_end_options.h"
#include "core/ini_file.h"
#include "core/options_table.h"
#include "core/program.h"
#include "core/save_options.h"
#include "core/set_aside.h"
#include "core/shared_procedures.h"
#include "machines/database_builder.h"
#include "machines/machine_lists.h"
#include "options/options_dialog.h"
#include "platform/system_colours.h"
#include "settings/settings_model.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "shell/uc_menu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVersionNumber>

#include <stdexcept>

using core::CreateMultiplePathArray;
using core::FileMissing;
using core::Folder;
using core::FolderPaths;
using core::Globals;
using core::IniFile;
using core::PathList;
using core::Program;

namespace app {

namespace {

// options.ini written by a release older than this must be recreated.
const QVersionNumber kFirstReadableOptions(10, 4, 0);

// Marks a fault in options.ini itself. optionsPass catches only this type to set the file aside;
// any other exception goes to Form_Load's error path.
struct DamagedOptions : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The files a start needs in output/; any one missing rebuilds them all.
const char* const kDatabases[] = {"listinfo.xml", "arcadeinfo.txt", "otherinfo.txt", "crcinfo.txt", "biosfilter.txt",
                                  "arcadebios.txt", "otherbios.txt", "bios.ini", "softfilter.ini"};

QVersionNumber StoredVersion(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVersionNumber(0);
    static const QRegularExpression kVersion(QStringLiteral("^\\d+(\\.\\d+)*$"));
    if (!kVersion.match(t).hasMatch()) throw DamagedOptions("Gallivex Version does not convert");
    return QVersionNumber::fromString(t);
}

}  // namespace

// Trailing slashes are trimmed, but a lone `/` is kept. A portable.txt beside the program makes
// the program's own folder the data folder. Otherwise the data folder lies under appDataRoot, with
// a separate name for IDE runs, which GALLIVEX_IDE forces at build time.
QString StartUp::dataFolderPath(bool* portable) const
{
    QString app = appPath;
    while (app.size() > 1 && app.endsWith(QLatin1Char('/'))) app.chop(1);
    const bool beside = QFileInfo(app + QStringLiteral("/portable.txt")).isFile();
    if (portable) *portable = beside;
    bool ide = prog_.g.blnIDE;
#ifdef GALLIVEX_IDE
    ide = true;
#endif
    if (beside) return app;
    return appDataRoot + (ide ? QStringLiteral("/Gallivex - IDE") : QStringLiteral("/Gallivex"));
}

// Records the program and data paths. Portable mode hides the menu item that opens the data
// folder, since that is then the program's own folder.
void StartUp::dataFolder()
{
    Globals& g = prog_.g;
    QString app = appPath;
    while (app.size() > 1 && app.endsWith(QLatin1Char('/'))) app.chop(1);
    g.strAppPath = app;
    bool portable = false;
    g.strDataPath = dataFolderPath(&portable);
    if (portable) {
        g.blnPortable = true;
        prog_.form().UCMenu1->MToolsOpenDataFolder()->setVisible(false);
    }
}

// Reads options.ini through its own IniFile and returns at once on anything that would send the
// real start another way: a first run, no other.txt, an old or damaged version, or an unusable
// MAME entry. A listing is begun early only when the MAME size differs or a database is missing.
// Those are the cases in which CheckForChanges or afterOptions call CreateListInfoXml.
void StartUp::startListingAhead()
{
    const QString data = dataFolderPath();
    const QString options = data + QStringLiteral("/settings/options.ini");
    const QString out = data + QStringLiteral("/output/");
    // A first run opens Options before anything runs.
    if (!QFileInfo(options).isFile() || !QFileInfo(out + QStringLiteral("listinfo.xml")).isFile()) return;
    // other.txt may be in the data folder or in the program's support folder; with neither,
    // nothing is started.
    if (!QFileInfo(data + QStringLiteral("/support/other.txt")).isFile() &&
        !QFileInfo(appPath + QStringLiteral("/support/other.txt")).isFile())
        return;
    IniFile ini;
    try {
        if (StoredVersion(core::ReadStoredVersion(ini, options)) < kFirstReadableOptions) return;
    } catch (const DamagedOptions&) {
        return;
    }
    const QString exe = ini.ReadIni(options, QStringLiteral("MAME"), QStringLiteral("Executable"));
    const QString folder = ini.ReadIni(options, QStringLiteral("Core Search Path Options"), QStringLiteral("MAME"));
    bool ok = false;
    const qint64 stored = ini.ReadIni(options, QStringLiteral("MAME"), QStringLiteral("Mame.exe Size")).toLongLong(&ok);
    const QFileInfo mame(folder + QLatin1Char('/') + exe);
    // A stored size of 0 is what optionsPass treats as damage, so no listing is begun for it.
    if (!ok || stored == 0 || exe.isEmpty() || !mame.isFile()) return;
    bool listing = stored != mame.size();
    for (const char* name : kDatabases) listing = listing || !QFileInfo(out + QLatin1String(name)).isFile();
    if (listing) prog_.databases().StartListInfoXmlAhead(data, folder, exe);
}

// With the starfield on, the picture comes from the image list, falling back to the one Options
// supplies. Otherwise the picture is cleared and the configured colour used.
void StartUp::applyListBack(platform::ListView* lv)
{
    if (!lv) return;
    const Globals& g = prog_.g;
    if (g.blnUseStarfield) {
        lv->setBackgroundPicture(
            prog_.form().imgList[0].value(QStringLiteral("StarField"), prog_.options().StarfieldPicture()));
    } else {
        lv->setBackgroundPicture(QPixmap());
        lv->setBackColor(platform::ResolveColour(g.lngListBackColor));
    }
    lv->setGridLines(g.blnListGridlines);
}

// Lays out the window, prepares the data folder, and reads or creates the options. It then hands
// over to afterOptions, which runs only when that stage neither failed nor was cancelled.
void StartUp::Form_Load()
{
    Globals& g = prog_.g;
    frmMain& f = prog_.form();
    machines::MachineLists& lists = prog_.lists();

    g.blnStartUp = true;
    f.tmrScroll->stop();

    // The window starts centred on the screen at its designed size.
    const QRect screen = f.screen() ? f.screen()->geometry() : QRect(0, 0, 1280, 1024);
    f.lngFormHeight = frmMain::twips(f.height());
    f.lngFormWidth = frmMain::twips(f.width());
    f.lngScreenHeight = frmMain::twips(screen.height());
    f.lngScreenWidth = frmMain::twips(screen.width());
    // Centring in twips: a screen 1280 pixels wide and a form 800 wide put the left edge at (1280
    // − 800) / 2 = 240 pixels.
    f.lngFormTop = (f.lngScreenHeight - f.lngFormHeight) / 2;
    f.lngFormLeft = (f.lngScreenWidth - f.lngFormWidth) / 2;
    f.move(frmMain::tw(f.lngFormLeft), frmMain::tw(f.lngFormTop));

    QGroupBox* unneeded = f.Frame.at(42);
    unneeded->hide();
    // Hidden and given zero height, so the frame takes no room.
    unneeded->resize(unneeded->width(), 0);
    for (QLabel* l : {f.lblGradient, f.lblStartTime, f.lblClrMAME}) l->setFrameShape(QFrame::NoFrame);
    f.lblShots->setText(QStringLiteral("Oops... image not found.  You can download snapshots online or press F12 "
                                       "while a machine is running to create one."));
    g.strOS = QStringLiteral("Windows_NT");
#ifdef GALLIVEX_IDE
    g.blnIDE = true;
#endif
    if (g.blnIDE) {
        f.fraArtSamDL->show();
        f.cmdDebug->show();
    }
    f.rtfVerify->setTabStopDistance(f.rtfVerify->fontMetrics().averageCharWidth() * 25.0);
    f.rtfVerify->clear();

    dataFolder();

    // Widths of columns 1 to 21 are copied from lvAll to the other two arcade lists; a negative
    // width is not copied.
    for (int c = 1; c <= 21; ++c) {
        const int w = lists.ColumnWidth(*f.lvAll, c);
        if (w < 0) continue;
        lists.SetColumnWidth(*f.lvAvailable, c, w);
        lists.SetColumnWidth(*f.lvUnavailable, c, w);
    }
    // Width 0 hides a column; optionsPass's callback reads width 0 the same way.
    for (int c = 15; c <= 19; ++c)
        for (ListViewControl* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable}) lists.SetColumnWidth(*lv, c, 0);
    for (int c = 10; c <= 14; ++c) lists.SetColumnWidth(*f.lvMESSMachine, c, 0);

    // A stage marker that ErrorMessage reports, so an exception names the stage it came from; each
    // section sets its own.
    int line = 140;
    try {
        const QString data = g.strDataPath;
        for (const QString& folder : {data, data + QStringLiteral("/settings"), data + QStringLiteral("/output"),
                                      data + QStringLiteral("/output/soft"), data + QStringLiteral("/temp")}) {
            // Each folder missing is created with its parents; one that cannot be created ends the
            // load through the catch below.
            if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
                throw std::runtime_error(("Cannot create the folder " + folder).toStdString());
        }
        // What a killed run was writing (up to a whole listing) goes; a temporary
        // file another running copy is still writing is locked and stays.
        core::RemoveLeftoverTemporaryFiles({data, data + QStringLiteral("/settings"), data + QStringLiteral("/output"),
                                            data + QStringLiteral("/output/soft"), data + QStringLiteral("/temp"),
                                            data + QStringLiteral("/support")});

        line = 150;
        // Files under the old `mess` names move to the `other` names.
        static const char* kRenames[4][2] = {{"output/messfavs.txt", "output/otherfavs.txt"},
                                             {"output/messchanges.txt", "output/otherchanges.txt"},
                                             {"settings/mess.cfg", "settings/other.cfg"},
                                             {"support/mess.txt", "support/other.txt"}};
        for (const auto& r : kRenames) {
            const QString from = data + QLatin1Char('/') + QLatin1String(r[0]);
            const QString to = data + QLatin1Char('/') + QLatin1String(r[1]);
            // A file already under the new name is left alone, and so is the old one.
            if (QFileInfo(from).isFile() && !QFileInfo::exists(to)) QFile::rename(from, to);
        }
        prog_.databases().InstallBundledSupportFiles();

        line = 160;
        g.blnCatverFound = QFileInfo(data + QStringLiteral("/support/catver.ini")).isFile();
        g.blnNPlayersFound = QFileInfo(data + QStringLiteral("/support/nplayers.ini")).isFile();
        // Without nplayers.ini, column 21 is hidden in the arcade lists.
        if (!g.blnNPlayersFound)
            for (ListViewControl* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable}) lists.SetColumnWidth(*lv, 21, 0);

        line = 170;
        for (int c : core::HideColumnMarkers(prog_))
            for (ListViewControl* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable}) lists.SetColumnWidth(*lv, c, 0);
        line = 180;
        const QString settings = data + QStringLiteral("/settings/");
        // A marker file's presence only switches a flag on; none is switched off here.
        if (QFileInfo(settings + QStringLiteral("!skipnews.txt")).isFile()) g.blnSkipNews = true;
        if (QFileInfo(settings + QStringLiteral("!noscroll.txt")).isFile()) g.blnNoScroll = true;
        if (QFileInfo(settings + QStringLiteral("!nostretch.ini")).isFile()) f.blnNoStretch = true;
        if (QFileInfo(settings + QStringLiteral("!skipsearch.txt")).isFile()) g.blnSkipSearch = true;

        line = 190;
        optionsPass();
        // A fatal error or cancel in the options stage skips afterOptions.
        if (g.blnFatalError || g.blnCancel) return;
    } catch (const std::exception& e) {
        // Any std::exception is reported with the last stage marker, and the start is cancelled.
        prog_.MsgBox(core::ErrorMessage(u"Form_Load", QString::fromUtf8(e.what()), line),
                     platform::Icon::Critical);
        g.blnCancel = true;
        return;
    }
    afterOptions();
}

// Each pass recomputes the paths. A missing options.ini or listinfo.xml takes the first-run
// branch, which ends the loop.
void StartUp::optionsPass()
{
    Globals& g = prog_.g;
    frmMain& f = prog_.form();
    // Three passes at most: the existing options; then, after the gate's Yes or
    // a damaged file, the first-run branch, since the file is gone by then. A
    // damaged file that could be neither set aside nor deleted is read a third
    // time, and after that the loop ends whatever it found.
    for (int pass = 0; pass < 3; ++pass) {
        g.strOptionsIni = g.strDataPath + QStringLiteral("/settings/options.ini");
        f.strSoftFilterIni = g.strDataPath + QStringLiteral("/output/softfilter.ini");
        const bool existing = QFileInfo(g.strOptionsIni).isFile() &&
                              QFileInfo(g.strDataPath + QStringLiteral("/output/listinfo.xml")).isFile();
        if (!existing) {
            firstRun();
            return;
        }
        // A file that is there but cannot be read (one that never ends, say) is
        // no damage of its own: it is named, the start ends and the file stays.
        const QString why = prog_.ini.ReadError(g.strOptionsIni);
        // An unreadable file throws a plain error, not DamagedOptions, so it is never set aside.
        if (!why.isEmpty())
            throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(g.strOptionsIni, why).toStdString());
        try {
            const QString storedText = core::ReadStoredVersion(prog_.ini, g.strOptionsIni);
            const QVersionNumber stored = StoredVersion(storedText);
            // An older options.ini needs the user's Yes. No cancels the start; Yes removes the
            // file, and the next pass then takes the first-run branch.
            if (stored < kFirstReadableOptions) {
                const auto a = prog_.MsgBox(QStringLiteral("The options.ini file must be recreated for this release.  "
                                                           "Do you want to continue?"),
                                            platform::Icon::Question, platform::Buttons::YesNo, 1);
                if (a != platform::Answer::Yes) {
                    g.blnCancel = true;
                    return;
                }
                // prog_.ini forgets the file before it is set aside or removed.
                prog_.ini.Forget(g.strOptionsIni);
                // A file without any version was not written by an older release
                // (empty, garbage, another encoding): it is set aside, not deleted.
                if (storedText.trimmed().isEmpty() || storedText.trimmed() == QLatin1String("0")) {
                    if (!setOptionsAside()) return;
                } else {
                    QFile::remove(g.strOptionsIni);
                }
                continue;
            }
            // The callback tells the reader whether a column of the given arcade list is hidden,
            // i.e. has width 0.
            const auto read = core::ReadFrontEndOptions(prog_, [&](core::ArcadeList list, int column) {
                ListViewControl* lv = list == core::ArcadeList::All         ? f.lvAll
                                      : list == core::ArcadeList::Available ? f.lvAvailable
                                                                      : f.lvUnavailable;
                return prog_.lists().ColumnWidth(*lv, column) == 0;
            });
            if (read.damaged) throw DamagedOptions(read.problem.toStdString());
            if (g.lngMameExeSize == 0) throw DamagedOptions("Mame.exe Size is 0");
            // false means Options ended in a fatal error or cancel.
            if (!findMame()) return;
            CheckForChanges();
            if (g.blnFatalError) return;
            // Stored only after CheckForChanges has compared the old size with the new one.
            g.lngMameExeSize = lngMameExeSizeNow;
            UCMenu& menu = *f.UCMenu1;
            menu.MViewShots()->setChecked(g.blnSnapshots);
            menu.MViewMAMEFavorites()->setChecked(g.blnFavoriteArcade);
            menu.MViewMESSFavorites()->setChecked(g.blnFavoriteOther);
            return;
        } catch (const DamagedOptions&) {
            // Only a fault in options.ini itself sets the file aside; any other
            // error (a file the check cannot write, a database it cannot read)
            // ends the load through its error path with options.ini untouched.
            damagedOptions();
            // With the file set aside, the next pass finds no options.ini and runs the first-run
            // branch.
            if (g.blnCancel) return;
        }
    }
}

// Loops until the executable is found: each miss shows a message, then Options. Only a fatal error
// or cancel ends it with false.
bool StartUp::findMame()
{
    Globals& g = prog_.g;
    // Moved, or on a drive that is not mounted: no fault of options.ini, so the
    // user points at MAME in Options, which open with the user's own options.
    for (;;) {
        const QString exe = g.strPath[Folder::MAME] + QLatin1Char('/') + g.strExecutable;
        if (QFileInfo(exe).isFile()) return true;
        prog_.MsgBox(QStringLiteral("Cannot find the MAME executable:\r%1\r\rGallivex will open Options so you can "
                                    "select it.  If it is on a drive that is not mounted, press OK here, then Cancel "
                                    "in Options, mount the drive and start Gallivex again.")
                         .arg(exe),
                     platform::Icon::Exclamation);
        prog_.options().ShowOptions();
        if (g.blnFatalError || g.blnCancel) return false;
    }
}

// Returns true once the file is set aside. Otherwise it tells the user why, cancels the start and
// leaves the file in place.
bool StartUp::setOptionsAside()
{
    Globals& g = prog_.g;
    prog_.ini.Forget(g.strOptionsIni);
    const core::SetAsideResult aside = core::SetAside(g.strOptionsIni);
    if (aside.ok) return true;
    // Without a place for the old file there is no safe way on: it stays as it is.
    prog_.MsgBox(QStringLiteral("Problem in options.ini file.  Gallivex could not set it aside (%1), so it is left "
                                "as it is:\r%2\r\rCorrect or move the file, then start Gallivex again.")
                     .arg(aside.error, g.strOptionsIni),
                 platform::Icon::Critical);
    g.blnCancel = true;
    return false;
}

// After the file is set aside, clears the lists, saved keys, filters and paths so Options starts
// empty. Each path list becomes a single empty entry.
void StartUp::damagedOptions()
{
    Globals& g = prog_.g;
    frmMain& f = prog_.form();
    // Kept aside rather than deleted, so the user's settings can still be recovered.
    if (!setOptionsAside()) return;
    prog_.MsgBox(QStringLiteral("Problem in options.ini file.  Gallivex will open Options so you can correct this."));
    for (ListViewControl* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSMachine, f.lvMESSSoftware})
        lv->clear();
    g.strAllKey.clear();
    g.strAvailableKey.clear();
    g.strUnavailableKey.clear();
    g.strOtherMachineKey.clear();
    g.arrBIOSFilter.clear();
    g.arrCategoryFilter.clear();
    g.strPath = FolderPaths{};
    g.strINIPath.clear();
    f.strCabinetPath.clear();
    for (PathList* p : {&g.arrArcadeROMPaths, &g.arrMESSROMPaths, &g.arrMESSSoftwarePaths, &g.arrArtworkPaths})
        *p = PathList{QString()};
}

void StartUp::firstRun()
{
    Globals& g = prog_.g;
    // Defaults take today's date from the program's clock.
    core::SetFirstRunDefaults(g, prog_.services.clock.now().date());
    prog_.options().ShowOptions();
    if (g.blnFatalError) return;
    // The listings are removed even when Options was cancelled, so the next complete start
    // rebuilds every database.
    QFile::remove(g.strDataPath + QStringLiteral("/output/listinfo.xml"));
    QFile::remove(g.strDataPath + QStringLiteral("/output/listsoft.xml"));
    if (g.blnCancel) return;
    // The size of the executable chosen in Options becomes the stored size.
    g.lngMameExeSize = QFileInfo(g.strPath[Folder::MAME] + QLatin1Char('/') + g.strExecutable).size();
}

// Builds the path lists, records file sizes and saves options. It rebuilds databases when any is
// missing, loads the lists, applies the look and restores the saved view.
void StartUp::afterOptions()
{
    Globals& g = prog_.g;
    frmMain& f = prog_.form();
    machines::MachineLists& lists = prog_.lists();
    const QString data = g.strDataPath;
    const QString out = data + QStringLiteral("/output/");
    int line = 270;
    try {
        // Arcade ROM paths are always split; the other lists only when their option is set.
        CreateMultiplePathArray(prog_, g.strPath[Folder::ArcadeROM], g.arrArcadeROMPaths);
        if (!g.strPath[Folder::MESSROM].isEmpty())
            CreateMultiplePathArray(prog_, g.strPath[Folder::MESSROM], g.arrMESSROMPaths);
        if (!g.strPath[Folder::MESSSoftware].isEmpty())
            CreateMultiplePathArray(prog_, g.strPath[Folder::MESSSoftware], g.arrMESSSoftwarePaths);
        if (!g.strPath[Folder::Artwork].isEmpty())
            CreateMultiplePathArray(prog_, g.strPath[Folder::Artwork], g.arrArtworkPaths);

        line = 280;
        // The other-machines view, its settings button and link are enabled only with an other-ROM
        // path.
        const bool other = !g.strPath[Folder::MESSROM].isEmpty();
        f.UCMenu1->MViewMESSMachines()->setEnabled(other);
        f.cmdMESSSettings->setEnabled(other);
        f.lblBLinks[1]->setEnabled(other);

        line = 290;
        const QFileInfo otherTxt(data + QStringLiteral("/support/other.txt"));
        // Sizes recorded now are what the next start's CheckForChanges compares against.
        if (otherTxt.isFile()) g.lngOtherTxtSize = otherTxt.size();
        const QFileInfo catver(data + QStringLiteral("/support/catver.ini"));
        if (catver.isFile()) g.lngCatverIniSize = catver.size();

        line = 300;
        const QString& opt = g.strOptionsIni;
        core::WriteOptions(prog_.ini, opt, g, core::kByStartUp);
        core::SaveOptions(prog_);

        line = 310;
        splash();
        line = 320;
        bool missing = false;
        // One missing database rebuilds all of them and checks both favourites lists.
        for (const char* name : kDatabases) missing = missing || !QFileInfo(out + QLatin1String(name)).isFile();
        if (missing) {
            prog_.databases().CreateListInfoXml();
            if (g.blnFatalError) return;
            prog_.databases().CreateSupportFiles();
            if (g.blnFatalError) return;
            VerifyFavoritesArcade();
            VerifyFavoritesOther();
        }

        line = 330;
        for (ListViewControl* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSMachine, f.lvMESSSoftware})
            lv->hide();
        line = 340;
        lists.LoadListsArcade();
        if (g.blnFatalError) return;
        line = 350;
        if (!g.strPath[Folder::MESSROM].isEmpty()) {
            lists.LoadListsOther();
            if (g.blnFatalError) return;
        }
        line = 360;
        // The value lists and BIOS lists are read when the settings page first needs them.
        prog_.settingsPage().NoteValueListSources();

        line = 370;
        f.fraVerify->setEnabled(false);
        f.fraDefaults->setEnabled(false);
        f.fraMaintenance->setEnabled(false);
        f.fraList->raise();
        g.intPageShown = 0;

        line = 380;
        f.strCabinetPath.clear();
        for (const QString& p : g.arrArtworkPaths)
            if (p.endsWith(QLatin1String("/cabinet"))) f.strCabinetPath = p;
        if (f.strCabinetPath.isEmpty() && !g.arrArtworkPaths.isEmpty()) f.strCabinetPath = g.arrArtworkPaths.first();

        line = 390;
        // Without a configured INI folder, temp is used, and mame.ini is created there when
        // missing.
        if (g.strINIPath.isEmpty()) g.strINIPath = data + QStringLiteral("/temp");
        if (FileMissing(g.strINIPath + QStringLiteral("/mame.ini"))) prog_.settings().CreateMAMEIniAtStart();
        if (g.blnFatalError) return;

        line = 400;
        // lvMESSMachine is left out of the background and font settings.
        for (ListViewControl* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSSoftware}) applyListBack(lv);
        line = 420;
        prog_.shell().SetGUIFont();
        line = 430;
        // A size outside what a list can show (a damaged options.ini) leaves the font as it is.
        for (ListViewControl* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSSoftware}) {
            lv->setForeColor(platform::ResolveColour(g.lngListFontColor));
            lv->setFontPointSize(g.strListFontSize);
        }
        for (ListViewControl* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSMachine, f.lvMESSSoftware})
            lv->setSorted(true);
    } catch (const std::exception& e) {
        prog_.MsgBox(core::ErrorMessage(u"Form_Load", QString::fromUtf8(e.what()), line),
                     platform::Icon::Critical);
        g.blnCancel = true;
        return;
    }

    // A failure from here on is reported in the small error form.
    try {
        line = 440;
        const std::pair<ListViewControl*, QString> saved[] = {{f.lvAll, g.strAllKey},
                                                              {f.lvAvailable, g.strAvailableKey},
                                                              {f.lvUnavailable, g.strUnavailableKey},
                                                              {f.lvMESSMachine, g.strOtherMachineKey}};
        // A saved selection is restored only in a list that has rows.
        for (const auto& [lv, key] : saved)
            if (lv->count() > 0) lists.SelectKey(*lv, key);

        line = 450;
        // Any name other than the three arcade views means the other-machines view, which
        // SaveViewSettings stores as `Other Machines`. It falls back to all arcade machines when
        // that view is disabled.
        const QString& view = g.strListView;
        if (view.isEmpty() || view == QLatin1String("All Arcade Machines"))
            lists.ViewAllArcade();
        else if (view == QLatin1String("Available Arcade Machines"))
            lists.ViewAvailableArcade();
        else if (view == QLatin1String("Unavailable Arcade Machines"))
            lists.ViewUnavailableArcade();
        else if (f.UCMenu1->MViewMESSMachines()->Enabled())
            lists.ViewOther();
        else
            lists.ViewAllArcade();

        line = 460;
        f.lblVersion->setText(Program::ProgramVersion());
        line = 470;
        QFont toggle = f.lblToggle->font();
        toggle.setFamily(QStringLiteral("Wingdings"));
        f.lblToggle->setFont(toggle);
        line = 480;
        UnloadSplash();
        line = 490;
        lists.FixAllHidden();
        line = 500;
        prog_.shell().ApplyLinkStyle();
        prog_.shell().SetTheme();
        line = 510;
        // Window state 0 covers the form's area, 2 the whole screen, and any other state shows no
        // cover.
        if (g.intWindowState == 0)
            prog_.shell().ShowCover(f.lngFormHeight, f.lngFormWidth, f.lngFormTop, f.lngFormLeft);
        else if (g.intWindowState == 2)
            prog_.shell().ShowCover(f.lngScreenHeight, f.lngScreenWidth, 0, 0);
        // Cleared only when the whole final stage has run without an exception.
        g.blnStartUp = false;
    } catch (const std::exception& e) {
        prog_.MsgBox(core::ErrorMessage(u"Form_Load", QString::fromUtf8(e.what()), line, u"\r", core::ErrorIn::Small),
                     platform::Icon::Critical);
        g.blnCancel = true;
    }
}

}  // namespace app
