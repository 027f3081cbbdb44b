// The developer-only tools as the developer uses them: the Download button
// against a web server on 127.0.0.1, the Debug button's catver.ini, and the
// ClrMAME export, on a real main window over fake dialogs and a fake MAME.
#include "tools/tools.h"

#include "app/start_up.h"
#include "core/atomic_file.h"
#include "core/machine_record.h"
#include "core/program.h"
#include "fake_services.h"
#include "machines/list_columns.h"
#include "shell/frm_main.h"
#include "test_env.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using core::Folder;
using core::Globals;
using core::Program;

namespace {

// A small web server on 127.0.0.1: each GET is recorded with the download
// status shown when it arrived, and answered 200 with a body for the targets
// it knows, 404 otherwise.
class LocalHttp : public QObject {
public:
    QHash<QString, QByteArray> files;  // target ("/artwork/pacman.zip") -> body
    QStringList requests;
    QStringList statusAtRequest;
    QLabel* status = nullptr;

    LocalHttp()
    {
        testenv::ensureApp();  // the server's socket needs the application's event loop
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    void answer(QTcpSocket* s)
    {
        QByteArray& in = pending_[s];
        in += s->readAll();
        if (!in.contains("\r\n\r\n")) return;
        const QString target = QString::fromLatin1(in.split(' ').value(1));
        pending_.remove(s);
        requests << target;
        if (status) statusAtRequest << status->text();
        const auto it = files.constFind(target);
        const QByteArray body = it == files.cend() ? QByteArray("not here") : *it;
        const QByteArray head = it == files.cend() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n";
        s->write(head + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

struct DevEnv {
    fakes::FakeServices fakes;
    platform::QtNetwork network;  // the real one: the server above answers it, through the fake's record
    platform::Services services{fakes.prompter, fakes.runner,  fakes.network, fakes.clock,
                                fakes.beeper,   fakes.printer, fakes.desktop, fakes.screens};
    Program prog{services};
    QTemporaryDir dir;
    QString d;
    frmMain* frm = nullptr;
    LocalHttp http;

    DevEnv()
    {
        testenv::ensureApp();
        fakes.network.forward = &network;
        d = dir.path();
        for (const char* f : {"settings", "output", "support", "temp", "mame", "desktop", "clrmame"})
            QDir(d).mkpath(QString::fromLatin1(f));
        Globals& g = prog.g;
        g.strDataPath = d;
        g.strOptionsIni = d + "/settings/options.ini";
        g.strINIPath = d + "/temp";
        g.strPath[Folder::MAME] = d + "/mame";
        g.strExecutable = "mame";
        g.strListView = "All Arcade Machines";
        testenv::writeAll(g.strOptionsIni, "[Miscellaneous]\r\nWeb Site=" + http.base().toUtf8() + "\r\n");
        // The program the fake runner stands in for has to be there to be asked its version.
        testenv::writeAll(d + "/mame/mame", "#!/bin/sh\n");
        QFile::setPermissions(d + "/mame/mame", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        frm = new frmMain(prog);
        prog.mainWindow = frm;
        prog.startUp().AttachWindow(*frm);
        prog.tools().strDesktopPath = d + "/desktop";
        prog.tools().strClrMAMEPath = d + "/clrmame";
        machines::DesignArcadeColumns(*frm->lvAll);
        http.status = frm->lblDownloadStatus;
    }
    ~DevEnv()
    {
        prog.mainWindow = nullptr;
        delete frm;
    }
    void machines(const QStringList& roms)
    {
        for (const QString& rom : roms) frm->lvAll->add("k." + rom, rom.toUpper()).setSubItem(machines::arcade_col::ROM, rom);
    }
    // The fake MAME: -version, -listsamples (005 uses samples) and -listsoftware.
    void fakeMame(int listSoftwareStatus = 0)
    {
        fakes.runner.handler = [this, listSoftwareStatus](const platform::ProcessRequest& r) {
            platform::ProcessResult result;
            result.started = true;
            result.exitStatus = 0;
            QByteArray out;
            if (r.arguments == QStringList{"-version"}) {
                out = "0.251 (unknown)\n";
            } else if (r.arguments.contains("-listsamples")) {
                EXPECT_EQ(r.arguments.mid(0, 2), (QStringList{"-inipath", d + "/temp"}));
                if (r.arguments.value(2) == "005") out = "Samples required for driver \"005\".\nlexplode\nsexplode\n";
            } else if (r.arguments == QStringList{"-listsoftware"}) {
                out = testenv::readAll(testenv::fixture("tools/listsoftware.xml"));
                result.exitStatus = listSoftwareStatus;
            }
            if (!r.stdoutFile.isEmpty()) testenv::writeAll(r.stdoutFile, out);
            return result;
        };
    }
};

}  // namespace

TEST(DeveloperTools, DownloadArtworkKeepsOnlyWholeAnswers)
{
    DevEnv env;
    env.machines({"pacman", "nothere", "galaxian"});
    env.http.files["/artwork/pacman.zip"] = "PK pacman artwork";
    env.http.files["/artwork/galaxian.zip"] = "PK galaxian artwork";
    testenv::writeAll(env.d + "/temp/stale", "x");

    ASSERT_TRUE(env.frm->optArtDownload->isChecked());
    env.frm->cmdArtSamDL->click();

    EXPECT_EQ(env.http.requests, (QStringList{"/artwork/pacman.zip", "/artwork/nothere.zip", "/artwork/galaxian.zip"}));
    EXPECT_EQ(env.http.statusAtRequest, (QStringList{"Trying pacman.zip", "Trying nothere.zip", "Trying galaxian.zip"}));
    EXPECT_EQ(testenv::readAll(env.d + "/artworkdl/pacman.zip"), QByteArray("PK pacman artwork"));
    EXPECT_EQ(testenv::readAll(env.d + "/artworkdl/galaxian.zip"), QByteArray("PK galaxian artwork"));
    // The 404 leaves nothing behind, not even a temporary file.
    EXPECT_EQ(QDir(env.d + "/artworkdl").entryList(QDir::Files | QDir::Hidden),
              (QStringList{"galaxian.zip", "pacman.zip"}));
    EXPECT_EQ(env.frm->lblDownloadStatus->text(), "Operation Completed");
    EXPECT_TRUE(env.fakes.prompter.messages.empty());
    EXPECT_TRUE(env.fakes.runner.requests.empty());
    // 30 s for each wait, and minutes for each archive whole: a large one on a slow line comes whole.
    EXPECT_EQ(env.fakes.network.timeouts, std::vector(3, std::array{30000, 30000, 330000}));
}

// Each status the user sees, in order: the label is painted as it changes.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != label_->text())) texts << label_->text();
        return false;
    }

private:
    QLabel* label_;
};

TEST(DeveloperTools, DownloadShowsEachMachinesOutcome)
{
    DevEnv env;
    env.machines({"pacman", "nothere"});
    env.http.files["/artwork/pacman.zip"] = "PK";
    env.frm->fraArtSamDL->show();
    env.frm->show();
    PaintedTexts shown(env.frm->lblDownloadStatus);
    env.frm->cmdArtSamDL->click();
    EXPECT_EQ(shown.texts, (QStringList{"Trying pacman.zip", "Download Successful", "Trying nothere.zip",
                                        "Download Failed", "Operation Completed"}));
}

TEST(DeveloperTools, AnArchiveLargerThanTheLimitIsNotSaved)
{
    DevEnv env;
    env.machines({"pacman", "galaxian"});
    env.http.files["/artwork/pacman.zip"] = QByteArray(64 * 1024, 'P');
    env.http.files["/artwork/galaxian.zip"] = "PK";
    env.prog.tools().downloadLimitBytes = 1024;
    env.frm->fraArtSamDL->show();
    env.frm->show();
    PaintedTexts shown(env.frm->lblDownloadStatus);
    env.frm->cmdArtSamDL->click();
    EXPECT_EQ(shown.texts, (QStringList{"Trying pacman.zip", "Download Failed: larger than 1 KB", "Trying galaxian.zip",
                                        "Download Successful", "Operation Completed"}));
    EXPECT_EQ(QDir(env.d + "/artworkdl").entryList(QDir::Files | QDir::Hidden), QStringList{"galaxian.zip"});
}

TEST(DeveloperTools, DownloadSamplesOnlyForMachinesThatUseThem)
{
    DevEnv env;
    env.fakeMame();
    env.machines({"pong", "005", "zaxxon"});
    env.http.files["/download?tipo=samples&file=/samples/zip/005.zip"] = "PK 005 samples";
    env.frm->optSamDownload->setChecked(true);
    env.frm->cmdArtSamDL->click();

    EXPECT_EQ(env.http.requests, QStringList{"/download?tipo=samples&file=/samples/zip/005.zip"});
    EXPECT_EQ(testenv::readAll(env.d + "/samplesdl/005.zip"), QByteArray("PK 005 samples"));
    ASSERT_EQ(env.fakes.runner.requests.size(), 3u);
    EXPECT_EQ(env.fakes.runner.requests[1].arguments,
              (QStringList{"-inipath", env.d + "/temp", "005", "-listsamples"}));
    EXPECT_EQ(env.fakes.runner.requests[1].program, env.d + "/mame/mame");
    EXPECT_FALSE(QFile::exists(env.d + "/temp/lsamples.txt"));
    EXPECT_EQ(env.frm->lblDownloadStatus->text(), "Operation Completed");
}

TEST(DeveloperTools, DebugBuildsCatverIniOnTheDesktop)
{
    DevEnv env;
    env.fakeMame();
    QFile::copy(testenv::fixture("tools/listinfo_catver.xml"), env.d + "/output/listinfo.xml");
    QFile::copy(testenv::fixture("tools/catver_previous.ini"), env.d + "/support/catver.ini");
    QFile::copy(testenv::fixture("tools/other.txt"), env.d + "/support/other.txt");

    // Cancel first: nothing is written.
    env.fakes.prompter.answers = {platform::Answer::Cancel};
    env.frm->cmdDebug->click();
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
    const platform::Message& ask = env.fakes.prompter.messages[0];
    // The folder the tool reads them from, as a path of this system.
    EXPECT_EQ(ask.text, "Previous version of catver.ini and new other.txt must be in the " + env.d +
                            "/support folder.");
    EXPECT_EQ(ask.title, "Create catver.ini");
    EXPECT_EQ(ask.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(ask.icon, platform::Icon::None);
    EXPECT_FALSE(QFile::exists(env.d + "/desktop/catver.ini"));

    env.frm->cmdDebug->click();
    EXPECT_EQ(env.fakes.prompter.messages.size(), 2u);
    const QByteArray written = testenv::readAll(env.d + "/desktop/catver.ini");
    const QByteArray expected = testenv::readAll(testenv::fixture("tools/catver_expected.ini"));
    const qsizetype headerEnd = written.indexOf("\r\n");
    EXPECT_TRUE(written.startsWith("# CATVER INI 0.251     "));
    EXPECT_TRUE(written.left(headerEnd).endsWith("     Gallivex"));
    EXPECT_EQ(written.mid(headerEnd), expected.mid(expected.indexOf("\r\n")));
    // The previous file is only read.
    EXPECT_EQ(testenv::readAll(env.d + "/support/catver.ini"),
              testenv::readAll(testenv::fixture("tools/catver_previous.ini")));
}

TEST(DeveloperTools, DebugWithoutAVersionOrItsFilesWritesNothing)
{
    DevEnv env;
    // No MAME answers: no version, no message.
    env.frm->cmdDebug->click();
    EXPECT_EQ(env.fakes.prompter.messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(env.d + "/desktop/catver.ini"));

    env.fakeMame();
    env.frm->cmdDebug->click();  // no other.txt, no listinfo.xml
    ASSERT_EQ(env.fakes.prompter.messages.size(), 3u);
    EXPECT_TRUE(env.fakes.prompter.messages[2].text.startsWith("Error In cmdDebug_Click: " + env.d +
                                                               "/support/other.txt"));
    EXPECT_FALSE(QFile::exists(env.d + "/desktop/catver.ini"));
}

// The listing the catver.ini is built from is read through the one open: one
// that is no file (a FIFO here) is not opened, and the message says so.
TEST(DeveloperTools, DebugReadsOnlyAListingThatIsAFile)
{
    DevEnv env;
    env.fakeMame();
    QFile::copy(testenv::fixture("tools/catver_previous.ini"), env.d + "/support/catver.ini");
    QFile::copy(testenv::fixture("tools/other.txt"), env.d + "/support/other.txt");
    const testenv::Fifo listing(env.d + "/output/listinfo.xml");
    env.frm->cmdDebug->click();
    EXPECT_FALSE(listing.opened());
    ASSERT_EQ(env.fakes.prompter.messages.size(), 2u) << env.fakes.prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(env.fakes.prompter.messages[1].text,
              "Error In cmdDebug_Click: " + env.d + "/output/listinfo.xml: not a file");
    EXPECT_FALSE(QFile::exists(env.d + "/desktop/catver.ini"));
}

TEST(DeveloperTools, ClrMAMEExportWritesBothListFiles)
{
    DevEnv env;
    env.fakeMame();
    env.machines({"pacman", "galaxian"});
    core::MachineRecord coco;
    coco.ROM = "coco";
    coco.Machine = "Color Computer";
    coco.SoftwareLists = "32x";
    core::MachineRecord nes = coco;
    nes.ROM = "nes";
    nes.SoftwareLists = "N/A";

    // Another list shown: nothing at all.
    env.prog.g.strListView = "Available Arcade Machines";
    env.prog.tools().GenerateClrMAMEFiles();
    EXPECT_TRUE(env.fakes.prompter.messages.empty());
    EXPECT_TRUE(env.fakes.runner.requests.empty());

    env.prog.g.strListView = "All Arcade Machines";
    env.prog.tools().GenerateClrMAMEFiles();
    ASSERT_EQ(env.fakes.prompter.texts(),
              QStringList{"A Favorite Other Machines file needs to exist before we can create other machine and "
                          "software ClrMAME files."});
    EXPECT_EQ(env.fakes.prompter.messages[0].icon, platform::Icon::Information);

    testenv::writeAll(env.d + "/output/otherfavs.txt", core::OtherInfoLine(coco) + core::OtherInfoLine(nes));
    env.fakes.prompter.messages.clear();
    env.prog.tools().GenerateClrMAMEFiles();
    EXPECT_EQ(testenv::readAll(env.d + "/clrmame/machine.txt"), QByteArray("pacman\r\ngalaxian\r\ncoco\r\nnes\r\n"));
    EXPECT_EQ(testenv::readAll(env.d + "/clrmame/software.txt"), QByteArray("32x#doom\r\n32x#motox\r\n"));
    EXPECT_EQ(testenv::readAll(env.d + "/output/listsoft.xml"),
              testenv::readAll(testenv::fixture("tools/listsoftware.xml")));
    ASSERT_EQ(env.fakes.runner.requests.size(), 1u);
    EXPECT_EQ(env.fakes.runner.requests[0].arguments, QStringList{"-listsoftware"});
    ASSERT_EQ(env.fakes.prompter.texts(), QStringList{"Process Complete."});
    EXPECT_EQ(env.fakes.prompter.messages[0].title, "Gallivex");
    EXPECT_EQ(env.fakes.prompter.messages[0].icon, platform::Icon::Information);
    EXPECT_TRUE(env.frm->lblRefresh[3]->text().isEmpty());
}

TEST(DeveloperTools, AFailedListSoftwareKeepsTheLastListing)
{
    DevEnv env;
    env.fakeMame(2);
    env.machines({"pacman"});
    core::MachineRecord coco;
    coco.ROM = "coco";
    coco.SoftwareLists = "32x";
    testenv::writeAll(env.d + "/output/otherfavs.txt", core::OtherInfoLine(coco));
    testenv::writeAll(env.d + "/output/listsoft.xml", "old listing");
    env.prog.tools().GenerateClrMAMEFiles();
    EXPECT_EQ(testenv::readAll(env.d + "/output/listsoft.xml"), QByteArray("old listing"));
    // MAME's unfinished listing is gone with it.
    EXPECT_EQ(QDir(env.d + "/output").entryList(QDir::Files | QDir::Hidden),
              (QStringList{"listsoft.xml", "otherfavs.txt"}));
    EXPECT_FALSE(QFile::exists(env.d + "/clrmame/software.txt"));
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(env.fakes.prompter.messages[0].text,
              "Error In GenerateClrMAMEFiles: MAME -listsoftware failed (exit status 2)");
}

namespace {

// The export's favourite other machine, whose software list 32x it exports.
void favourCoco(const DevEnv& env)
{
    core::MachineRecord coco;
    coco.ROM = "coco";
    coco.SoftwareLists = "32x";
    testenv::writeAll(env.d + "/output/otherfavs.txt", core::OtherInfoLine(coco));
}

}  // namespace

// MAME's listing is written beside listsoft.xml for the whole run; a FIFO or a
// device put in its place meanwhile is not replaced by it, and the message says why.
TEST(DeveloperTools, ClrMAMEExportNeverPutsItsListingInPlaceOfAFifoOrADevice)
{
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to a device");
        DevEnv env;
        env.machines({"pacman"});
        favourCoco(env);
        const QString soft = env.d + "/output/listsoft.xml";
        testenv::writeAll(soft, "old listing");
        env.fakes.runner.handler = [&](const platform::ProcessRequest& r) {
            testenv::writeAll(r.stdoutFile, testenv::readAll(testenv::fixture("tools/listsoftware.xml")));
            QFile::remove(soft);
            // A FIFO without a writer: nothing here opens it, and one renamed
            // over by mistake leaves no writer waiting for ever.
            if (fifo) EXPECT_EQ(::mkfifo(QFile::encodeName(soft).constData(), 0600), 0);
            else EXPECT_TRUE(QFile::link("/dev/null", soft));
            return platform::ProcessResult{true, false, 0, {}};
        };
        env.prog.tools().GenerateClrMAMEFiles();
        ASSERT_EQ(env.fakes.prompter.texts(), QStringList{"Error In GenerateClrMAMEFiles: " + soft + ": not a file"});
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(soft).constData(), &st), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        EXPECT_EQ(QDir(env.d + "/output").entryList(QDir::Files | QDir::Hidden | QDir::System),
                  (QStringList{"listsoft.xml", "otherfavs.txt"}));
        EXPECT_FALSE(QFile::exists(env.d + "/clrmame/software.txt"));
    }
}

// Another program cuts listsoft.xml short, or puts another file in its place,
// while the export goes through it: the export works on the listing as it was
// read, whole, and the program goes on. (A mapped listing cut short ends the
// program with SIGBUS, hence the child process.)
TEST(DeveloperTools, ClrMAMEExportKeepsTheListingItReadWhenTheFileIsCutOrReplaced)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Enough lines of a list nobody wants that going through them takes the
    // export past its first 50 ms, when it lets input (the change below) through.
    constexpr int kPaddingLines = 3'000'000;
    QByteArray listing = testenv::readAll(testenv::fixture("tools/listsoftware.xml"));
    QByteArray padding = "\t<softwarelist name=\"padding\" description=\"Padding\">\n";
    padding.reserve(padding.size() + qsizetype(kPaddingLines) * 24);
    for (int i = 0; i < kPaddingLines; ++i) padding += "\t\t<software name=\"pad\">\n";
    padding += "\t</softwarelist>\n";
    listing.insert(listing.indexOf("<softwarelists>\n") + 16, padding);

    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut short" : "replaced");
        // Runs in the child: exits 0 when all is well, otherwise 1 with the faults on stderr.
        const auto exportWhileChanged = [&] {
            DevEnv env;
            env.machines({"pacman"});
            favourCoco(env);
            const QString soft = env.d + "/output/listsoft.xml";
            env.fakes.runner.handler = [&](const platform::ProcessRequest& r) {
                testenv::writeAll(r.stdoutFile, listing);
                return platform::ProcessResult{true, false, 0, {}};
            };
            bool running = false;
            bool changedWhileRunning = false;
            bool changed = false;
            QTimer watch;
            watch.setInterval(0);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (changed || QFileInfo(soft).size() != listing.size()) return;
                changed = true;
                changedWhileRunning = running;
                if (cut) ::truncate(QFile::encodeName(soft).constData(), 100);
                else core::WriteFileAtomically(soft, "<softwarelists>\n");
            });
            watch.start();
            running = true;
            env.prog.tools().GenerateClrMAMEFiles();
            running = false;
            QStringList faults;
            if (!changedWhileRunning) faults << "the listing was not changed while the export ran";
            if (env.fakes.prompter.texts() != QStringList{"Process Complete."})
                faults << "messages: " + env.fakes.prompter.texts().join(" | ");
            const QByteArray software = testenv::readAll(env.d + "/clrmame/software.txt");
            if (software != "32x#doom\r\n32x#motox\r\n") faults << "software.txt: " + QString::fromUtf8(software);
            std::fprintf(stderr, "%s\n", qPrintable(faults.join("; ")));
            std::fflush(stderr);
            std::_Exit(faults.isEmpty() ? 0 : 1);
        };
        EXPECT_EXIT(exportWhileChanged(), ::testing::ExitedWithCode(0), "");
    }
}
