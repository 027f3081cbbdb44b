// The developer-only tools: the bulk artwork and samples download, the
// category-file builder and the ClrMAME list export. They serve whoever
// maintains Gallivex and its support files; the main window shows them only in
// development mode or on the developer's computer.
#include "core/front_end_options.h"
#include "core/atomic_file.h"
#include "core/error_message.h"
#include "core/exec_cmd.h"
#include "core/input_pump.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/whole_file.h"
#include "machines/list_columns.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "tools/catver_builder.h"
#include "tools/clrmame_lists.h"
#include "tools/tools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUrl>

#include <stdexcept>

using core::CountLines;
using core::Folder;
using core::GetFileVersion;
using core::Globals;
using core::IsPathLikeName;
using core::WriteFileAtomically;

namespace tools {

namespace {

// The connection, and each wait for the download's bytes, 30 s; the whole download 330 s.
constexpr int kWaitTimeoutMs = 30000;
constexpr int kWholeTimeoutMs = 330000;

// Builds the exception that each tool's catch block reports. toStdString yields UTF-8, which the
// catch blocks decode with fromUtf8.
std::runtime_error failure(const QString& why) { return std::runtime_error(why.toStdString()); }

// A whole file, or an error naming it.
QByteArray readWhole(const QString& path)
{
    QString why;
    std::optional<QByteArray> bytes = core::ReadWholeFile(path, &why);
    // ReadWholeFile yields nothing on failure and fills `why`. The path is prefixed so that the
    // message box names the file.
    if (!bytes) throw failure(path + QStringLiteral(": ") + why);
    return *std::move(bytes);
}

// A large file (a whole listing) in memory of its own, or an error naming it.
// Read, never mapped: a mapped file cut short while it is read ends the program.
core::LargeFileBytes readLarge(const QString& path)
{
    QString why;
    std::optional<core::LargeFileBytes> bytes = core::ReadLargeFile(path, &why);
    if (!bytes) throw failure(path + QStringLiteral(": ") + why);
    return *std::move(bytes);
}

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QString why;
    // A false return becomes an exception naming the path and the reason.
    if (!WriteFileAtomically(path, bytes, &why)) throw failure(path + QStringLiteral(": ") + why);
}

// The executable's folder comes from the path table, and its file name from strExecutable.
QString mameExecutable(const Globals& g) { return g.strPath[Folder::MAME] + QLatin1Char('/') + g.strExecutable; }

// The short names of the All Arcade Machines list, in its order.
QStringList arcadeShortNames(frmMain& f)
{
    QStringList names;
    const platform::ListView& lv = *f.lvAll;
    names.reserve(lv.count());
    // The ROM column of each row of lvAll, whatever view is current.
    for (int i = 0; i < lv.count(); ++i) names << lv.item(i).subItem(machines::arcade_col::ROM);
    return names;
}

}  // namespace

QString Tools::desktopFolder() const
{
    // An empty setting falls back to the system's desktop folder.
    return strDesktopPath.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                    : strDesktopPath;
}

QString Tools::clrMAMEFolder() const
{
    // An empty setting falls back to a fixed folder under the home directory.
    return strClrMAMEPath.isEmpty() ? QDir::homePath() + QStringLiteral("/Portable Programs/ClrMAME") : strClrMAMEPath;
}

void Tools::downloadStatus(const QString& text)
{
    QLabel* status = prog_.form().lblDownloadStatus;
    status->setText(text);
    // repaint draws the new text at once instead of at the next event-loop turn.
    status->repaint();
}

// ---------------------------------------------------------------------------

void Tools::cmdArtSamDL_Click()
{
    // busy_ blocks re-entry while a tool runs. The scope guard clears it on every return from
    // here.
    if (busy_ || !prog_.mainWindow) return;
    busy_ = true;
    const auto done = qScopeGuard([this] { busy_ = false; });
    platform::WaitCursor wait;
    Globals& g = prog_.g;
    frmMain& f = prog_.form();
    try {
        const bool artwork = f.optArtDownload->isChecked();
        // Artwork and samples go to separate folders under the data path, and the folder is
        // created if missing.
        const QString folder = g.strDataPath + (artwork ? QStringLiteral("/artworkdl") : QStringLiteral("/samplesdl"));
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            throw failure(folder + QStringLiteral(" cannot be created"));
        const QString site = core::WebSite(prog_);
        const QString lsamples = g.strDataPath + QStringLiteral("/temp/lsamples.txt");

        for (const QString& rom : arcadeShortNames(f)) {
            // A name that would address a folder stops the run.
            if (IsPathLikeName(rom)) throw failure(QStringLiteral("The list holds a machine without a short name."));
            const QString archive = rom + QStringLiteral(".zip");
            if (!artwork) {
                core::ExecRequest run;
                run.program = mameExecutable(g);
                // Asks the emulator to list this machine's samples into a temporary file.
                run.arguments = {QStringLiteral("-inipath"), g.strINIPath, rom, QStringLiteral("-listsamples")};
                run.stdoutFile = lsamples;
                const int status = prog_.runner().ExecCmd(run);
                // Stops at once, without touching the window, when prog_.ended() is true after the
                // command.
                if (prog_.ended()) return;
                // A machine with samples: a heading line, then one line per sample.
                const bool usesSamples = status >= 0 && QFileInfo(lsamples).isFile() && CountLines(lsamples) > 1;
                // The listing is removed each time, so that the next machine never reads a stale
                // one.
                QFile::remove(lsamples);
                if (!usesSamples) continue;
            }
            downloadStatus(QStringLiteral("Trying ") + archive);
            // Only the archive name is percent-encoded, so any short name stays a single path or
            // query segment.
            const QString name = QString::fromLatin1(QUrl::toPercentEncoding(archive));
            const QString url = artwork ? site + QStringLiteral("/artwork/") + name
                                        : site + QStringLiteral("/download?tipo=samples&file=/samples/zip/") + name;
            const platform::HttpReply reply =
                prog_.services.network.get(url, kWaitTimeoutMs, kWaitTimeoutMs, kWholeTimeoutMs, downloadLimitBytes);
            // Only a whole 2xx answer is kept, and only once it is safely on disk.
            const bool saved = reply.ok && WriteFileAtomically(folder + QLatin1Char('/') + archive, reply.body);
            // A failed download only sets the status, and the loop goes on to the next machine.
            downloadStatus(saved           ? QStringLiteral("Download Successful")
                           : reply.tooLarge ? QStringLiteral("Download Failed: larger than %1")
                                                  .arg(core::SizeText(downloadLimitBytes))
                                           : QStringLiteral("Download Failed"));
        }
        downloadStatus(QStringLiteral("Operation Completed"));
    } catch (const std::exception& e) {
        // The cursor is restored before the message box, so the box is not shown under the wait
        // cursor.
        wait.Restore();
        prog_.MsgBox(core::ErrorMessage(u"cmdArtSamDL_Click", QString::fromUtf8(e.what())), platform::Icon::Critical);
    }
}

// ---------------------------------------------------------------------------

void Tools::cmdDebug_Click()
{
    if (busy_) return;
    busy_ = true;
    const auto done = qScopeGuard([this] { busy_ = false; });
    Globals& g = prog_.g;
    // They are read from the data folder's support folder, which the question names.
    if (prog_.MsgBox(QStringLiteral("Previous version of catver.ini and new other.txt must be in the %1/support "
                                    "folder.")
                         .arg(g.strDataPath),
                     platform::Icon::None, platform::Buttons::OkCancel, 1,
                     QStringLiteral("Create catver.ini")) == platform::Answer::Cancel)
        return;
    QString version = GetFileVersion(prog_, mameExecutable(g));
    version.remove(QStringLiteral(".0.0"));
    if (version.isEmpty()) return;

    platform::WaitCursor wait;
    const QString previous = g.strDataPath + QStringLiteral("/support/catver.ini");
    try {
        CatverBuildInput in;
        const QByteArray other = readWhole(g.strDataPath + QStringLiteral("/support/other.txt"));
        in.otherNames = OtherTxtNames(other);
        const core::LargeFileBytes listing = readLarge(g.strDataPath + QStringLiteral("/output/listinfo.xml"));
        in.listing = listing.bytes;
        // The lookups hold `previous` and prog_ by reference. They are used only inside
        // BuildCatverIni, while both exist.
        in.previousCategory = [&](const QString& name) {
            // "Unknown" is the default that BuildCatverIni tests to recognise a machine that is
            // new.
            return prog_.ini.ReadIni(previous, QStringLiteral("Category"), name, QStringLiteral("Unknown"));
        };
        in.previousVersion = [&](const QString& name, const QString& def) {
            return prog_.ini.ReadIni(previous, QStringLiteral("VerAdded"), name, def);
        };
        in.version = version;
        // The header's date comes from the program's clock service, in the system locale's short
        // format.
        in.date = QLocale::system().toString(prog_.services.clock.now().date(), QLocale::ShortFormat);
        core::InputPump pump;
        in.pump = [&pump] { pump(); };
        const QByteArray catver = BuildCatverIni(in);
        // Forget is called for the previous file on success and on failure alike, once its lookups
        // are over.
        prog_.ini.Forget(previous);
        // The new file goes to the desktop folder and never over the previous one in support.
        writeWhole(desktopFolder() + QStringLiteral("/catver.ini"), catver);
    } catch (const std::exception& e) {
        prog_.ini.Forget(previous);
        wait.Restore();
        prog_.MsgBox(core::ErrorMessage(u"cmdDebug_Click", QString::fromUtf8(e.what())), platform::Icon::Critical);
    }
}

// ---------------------------------------------------------------------------

void Tools::GenerateClrMAMEFiles()
{
    Globals& g = prog_.g;
    // Does nothing while another tool runs, without a main window, or unless All Arcade Machines
    // is the current view.
    if (busy_ || !prog_.mainWindow || g.strListView != QLatin1String("All Arcade Machines")) return;
    const QString favourites = g.strDataPath + QStringLiteral("/output/otherfavs.txt");
    // Checked before busy_ is set, so this message needs no clean-up.
    if (!QFileInfo(favourites).isFile()) {
        prog_.MsgBox(QStringLiteral("A Favorite Other Machines file needs to exist before we can create other machine "
                                    "and software ClrMAME files."),
                     platform::Icon::Information);
        return;
    }
    busy_ = true;
    const auto done = qScopeGuard([this] { busy_ = false; });
    // The QPointer becomes null if the main window is destroyed during the long steps. The heading
    // lambda and the clean-up both check it first.
    QPointer<frmMain> f = prog_.mainWindow;
    auto heading = [&f](const QString& text) {
        if (!f) return;
        f->lblRefresh[3]->setText(text);
        f->lblRefresh[3]->repaint();
    };
    // `error` carries a failure out of the inner block, so the Please Wait frame and the wait
    // cursor are gone before either message box appears.
    QString error;
    {
        platform::WaitCursor wait;
        // The frame's heading names the file being produced, and heading() changes it at each
        // step.
        prog_.shell().ShowPleaseWait(QStringLiteral("Generating ClrMAME files..."), QStringLiteral("machine.txt"));
        const QString listSoft = g.strDataPath + QStringLiteral("/output/listsoft.xml");
        try {
            const QString folder = clrMAMEFolder();
            const MachineListResult machines = BuildMachineList(arcadeShortNames(*f), readWhole(favourites));
            writeWhole(folder + QStringLiteral("/machine.txt"), machines.text);

            heading(QStringLiteral("listsoft.xml"));
            // MAME writes the new listing beside the last one; only a listing it
            // finished replaces that.
            core::PendingFile listing(listSoft);
            QString why;
            if (!listing.Open(&why)) throw failure(listSoft + QStringLiteral(": ") + why);
            core::ExecRequest run;
            run.program = mameExecutable(g);
            run.arguments = {QStringLiteral("-listsoftware")};
            run.stdoutFile = listing.tempPath();
            // The emulator writes into the pending file's temporary path, not into listsoft.xml
            // itself.
            const int status = prog_.runner().ExecCmd(run);
            if (prog_.ended()) return;
            // Example: a negative status gives the runner's own failure text, and a non-zero exit
            // gives "exit status 3" inside the parentheses.
            if (status != 0)
                throw failure(QStringLiteral("MAME -listsoftware failed (") +
                              (status < 0 ? prog_.runner().lastFailure()
                                          : QStringLiteral("exit status %1").arg(status)) +
                              QStringLiteral(")"));
            // Commit is reached only after a zero exit status. Any earlier throw leaves the last
            // listsoft.xml in place.
            if (!listing.Commit(&why)) throw failure(listSoft + QStringLiteral(": ") + why);

            heading(QStringLiteral("software.txt"));
            // Reads the committed listing back from listsoft.xml.
            const core::LargeFileBytes soft = readLarge(listSoft);
            core::InputPump pump;
            writeWhole(folder + QStringLiteral("/software.txt"),
                       BuildSoftwareList(soft.bytes, machines.wantedLists, [&pump] { pump(); }));
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (f) {
            // The frame is lowered behind its siblings rather than hidden, and only if the window
            // still exists.
            f->fraPleaseWait->lower();
            f->lblRefresh[3]->clear();
        }
    }
    // An empty error means every step finished, so success is reported.
    if (!error.isEmpty())
        prog_.MsgBox(core::ErrorMessage(u"GenerateClrMAMEFiles", error), platform::Icon::Critical);
    else
        prog_.MsgBox(QStringLiteral("Process Complete."), platform::Icon::Information, platform::Buttons::Ok, 1,
                     QStringLiteral("Gallivex"));
}

}  // namespace tools
