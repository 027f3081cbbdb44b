#include "machines/database_builder.h"

#include "core/atomic_file.h"
#include "core/error_message.h"
#include "core/exec_cmd.h"
#include "core/program.h"
#include "machines/database_files.h"
#include "machines/listinfo_xml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using core::Folder;
using core::Program;

namespace machines {

namespace {

const QString kTitle = QStringLiteral("Gallivex");
// Said when a file of the data folder is missing or cannot be written; on
// Linux that is a data folder the user cannot write to.
const QString kProtectedFolder = QStringLiteral(
    "This may mean Gallivex's data folder is in a folder you cannot write to.\r"
    "Gallivex needs a data folder it can write to.");
// Progress counts repaint at most this often, so repaints do not slow the build.
constexpr qint64 kCountRepaintMs = 100;
// Threads that read the listing while MAME prints it: MAME prints far slower
// than one thread reads, and more threads only take cores MAME could use.
constexpr int kThreadsBesideMame = 2;

core::ExecRequest listXmlRequest(const QString& mameFolder, const QString& exe, const QString& output)
{
    core::ExecRequest run;
    run.program = QDir(mameFolder).filePath(exe);
    run.arguments = {QStringLiteral("-listxml"), QStringLiteral("-nodtd")};
    run.stdoutFile = output;
    run.windowStyle = 2;
    return run;
}

// True when the bytes end with "</mame>", blanks and line ends after it allowed.
bool endsWithMameClose(QByteArray end)
{
    while (!end.isEmpty() && (end.back() == '\n' || end.back() == '\r' || end.back() == ' ' || end.back() == '\t'))
        end.chop(1);
    return end.endsWith("</mame>");
}

// The eight databases of a build, each its path and its parts.
std::vector<std::pair<QString, std::vector<QByteArray>>> databaseFiles(const QString& output, const ListingBuild& built)
{
    std::vector<std::pair<QString, std::vector<QByteArray>>> files;
    files.emplace_back(output + QStringLiteral("arcadeinfo.txt"), built.arcadeInfo.parts);
    files.emplace_back(output + QStringLiteral("biosfilter.txt"), built.biosFilter.parts);
    files.emplace_back(output + QStringLiteral("crcinfo.txt"), built.crcInfo.parts);
    files.emplace_back(output + QStringLiteral("otherinfo.txt"), built.otherInfo.parts);
    files.emplace_back(output + QStringLiteral("arcadebios.txt"), built.arcadeBios.parts);
    files.emplace_back(output + QStringLiteral("otherbios.txt"), built.otherBios.parts);
    // Written even when empty: a missing one would rebuild everything at every start.
    files.emplace_back(output + QStringLiteral("bios.ini"), std::vector<QByteArray>{built.biosIni});
    files.emplace_back(output + QStringLiteral("softfilter.ini"), std::vector<QByteArray>{built.softFilterIni});
    return files;
}

}  // namespace

// What the build reads besides the listing, and the state of those files when read.
struct DatabaseBuilder::Inputs {
    std::vector<std::string> otherNames;
    std::unique_ptr<CatverCategories> catver;
    FileStamp otherTxt, catverIni;
    bool catverFound = false;
    bool sameFiles(const Inputs& o) const
    {
        return otherTxt == o.otherTxt && catverIni == o.catverIni && catverFound == o.catverFound;
    }
};

struct DatabaseBuilder::Pending {
    ListingBuild build;
    // The databases' new files, written beside them while the listing was synced.
    std::vector<core::PendingFile> written;
    std::unique_ptr<ListingError> error;
    FileStamp listing;
    Inputs inputs;
};

DatabaseBuilder::DatabaseBuilder(Program& prog) : prog_(prog) {}

DatabaseBuilder::~DatabaseBuilder() = default;

void DatabaseBuilder::caption(SplashLabel label, const QString& text)
{
    if (progress_) progress_->setCaption(label, text);
}

void DatabaseBuilder::visible(SplashLabel label, bool on)
{
    if (progress_) progress_->setVisible(label, on);
}

void DatabaseBuilder::repaint()
{
    if (progress_) progress_->repaintWindow();
}

void DatabaseBuilder::pump()
{
    pump_();
}

void DatabaseBuilder::setWaitCursor(bool on)
{
    if (on && !waitCursor_) waitCursor_.emplace();
    if (!on) waitCursor_.reset();
}

QString DatabaseBuilder::outputFile(const QString& name) const
{
    return prog_.g.strDataPath + QStringLiteral("/output/") + name;
}

void DatabaseBuilder::ClearMachineRecord() { core::ClearRecordFields(prog_.g.recMachine); }

void DatabaseBuilder::failListInfo(const QString& reason, bool oldKept)
{
    setWaitCursor(false);
    QString text = QStringLiteral("The listinfo.xml was not created.  Gallivex will now close.\r\r") + reason;
    if (oldKept) text += QStringLiteral("\r\rThe previous listinfo.xml and the databases built from it are kept.");
    prog_.MsgBox(text, platform::Icon::Critical, platform::Buttons::Ok, 1, kTitle);
    prog_.g.blnFatalError = true;
}

void DatabaseBuilder::showCount(SplashLabel label, int count)
{
    if (!countLabelsShown_) {
        countLabelsShown_ = true;
        visible(SplashLabel::Arcade, true);
        visible(SplashLabel::Other, true);
        caption(SplashLabel::Other, QStringLiteral("Other Machines:"));
    }
    qint64& shown = label == SplashLabel::ArcadeCount ? arcadeShownMs_ : otherShownMs_;
    const qint64 now = prog_.services.clock.msecsSinceStart();
    if (shown >= 0 && now - shown < kCountRepaintMs) return;
    shown = now;
    caption(label, QString::number(count));
}

ListingHooks DatabaseBuilder::countHooks(bool showLabels)
{
    arcadeShownMs_ = otherShownMs_ = -1;
    // CreateSupportFiles names the count labels itself, in its own order.
    countLabelsShown_ = !showLabels;
    ListingHooks hooks;
    hooks.arcadeCount = [this](int n) { showCount(SplashLabel::ArcadeCount, n); };
    hooks.otherCount = [this](int n) { showCount(SplashLabel::OtherCount, n); };
    hooks.pump = [this] { pump(); };
    return hooks;
}

DatabaseBuilder::Inputs DatabaseBuilder::readInputs()
{
    Inputs in;
    const QString otherTxt = prog_.g.strDataPath + QStringLiteral("/support/other.txt");
    in.otherNames = ReadOtherNames(ReadInputFile(otherTxt).bytes);
    in.otherTxt = FileStamp::of(otherTxt);
    in.catverFound = prog_.g.blnCatverFound;
    if (in.catverFound) {
        // A catver.ini that went missing lists no machine: every category reads "Unknown".
        const QString catverIni = prog_.g.strDataPath + QStringLiteral("/support/catver.ini");
        in.catver = std::make_unique<CatverCategories>();
        if (QFileInfo(catverIni).isFile()) *in.catver = CatverCategories::fromBytes(ReadInputFile(catverIni).bytes);
        in.catverIni = FileStamp::of(catverIni);
    }
    return in;
}

void DatabaseBuilder::CreateListInfoXml()
{
    pending_.reset();
    const QString otherTxt = prog_.g.strDataPath + QStringLiteral("/support/other.txt");
    if (!QFileInfo(otherTxt).isFile()) {
        prog_.MsgBox(QStringLiteral("Cannot find other.txt.  This file is needed to identify non-arcade (other) "
                                    "machines.  It is included with Gallivex.\r\r"
                                    "Put the file in the Gallivex support folder and try again."),
                     platform::Icon::Critical, platform::Buttons::Ok, 1, kTitle);
        prog_.g.blnFatalError = true;
        prog_.EndProgram();
        return;
    }

    setWaitCursor(true);
    caption(SplashLabel::Message, QStringLiteral("Creating listinfo.xml..."));
    visible(SplashLabel::Other, true);
    repaint();

    const QString target = outputFile(QStringLiteral("listinfo.xml"));
    const bool oldExists = QFileInfo(target).isFile();
    auto pending = std::make_unique<Pending>();
    try {
        pending->inputs = readInputs();
    } catch (const DatabaseFileError& e) {
        failListInfo(e.description, oldExists);
        return;
    }

    // MAME writes a temporary file beside the old list, which the build reads as
    // it grows; the old list is replaced only by a complete one. A run started
    // ahead into that file is taken when it is this very run.
    core::PendingFile listing(target);
    if (aheadListing_ && aheadListing_->target() == listing.target()) listing = std::move(*aheadListing_);
    aheadListing_.reset();
    QString error;
    if (!listing.Open(&error)) {
        failListInfo(QStringLiteral("Cannot write %1: %2\r\r").arg(target, error) + kProtectedFolder, oldExists);
        return;
    }
    ListingBuildOptions beside = options_;
    if (beside.threads <= 0) beside.threads = kThreadsBesideMame;
    ListingBuilder builder(pending->inputs.otherNames, pending->inputs.catver.get(), countHooks(true), beside);

    const core::ExecRequest run =
        listXmlRequest(prog_.g.strPath[Folder::MAME], prog_.g.strExecutable, listing.tempPath());
    bool crashed = false;
    qint64 writebackAt = 0;
    qint64 syncedAt = 0;
    const int status = prog_.runner().ExecCmdStreamed(
        run,
        [&](QByteArrayView piece) {
            builder.add(piece);
            builder.poll();
            // The listing goes to the disk as it grows, and the disk commits it
            // piece by piece beside MAME, so the sync at its end is short.
            if (builder.bytesAdded() - writebackAt >= (qint64(8) << 20)) {
                writebackAt = builder.bytesAdded();
                listing.StartWriteback();
            }
            if (builder.bytesAdded() - syncedAt >= (qint64(32) << 20)) {
                syncedAt = builder.bytesAdded();
                listing.SyncSoFar();
            }
        },
        &crashed);

    if (prog_.ended()) {
        // The runner has told the user and is ending the program.
        setWaitCursor(false);
        prog_.g.blnFatalError = true;
        return;
    }
    if (status != 0) {
        failListInfo(crashed      ? QStringLiteral("MAME (%1) crashed or was stopped before it finished its machine list.")
                                        .arg(run.program)
                     : status < 0 ? QStringLiteral("MAME (%1) could not be run.").arg(run.program)
                                  : QStringLiteral("MAME (%1) ended with status %2.").arg(run.program).arg(status),
                     oldExists);
        return;
    }
    if (!builder.complete()) {
        failListInfo(QStringLiteral("MAME's output ended before the end of its machine list."), oldExists);
        return;
    }
    // MAME has ended, so its listing is whole: the disk takes it while the build is finished.
    listing.StartSync();
    try {
        // MAME has ended: every core puts the files together.
        pending->build = builder.finish(options_.threads > 0 ? options_.threads : QThread::idealThreadCount());
    } catch (const ListingError& e) {
        // The listing is MAME's own and complete: it is kept, and the build reports the damage.
        pending->error = std::make_unique<ListingError>(e);
    }
    if (!pending->error && pending->build.arcadeCount == 0 && pending->build.otherCount == 0) {
        failListInfo(QStringLiteral("MAME's output lists no machine."), oldExists);
        return;
    }
    if (supportFilesFollow_ && !pending->error) {
        // The databases' files go to the disk beside the listing; CreateSupportFiles
        // puts them in place once it has checked that they are still wanted.
        try {
            pending->written = WritePendingFiles(databaseFiles(outputFile(QString()), pending->build));
            for (core::PendingFile& file : pending->written) file.StartSync();
            ListingBuild& b = pending->build;
            for (ListingText* text : {&b.arcadeInfo, &b.otherInfo, &b.crcInfo, &b.biosFilter, &b.arcadeBios, &b.otherBios})
                text->parts.clear();
            b.biosIni.clear();
            b.softFilterIni.clear();
        } catch (const DatabaseFileError&) {
            // CreateSupportFiles writes them itself and reports what fails.
            pending->written.clear();
        }
    }
    // The databases' commit, in the same folder, syncs it for both.
    if (!listing.Commit(&error, !supportFilesFollow_)) {
        failListInfo(QStringLiteral("Cannot write %1: %2\r\r").arg(target, error) + kProtectedFolder, oldExists);
        return;
    }
    pending->listing = FileStamp::of(target);
    pending_ = std::move(pending);
}

void DatabaseBuilder::StartListInfoXmlAhead(const QString& data, const QString& mameFolder, const QString& exe)
{
    DropListInfoXmlAhead();
    auto listing = std::make_unique<core::PendingFile>(data + QStringLiteral("/output/listinfo.xml"));
    QString error;
    if (!listing->Open(&error)) return;
    prog_.runner().StartAhead(listXmlRequest(mameFolder, exe, listing->tempPath()), mameFolder);
    aheadListing_ = std::move(listing);
}

void DatabaseBuilder::DropListInfoXmlAhead()
{
    prog_.runner().DropAhead();
    aheadListing_.reset();
}

bool DatabaseBuilder::ListInfoXmlComplete() const
{
    try {
        return endsWithMameClose(ReadFileTail(outputFile(QStringLiteral("listinfo.xml")), 256));
    } catch (const DatabaseFileError&) {
        return false;
    }
}

void DatabaseBuilder::BackupListInfoXml()
{
    const QString listing = outputFile(QStringLiteral("listinfo.xml"));
    if (!QFileInfo(listing).isFile()) return;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    try {
        KeepLastCopy(listing, outputFile(QStringLiteral("listinfolast.xml")));
    } catch (const DatabaseFileError&) {
        // Reports nothing: the copy is only kept for the user's reference.
    }
}

ListingBuild DatabaseBuilder::buildFromFile(const QString& listing, const Inputs& inputs)
{
    const QString incomplete = QStringLiteral(
        "listinfo.xml does not end with </mame>, so MAME's machine list in it is incomplete; "
        "the databases built before are kept");
    const FileReader file(listing);
    ListingBuilder builder(inputs.otherNames, inputs.catver.get(), countHooks(false), options_);
    builder.addWhole(file.size(), [&file](qint64 offset, char* into, qsizetype size) {
        return file.ReadAt(offset, into, size);
    });
    if (!builder.complete()) throw DatabaseFileError(incomplete);
    return builder.finish();
}

void DatabaseBuilder::CreateSupportFiles()
{
    const std::unique_ptr<Pending> pending = std::move(pending_);
    int step = 10;
    try {
        caption(SplashLabel::Message, QStringLiteral("Creating Gallivex assist files..."));
        repaint();
        ClearMachineRecord();

        step = 20;
        if (QFileInfo(outputFile(QStringLiteral("biosfilter.txt"))).isFile())
            KeepLastCopy(outputFile(QStringLiteral("biosfilter.txt")), outputFile(QStringLiteral("biosfilterlast.txt")));
        if (QFileInfo(outputFile(QStringLiteral("crcinfo.txt"))).isFile())
            KeepLastCopy(outputFile(QStringLiteral("crcinfo.txt")), outputFile(QStringLiteral("crcinfolast.txt")));

        step = 30;
        const QString listing = outputFile(QStringLiteral("listinfo.xml"));
        // A listing cut short would give databases of the machines before the cut.
        if (!endsWithMameClose(ReadFileTail(listing, 256)))
            throw DatabaseFileError(QStringLiteral("listinfo.xml does not end with </mame>, so MAME's machine list "
                                                   "in it is incomplete; the databases built before are kept"));
        const FileStamp listingStamp = FileStamp::of(listing);

        step = 50;
        const Inputs inputs = readInputs();

        step = 60;
        visible(SplashLabel::Arcade, true);
        visible(SplashLabel::Other, true);
        caption(SplashLabel::Other, QStringLiteral("Other Machines:"));

        step = 80;
        ListingBuild built;
        std::vector<core::PendingFile> written;
        if (pending && pending->listing == listingStamp && pending->inputs.sameFiles(inputs)) {
            // Built while MAME printed this very listing.
            if (pending->error) throw *pending->error;
            built = std::move(pending->build);
            written = std::move(pending->written);
        } else {
            built = buildFromFile(listing, inputs);
        }
        if (built.arcadeCount == 0 && built.otherCount == 0)
            throw DatabaseFileError(
                QStringLiteral("listinfo.xml lists no machine; the databases built before are kept"));

        step = 100;
        // Cached INI changes of the old files must not be written over the new ones.
        prog_.ini.Forget(outputFile(QStringLiteral("bios.ini")));
        prog_.ini.Forget(outputFile(QStringLiteral("softfilter.ini")));
        if (!written.empty()) CommitPendingFiles(written);
        else WriteFilesAtomically(databaseFiles(outputFile(QString()), built));

        step = 120;
        caption(SplashLabel::OtherCount, QString::number(built.otherCount));
        caption(SplashLabel::ArcadeCount, QString::number(built.arcadeCount));

        core::MachineRecord& rec = prog_.g.recMachine;
        rec = core::MachineRecord{};
        rec.Machine = built.lastDescription;
        caption(SplashLabel::Message, QString());
        setWaitCursor(false);
    } catch (const std::exception& e) {
        setWaitCursor(false);
        prog_.g.blnFatalError = true;
        QString description = QString::fromStdString(e.what());
        bool notFound = false;
        if (const auto* fe = dynamic_cast<const DatabaseFileError*>(&e)) {
            description = fe->description;
            notFound = fe->notFound;
        }
        if (const auto* le = dynamic_cast<const ListingError*>(&e)) step = le->step;
        QString text = core::ErrorMessage(u"CreateSupportFiles", description, step);
        if (notFound) text += QStringLiteral("\r\r") + kProtectedFolder;
        prog_.MsgBox(text, platform::Icon::Critical, platform::Buttons::Ok, 1, kTitle);
        prog_.EndProgram();
    }
}

void DatabaseBuilder::InstallBundledSupportFiles()
{
    const Program& prog = prog_;
    const QString bundled = prog.g.strAppPath + QStringLiteral("/support/other.txt");
    const QString folder = prog.g.strDataPath + QStringLiteral("/support");
    const QString target = folder + QStringLiteral("/other.txt");
    if (QFileInfo::exists(target) || !QFileInfo(bundled).isFile()) return;
    QDir().mkpath(folder);
    try {
        CopyFileAtomically(bundled, target);
    } catch (const DatabaseFileError&) {
        // Without it the listing step says which file is missing and where it belongs.
    }
}

}  // namespace machines
