#include "machines/database_builder.h"

#include "core/error_message.h"
#include "core/exec_cmd.h"
#include "core/program.h"
#include "machines/category_refresh.h"
#include "machines/database_files.h"
#include "machines/listinfo_xml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace machines {

namespace {

const QString kTitle = QStringLiteral("Gallivex");
// Said when a file of the data folder is missing or cannot be written; on
// Linux that is a data folder the user cannot write to.
const QString kProtectedFolder = QStringLiteral(
    "This may mean Gallivex's data folder is in a folder you cannot write to.\r"
    "Gallivex needs a data folder it can write to.");

// True when the file ends with "</mame>", blanks and line ends after it allowed.
bool endsWithMameClose(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    const qint64 tail = qMin<qint64>(size, 256);
    if (!f.seek(size - tail)) return false;
    QByteArray end = f.read(tail);
    while (!end.isEmpty() && (end.back() == '\n' || end.back() == '\r' || end.back() == ' ' || end.back() == '\t'))
        end.chop(1);
    return end.endsWith("</mame>");
}

}  // namespace

DatabaseBuilder::DatabaseBuilder(Program& prog) : prog_(prog) { sincePump_.start(); }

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
    if (sincePump_.elapsed() < 50) return;
    sincePump_.restart();
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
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

void DatabaseBuilder::CreateListInfoXml()
{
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
    // MAME writes beside the old list; the old one is replaced only by a complete list.
    const QString fresh = target + QStringLiteral(".tmp");
    const bool oldExists = QFileInfo(target).isFile();
    QFile::remove(fresh);

    core::ExecRequest run;
    run.program = QDir(prog_.g.strPath[Folder::MAME]).filePath(prog_.g.strExecutable);
    run.arguments = {QStringLiteral("-listxml"), QStringLiteral("-nodtd")};
    run.stdoutFile = fresh;
    run.windowStyle = 2;
    const int status = prog_.runner().ExecCmd(run);

    if (prog_.ended()) {
        // The runner has told the user and is ending the program.
        QFile::remove(fresh);
        setWaitCursor(false);
        prog_.g.blnFatalError = true;
        return;
    }
    if (!QFileInfo(fresh).isFile()) {
        failListInfo(status < 0 ? QStringLiteral("MAME (%1) could not be run.").arg(run.program)
                                : kProtectedFolder,
                     oldExists);
        return;
    }
    if (status != 0) {
        QFile::remove(fresh);
        failListInfo(status < 0 ? QStringLiteral("MAME (%1) could not be run.").arg(run.program)
                                : QStringLiteral("MAME (%1) ended with status %2.").arg(run.program).arg(status),
                     oldExists);
        return;
    }
    if (!endsWithMameClose(fresh)) {
        QFile::remove(fresh);
        failListInfo(QStringLiteral("MAME's output ended before the end of its machine list."), oldExists);
        return;
    }
    try {
        ReplaceFile(fresh, target);
    } catch (const DatabaseFileError&) {
        QFile::remove(fresh);
        failListInfo(kProtectedFolder, oldExists);
    }
}

void DatabaseBuilder::BackupListInfoXml()
{
    const QString listing = outputFile(QStringLiteral("listinfo.xml"));
    if (!QFileInfo(listing).isFile()) return;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    try {
        CopyFileAtomically(listing, outputFile(QStringLiteral("listinfolast.xml")));
    } catch (const DatabaseFileError&) {
        // Reports nothing: the copy is only kept for the user's reference.
    }
}

void DatabaseBuilder::CreateSupportFiles()
{
    int step = 10;
    try {
        caption(SplashLabel::Message, QStringLiteral("Creating Gallivex assist files..."));
        repaint();
        ClearMachineRecord();

        step = 20;
        if (QFileInfo(outputFile(QStringLiteral("biosfilter.txt"))).isFile())
            CopyFileAtomically(outputFile(QStringLiteral("biosfilter.txt")),
                               outputFile(QStringLiteral("biosfilterlast.txt")));
        if (QFileInfo(outputFile(QStringLiteral("crcinfo.txt"))).isFile())
            CopyFileAtomically(outputFile(QStringLiteral("crcinfo.txt")), outputFile(QStringLiteral("crcinfolast.txt")));

        step = 30;
        const MappedFile listing(outputFile(QStringLiteral("listinfo.xml")));
        step = 50;
        std::vector<std::string> otherNames;
        {
            const MappedFile other(prog_.g.strDataPath + QStringLiteral("/support/other.txt"));
            otherNames = ReadOtherNames(other.bytes());
        }
        std::unique_ptr<CatverCategories> catver;
        if (prog_.g.blnCatverFound) {
            // A catver.ini that went missing lists no machine: every category reads "Unknown".
            const QString catverIni = prog_.g.strDataPath + QStringLiteral("/support/catver.ini");
            catver = std::make_unique<CatverCategories>();
            if (QFileInfo(catverIni).isFile()) {
                const MappedFile ini(catverIni);
                *catver = CatverCategories::fromBytes(ini.bytes());
            }
        }

        step = 60;
        visible(SplashLabel::Arcade, true);
        visible(SplashLabel::Other, true);
        caption(SplashLabel::Other, QStringLiteral("Other Machines:"));

        step = 80;
        ListingHooks hooks;
        hooks.arcadeCount = [this](int n) { caption(SplashLabel::ArcadeCount, QString::number(n)); };
        hooks.otherCount = [this](int n) { caption(SplashLabel::OtherCount, QString::number(n)); };
        hooks.pump = [this] { pump(); };
        ListingBuild built = BuildFromListing(listing.bytes(), otherNames, catver.get(), hooks);

        step = 100;
        std::vector<std::pair<QString, QByteArray>> files;
        files.emplace_back(outputFile(QStringLiteral("arcadeinfo.txt")), std::move(built.arcadeInfo));
        files.emplace_back(outputFile(QStringLiteral("biosfilter.txt")), std::move(built.biosFilter));
        files.emplace_back(outputFile(QStringLiteral("crcinfo.txt")), std::move(built.crcInfo));
        files.emplace_back(outputFile(QStringLiteral("otherinfo.txt")), std::move(built.otherInfo));
        files.emplace_back(outputFile(QStringLiteral("arcadebios.txt")), std::move(built.arcadeBios));
        files.emplace_back(outputFile(QStringLiteral("otherbios.txt")), std::move(built.otherBios));
        const QString biosIni = outputFile(QStringLiteral("bios.ini"));
        const QString softFilterIni = outputFile(QStringLiteral("softfilter.ini"));
        // Cached INI changes of the old files must not be written over the new ones.
        prog_.ini.Forget(biosIni);
        prog_.ini.Forget(softFilterIni);
        const bool hasBiosIni = !built.biosIni.isEmpty();
        const bool hasSoftFilterIni = !built.softFilterIni.isEmpty();
        if (hasBiosIni) files.emplace_back(biosIni, std::move(built.biosIni));
        if (hasSoftFilterIni) files.emplace_back(softFilterIni, std::move(built.softFilterIni));
        WriteFilesAtomically(files);
        step = 110;
        // A build without BIOS sets or filters leaves no such file.
        if (!hasBiosIni && QFileInfo::exists(biosIni) && !QFile::remove(biosIni))
            throw DatabaseFileError(QStringLiteral("Cannot delete ") + biosIni);
        if (!hasSoftFilterIni && QFileInfo::exists(softFilterIni) && !QFile::remove(softFilterIni))
            throw DatabaseFileError(QStringLiteral("Cannot delete ") + softFilterIni);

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

void DatabaseBuilder::AddCatverToArcadeInfo() { RefreshCategories(prog_, *this, CategoryTarget::Arcade); }

void DatabaseBuilder::AddCatverToOtherInfo() { RefreshCategories(prog_, *this, CategoryTarget::Other); }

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
