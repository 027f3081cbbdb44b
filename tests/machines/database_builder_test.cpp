// The database build from a hand-made listing, the MAME run that makes the
// listing, and the bundled support files.
#include "core/program.h"
#include "fake_services.h"
#include "machines/build_progress.h"
#include "machines/database_builder.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using core::Folder;
using core::Program;

using machines::SplashLabel;

namespace {

// Keeps every call the builder makes on its progress sink, in order, so a test can compare the
// exact sequence of captions and visibility changes and not only the final state; repaints are
// only counted.
struct RecordingProgress : machines::BuildProgress {
    std::vector<std::pair<SplashLabel, QString>> captions;
    std::vector<std::pair<SplashLabel, bool>> visibility;
    int repaints = 0;
    void setCaption(SplashLabel label, const QString& text) override { captions.emplace_back(label, text); }
    void setVisible(SplashLabel label, bool visible) override { visibility.emplace_back(label, visible); }
    void repaintWindow() override { ++repaints; }
    // Returns the captions set for one label, in the order they were set; for example, ArcadeCount
    // gives {"1", "5"} when the count was shown once at the first machine and once at the fifth.
    QStringList of(SplashLabel label) const
    {
        QStringList out;
        for (const auto& [l, t] : captions)
            if (l == label) out << t;
        return out;
    }
};

// The eight output databases. Tests seed old copies of each, then check that each one is either
// replaced by its golden copy or left exactly as seeded, so adding a name here widens all of those
// checks.
const QStringList kDatabases = {"arcadeinfo.txt", "otherinfo.txt", "crcinfo.txt", "biosfilter.txt",
                                "arcadebios.txt", "otherbios.txt", "bios.ini",    "softfilter.ini"};

class DatabaseBuilderTest : public ::testing::Test {
protected:
    // Each test gets a fresh data folder with output, support, settings and temp subfolders inside
    // its own temporary directory. The program's data path and MAME folder point there, and
    // other.txt is copied in because builds and runs without it fail, as the tests below show.
    void SetUp() override
    {
        testenv::ensureApp();
        ASSERT_TRUE(dir.isValid());
        data = dir.path() + "/data";
        for (const char* sub : {"output", "support", "settings", "temp"}) QDir().mkpath(data + "/" + sub);
        prog.g.strDataPath = data;
        prog.g.strPath[Folder::MAME] = dir.path();
        prog.g.strExecutable = "mame";
        // The progress sink must be installed before any build call, or the first captions go
        // unrecorded.
        prog.databases().setProgress(&progress);
        copyFixture("other.txt", "support/other.txt");
    }
    // Reads fixtures/machines/<name> and writes it under the data folder at a relative path, e.g.
    // copyFixture("catver.ini", "support/catver.ini") lands in data/support/catver.ini.
    void copyFixture(const QString& name, const QString& to)
    {
        testenv::writeAll(data + "/" + to, testenv::readAll(testenv::fixture("machines/" + name)));
    }
    QString out(const QString& name) const { return data + "/output/" + name; }

    // Members are initialised in declaration order, so fake exists before services is taken from
    // it, and services exists before prog is built on it; reordering these lines would hand prog
    // an uninitialised object.
    QTemporaryDir dir;
    QString data;
    fakes::FakeServices fake;
    platform::Services services = fake.services();
    Program prog{services};
    RecordingProgress progress;
};

// A hand-made listing plus catver.ini must produce all eight databases identical to the golden
// files, with no prompt shown and no .tmp file left behind.
TEST_F(DatabaseBuilderTest, BuildsEveryDatabaseFromTheListingByteForByte)
{
    copyFixture("listinfo.xml", "output/listinfo.xml");
    copyFixture("catver.ini", "support/catver.ini");
    // The builder reads this flag rather than checking for the file, as the next test shows.
    prog.g.blnCatverFound = true;

    prog.databases().CreateSupportFiles();

    // On failure, the prompter's texts are printed so the reason is visible in the test log.
    ASSERT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
    EXPECT_TRUE(fake.prompter.messages.empty());
    for (const QString& name : kDatabases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(testenv::readAll(out(name)), testenv::readAll(testenv::fixture("machines/golden/" + name)));
        EXPECT_FALSE(QFileInfo::exists(out(name) + ".tmp"));
    }
    // Counts: the first and the final one (five arcade machines, one other).
    EXPECT_EQ(progress.of(SplashLabel::ArcadeCount), (QStringList{"1", "5"}));
    EXPECT_EQ(progress.of(SplashLabel::OtherCount), (QStringList{"1", "1"}));
    EXPECT_EQ(progress.of(SplashLabel::Other), QStringList{"Other Machines:"});
    // The message label is set once when the build starts and cleared with an empty string when it
    // ends.
    EXPECT_EQ(progress.of(SplashLabel::Message), (QStringList{"Creating Gallivex assist files...", ""}));
    // The record holds no machine afterwards.
    EXPECT_TRUE(prog.g.recMachine.ROM.isEmpty());
    EXPECT_TRUE(prog.g.recMachine.Year.isEmpty());
}

// The catver file exists, but with the flag false the category of every arcade line must read
// "Catver.ini Not Found".
TEST_F(DatabaseBuilderTest, WithoutCatverEveryCategorySaysSo)
{
    copyFixture("listinfo.xml", "output/listinfo.xml");
    copyFixture("catver.ini", "support/catver.ini");
    prog.g.blnCatverFound = false;  // the file is there but was not found at start-up

    prog.databases().CreateSupportFiles();

    const QList<QByteArray> lines = testenv::readAll(out("arcadeinfo.txt")).split('\n');
    // The five arcade machines each end with \r\n, so splitting on \n gives five lines that still
    // end in \r, plus an empty piece after the final newline.
    ASSERT_EQ(lines.size(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(lines[i].endsWith(",\"Catver.ini Not Found\"\r")) << lines[i].data();
}

// A second build copies the previous crcinfo.txt and biosfilter.txt to their *last.txt names and
// writes new files even when they come out empty.
TEST_F(DatabaseBuilderTest, RebuildKeepsTheLastCopiesAndWritesEmptyIniFiles)
{
    copyFixture("listinfo.xml", "output/listinfo.xml");
    prog.databases().CreateSupportFiles();
    // Captured before the rebuild so the *last.txt copies can be compared with them.
    const QByteArray firstCrc = testenv::readAll(out("crcinfo.txt"));
    const QByteArray firstFilter = testenv::readAll(out("biosfilter.txt"));

    // A listing with one plain machine: no BIOS sets, no filters, no checksums.
    testenv::writeAll(out("listinfo.xml"),
                      "<mame build=\"0.251\">\n"
                      "\t<machine name=\"solo\" sourcefile=\"solo.cpp\">\n"
                      "\t\t<description>Solo</description>\n"
                      "\t\t<display tag=\"screen\" type=\"raster\" rotate=\"0\" width=\"2\" height=\"2\" refresh=\"1\" />\n"
                      "\t</machine>\n"
                      "</mame>\n");
    prog.databases().CreateSupportFiles();

    ASSERT_FALSE(prog.g.blnFatalError);
    EXPECT_EQ(testenv::readAll(out("crcinfolast.txt")), firstCrc);
    EXPECT_EQ(testenv::readAll(out("biosfilterlast.txt")), firstFilter);
    EXPECT_EQ(testenv::readAll(out("crcinfo.txt")), QByteArray());
    // Empty but present, so the next start does not take them for missing and rebuild.
    for (const char* name : {"bios.ini", "softfilter.ini"}) {
        EXPECT_TRUE(QFileInfo(out(name)).isFile()) << name;
        EXPECT_EQ(testenv::readAll(out(name)), QByteArray()) << name;
    }
    // The new arcadeinfo.txt starts with the one machine, which shows the second listing was the
    // one used.
    EXPECT_TRUE(testenv::readAll(out("arcadeinfo.txt")).startsWith("\"solo\",\"Solo\",\"Unknown\""));
    // No temporary file is left beside the databases.
    EXPECT_EQ(QDir(data + "/output").entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression("^\\.")),
              QStringList());
}

// Each case seeds old databases, then a listing (or none), then other.txt (or none). The build
// must set the fatal flag, end the program, show exactly one critical message with the expected
// start, and leave every old database untouched.
TEST_F(DatabaseBuilderTest, AFailedBuildKeepsTheOldDatabasesAndEndsTheProgram)
{
    struct Case {
        const char* name;
        // QByteArray() is null, so no file is written; "" is empty but not null, so it writes an
        // empty listinfo.xml. The "no listing" and "empty" cases depend on this difference.
        QByteArray listing;  // null: no listinfo.xml at all
        bool missingOther;
        const char* expected;
        // Whether the message must mention the data folder; only the cases where a file cannot be
        // read expect it.
        bool folderHint;
    };
    // A listing cut inside a machine, as a full disk or a killed MAME leaves it.
    QByteArray cut = testenv::readAll(testenv::fixture("machines/listinfo.xml"));
    // Cutting the fixture at 3000 bytes drops the closing </mame>. The expected line number is
    // fixed by where that cut falls in the fixture.
    cut.truncate(3000);
    const Case cases[] = {
        {"ends inside a skipped machine",
         "<mame>\n\t<machine name=\"b\" isbios=\"yes\">\n\t\t<description>B BIOS</description>\n\t\t<rom name=\"x\"/>\n"
         "</mame>\n",
         false, "Error In CreateSupportFiles: listinfo.xml ends inside a machine", false},
        {"damaged attribute", "<mame>\n\t<machine name=\"a\" sourcefile=\"a.cpp>\n</mame>\n", false,
         "Error In CreateSupportFiles: Line 2 of listinfo.xml is damaged", false},
        {"cut short", cut, false,
         "Error In CreateSupportFiles: listinfo.xml does not end with </mame>, so MAME's machine list in it is "
         "incomplete; the databases built before are kept\rLine Number: 30",
         false},
        {"empty", "", false, "Error In CreateSupportFiles: listinfo.xml does not end with </mame>", false},
        {"no machine", "<mame build=\"0.251\">\n</mame>\n", false,
         "Error In CreateSupportFiles: listinfo.xml lists no machine; the databases built before are kept", false},
        {"no listing", QByteArray(), false, "Error In CreateSupportFiles: Cannot read", true},
        {"no other.txt", "<mame>\n</mame>\n", true, "Error In CreateSupportFiles: Cannot read", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fake services and Program, so messages and the fatal flag never
        // carry over. The data folder is shared, so each case rewrites the old databases and the
        // listing.
        fakes::FakeServices f;
        platform::Services s = f.services();
        Program p(s);
        p.g.strDataPath = data;
        for (const QString& name : kDatabases) testenv::writeAll(out(name), "old " + name.toUtf8() + "\r\n");
        // The listing left by the previous case is removed first, so the "no listing" case really
        // has none.
        QFile::remove(out("listinfo.xml"));
        if (!c.listing.isNull()) testenv::writeAll(out("listinfo.xml"), c.listing);
        // The "no other.txt" case deletes the file, so every other case copies it back.
        if (c.missingOther) QFile::remove(data + "/support/other.txt");
        else copyFixture("other.txt", "support/other.txt");

        p.databases().CreateSupportFiles();

        EXPECT_TRUE(p.g.blnFatalError);
        EXPECT_TRUE(p.ended());
        ASSERT_EQ(f.prompter.messages.size(), 1u);
        const platform::Message& m = f.prompter.messages[0];
        EXPECT_TRUE(m.text.startsWith(c.expected)) << m.text.toStdString();
        // Every failure message, read errors included, ends its text with a "\rLine Number: "
        // suffix.
        EXPECT_TRUE(m.text.contains("\rLine Number: "));
        EXPECT_EQ(m.text.contains("data folder"), c.folderHint);
        EXPECT_EQ(m.icon, platform::Icon::Critical);
        EXPECT_EQ(m.title, "Gallivex");
        // The seeded contents "old <name>\r\n" must survive, showing that a failed build replaces
        // nothing.
        for (const QString& name : kDatabases) EXPECT_EQ(testenv::readAll(out(name)), "old " + name.toUtf8() + "\r\n");
    }
}

// --- The MAME run ---

class ListInfoTest : public DatabaseBuilderTest {
protected:
    // Adds an old listing and old databases, so every test can tell kept files from replaced ones.
    void SetUp() override
    {
        DatabaseBuilderTest::SetUp();
        testenv::writeAll(out("listinfo.xml"), "<mame>old list</mame>\n");
        for (const QString& name : kDatabases) testenv::writeAll(out(name), "old\r\n");
    }
    // The temporary files in output/ (hidden, named after their targets).
    QStringList hidden() const
    {
        // Sorted by name so comparisons are stable; the leading-dot filter keeps only the hidden
        // temporaries out of what QDir::Hidden lists.
        return QDir(data + "/output").entryList(QDir::Hidden | QDir::Files, QDir::Name).filter(QRegularExpression("^\\."));
    }
    // MAME's answer: what it prints and its exit status.
    void mameSays(const QByteArray& printed, int status, bool started = true)
    {
        // The lambda captures by value, so printed and status outlive this call. A null printed
        // writes no stdout file at all, while "" writes an empty one. started=false stands for a
        // MAME that never launched.
        fake.runner.handler = [=](const platform::ProcessRequest& r) {
            if (!printed.isNull()) testenv::writeAll(r.stdoutFile, printed);
            platform::ProcessResult result;
            result.started = started;
            result.exitStatus = status;
            return result;
        };
    }
};

// A complete listing must be stored byte for byte, with no hidden temporary left behind.
TEST_F(ListInfoTest, ACompleteListingReplacesTheOldOne)
{
    const QByteArray listing = "<mame build=\"0.251\">\n\t<machine name=\"x\">\n"
                               "\t\t<display type=\"raster\" rotate=\"0\" width=\"1\" height=\"1\" refresh=\"1\"/>\n"
                               "\t</machine>\n</mame>\n";
    mameSays(listing, 0);

    prog.databases().CreateListInfoXml();

    EXPECT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
    EXPECT_TRUE(fake.prompter.messages.empty());
    EXPECT_EQ(testenv::readAll(out("listinfo.xml")), listing);
    EXPECT_EQ(QDir(data + "/output").entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression("^\\.")),
              QStringList());
    // The command is built from the MAME folder plus the executable name, with -listxml -nodtd,
    // and runs in the MAME folder; exactly one run is expected.
    ASSERT_EQ(fake.runner.requests.size(), 1u);
    const platform::ProcessRequest& r = fake.runner.requests[0];
    EXPECT_EQ(r.program, dir.path() + "/mame");
    EXPECT_EQ(r.arguments, (QStringList{"-listxml", "-nodtd"}));
    EXPECT_EQ(r.workingFolder, dir.path());
    EXPECT_EQ(progress.of(SplashLabel::Message), QStringList{"Creating listinfo.xml..."});
    // The counts of the build that runs along with MAME show as soon as there is one.
    EXPECT_EQ(progress.visibility, (std::vector<std::pair<SplashLabel, bool>>{
                                       {SplashLabel::Other, true}, {SplashLabel::Arcade, true}, {SplashLabel::Other, true}}));
    // The listing holds a single machine, so the count is shown once, as "1".
    EXPECT_EQ(progress.of(SplashLabel::ArcadeCount), QStringList{"1"});
    // The databases are written only by CreateSupportFiles.
    for (const QString& name : kDatabases) EXPECT_EQ(testenv::readAll(out(name)), "old\r\n");
}

// The listing arrives in pieces while MAME prints and is built along the way. The later
// CreateSupportFiles must still yield exactly the golden databases, as if the stored file had been
// read.
TEST_F(ListInfoTest, TheBuildMadeWhileMamePrintsIsTheBuildOfTheStoredListing)
{
    copyFixture("catver.ini", "support/catver.ini");
    prog.g.blnCatverFound = true;
    mameSays(testenv::readAll(testenv::fixture("machines/listinfo.xml")), 0);
    fake.runner.streamPiece = 97;  // pieces that end anywhere, inside lines and machines
    prog.databases().setBuildOptions({4, 200});

    prog.databases().CreateListInfoXml();
    ASSERT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
    prog.databases().CreateSupportFiles();

    ASSERT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
    for (const QString& name : kDatabases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(testenv::readAll(out(name)), testenv::readAll(testenv::fixture("machines/golden/" + name)));
    }
    EXPECT_EQ(progress.of(SplashLabel::ArcadeCount).back(), "5");
    EXPECT_EQ(progress.of(SplashLabel::OtherCount).back(), "1");
}

// In both follow modes, other.txt is changed after the run. CreateSupportFiles must see the
// change, so othersys moves from otherinfo.txt to arcadeinfo.txt.
TEST_F(ListInfoTest, ASupportFileChangedAfterTheRunIsReadAgain)
{
    // Also when the databases' files were written beside them during the run.
    for (const bool follow : {false, true}) {
        SCOPED_TRACE(follow ? "files written during the run" : "files written by CreateSupportFiles");
        // The previous iteration replaced other.txt with "plain", so the fixture is restored
        // before each run.
        copyFixture("other.txt", "support/other.txt");
        prog.databases().setSupportFilesFollow(follow);
        mameSays(testenv::readAll(testenv::fixture("machines/listinfo.xml")), 0);
        prog.databases().CreateListInfoXml();
        ASSERT_FALSE(prog.g.blnFatalError);
        // othersys is no longer an other machine: the build made during the run is stale.
        testenv::writeAll(data + "/support/other.txt", "plain\r\n");

        prog.databases().CreateSupportFiles();

        ASSERT_FALSE(prog.g.blnFatalError);
        EXPECT_TRUE(testenv::readAll(out("arcadeinfo.txt")).contains("\"othersys\","));
        EXPECT_FALSE(testenv::readAll(out("otherinfo.txt")).contains("\"othersys\","));
        // Neither mode may leave a hidden temporary once CreateSupportFiles has finished.
        EXPECT_EQ(hidden(), QStringList());
    }
}

// At start-up CreateSupportFiles follows at once: the databases' new files are
// written beside them while the listing goes to the disk, and only
// CreateSupportFiles puts them in place, the same bytes as ever.
TEST_F(ListInfoTest, DatabasesWrittenDuringTheRunWaitBesideThemForCreateSupportFiles)
{
    copyFixture("catver.ini", "support/catver.ini");
    prog.g.blnCatverFound = true;
    mameSays(testenv::readAll(testenv::fixture("machines/listinfo.xml")), 0);
    fake.runner.streamPiece = 97;
    prog.databases().setBuildOptions({4, 200});
    prog.databases().setSupportFilesFollow(true);

    prog.databases().CreateListInfoXml();

    ASSERT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
    EXPECT_EQ(testenv::readAll(out("listinfo.xml")), testenv::readAll(testenv::fixture("machines/listinfo.xml")));
    for (const QString& name : kDatabases) EXPECT_EQ(testenv::readAll(out(name)), "old\r\n") << name.toStdString();
    QStringList waiting = hidden();
    // Exactly one waiting file per database.
    ASSERT_EQ(waiting.size(), kDatabases.size());
    for (const QString& name : kDatabases) {
        // The expected name is a dot, the database name, a fixed suffix and six letters or digits,
        // e.g. ".crcinfo.txt.<suffix>-a1B2c3". Each match is removed so one file cannot satisfy
        // two names.
        const qsizetype at = waiting.indexOf(QRegularExpression("^\\." + QRegularExpression::escape(name) + "\\.gallivex-[A-Za-z0-9]{6}$"));
        EXPECT_GE(at, 0) << name.toStdString();
        if (at >= 0) waiting.removeAt(at);
    }

    prog.databases().CreateSupportFiles();

    ASSERT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
    for (const QString& name : kDatabases)
        EXPECT_EQ(testenv::readAll(out(name)), testenv::readAll(testenv::fixture("machines/golden/" + name)))
            << name.toStdString();
    EXPECT_EQ(hidden(), QStringList());
    EXPECT_EQ(progress.of(SplashLabel::ArcadeCount).back(), "5");
    EXPECT_EQ(progress.of(SplashLabel::OtherCount).back(), "1");
}

// Files written for a CreateSupportFiles that never comes do not stay.
TEST_F(ListInfoTest, DatabasesWrittenForNothingAreRemoved)
{
    const QByteArray listing = testenv::readAll(testenv::fixture("machines/listinfo.xml"));
    {
        Program other{services};
        // Copies the settings, so the second Program uses the same data and MAME paths.
        other.g = prog.g;
        other.databases().setSupportFilesFollow(true);
        mameSays(listing, 0);
        other.databases().CreateListInfoXml();
        ASSERT_FALSE(other.g.blnFatalError);
        EXPECT_EQ(hidden().size(), kDatabases.size());
    }
    EXPECT_EQ(hidden(), QStringList());

    // Or the next run, which fails, drops them.
    prog.databases().setSupportFilesFollow(true);
    // fake.runner.handler still answers with the full listing set inside the block, so this run
    // succeeds and leaves eight waiting files.
    prog.databases().CreateListInfoXml();
    ASSERT_FALSE(prog.g.blnFatalError);
    EXPECT_EQ(hidden().size(), kDatabases.size());
    // The next run prints a cut listing with status 3. It must drop the earlier waiting files
    // while keeping the old listing and databases.
    mameSays("<mame>\n", 3);
    prog.databases().CreateListInfoXml();
    EXPECT_TRUE(prog.g.blnFatalError);
    EXPECT_EQ(hidden(), QStringList());
    EXPECT_EQ(testenv::readAll(out("listinfo.xml")), listing);
    for (const QString& name : kDatabases) EXPECT_EQ(testenv::readAll(out(name)), "old\r\n") << name.toStdString();
}

// With 300 machines, each about 130 bytes, printed 64 bytes every 3 fake ms, a machine arrives
// roughly every 6 to 7 ms and the whole run takes close to 2 s of fake time. That leaves room for
// at least five count captions 100 ms apart.
TEST_F(ListInfoTest, ProgressMovesWhileMamePrintsAtMostEveryTenthOfASecond)
{
    QByteArray listing = "<mame build=\"0.251\">\n";
    for (int i = 0; i < 300; ++i)
        listing += "\t<machine name=\"m" + QByteArray::number(i) + "\" sourcefile=\"m.cpp\">\n"
                   "\t\t<display type=\"raster\" rotate=\"0\" width=\"1\" height=\"1\" refresh=\"1\"/>\n"
                   "\t</machine>\n";
    listing += "</mame>\n";
    struct Shown {
        QString text;
        qint64 ms;
    };
    std::vector<Shown> shown;
    // Records only ArcadeCount captions, each with the fake clock's time when it was set; other
    // labels are ignored.
    struct ClockedProgress : RecordingProgress {
        fakes::FakeClock* clock;
        std::vector<Shown>* shown;
        void setCaption(SplashLabel label, const QString& text) override
        {
            if (label == SplashLabel::ArcadeCount) shown->push_back({text, clock->elapsed});
        }
    } clocked;
    clocked.clock = &fake.clock;
    clocked.shown = &shown;
    prog.databases().setProgress(&clocked);
    prog.databases().setBuildOptions({1, 256});
    // The stream handler replaces the plain handler and pushes the output piece by piece,
    // advancing the fake clock between pieces so the builder sees time pass.
    fake.runner.streamHandler = [&](const platform::ProcessRequest&, const std::function<void(QByteArrayView)>& output) {
        // MAME prints 64 bytes every 3 ms: a machine every 7 ms or so.
        for (qsizetype at = 0; at < listing.size(); at += 64) {
            output(QByteArrayView(listing).sliced(at, std::min<qsizetype>(64, listing.size() - at)));
            fake.clock.elapsed += 3;
        }
        return platform::ProcessResult{true, false, 0, {}};
    };

    prog.databases().CreateListInfoXml();

    ASSERT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown.front().text, "1");
    int last = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const int n = shown[i].text.toInt();
        // Each shown count is 1 or a multiple of 25, strictly increasing, and each comes at least
        // 100 fake ms after the one before it.
        EXPECT_TRUE(n == 1 || n % 25 == 0) << n;
        EXPECT_GT(n, last);
        last = n;
        if (i) {
            EXPECT_GE(shown[i].ms - shown[i - 1].ms, 100) << n;
        }
    }
    // The last count shown may lag the true 300, but it must reach at least 250.
    EXPECT_GE(last, 250);
}

// One Program is reused across the cases, so the prompter and the fatal flag are reset each time.
// Every case must keep the old listing and databases and leave no listinfo.xml.tmp behind.
TEST_F(ListInfoTest, AFailedOrCutOffRunKeepsTheOldListingAndDatabases)
{
    struct Case {
        const char* name;
        QByteArray printed;
        int status;
        const char* reason;
    };
    // A full, well-formed listing, used to show that a non-zero exit status alone makes the run
    // fail.
    const QByteArray full = "<mame build=\"0.251\">\n\t<machine name=\"x\">\n\t</machine>\n</mame>\n";
    const Case cases[] = {
        {"non-zero status", full, 3, "ended with status 3."},
        {"cut off", "<mame build=\"0.251\">\n\t<machine name=\"x\">\n\t\t<rom name=", 0,
         "MAME's output ended before the end of its machine list."},
        {"nothing printed", "", 0, "MAME's output ended before the end of its machine list."},
        {"no machine", "<mame build=\"0.251\">\n</mame>\n", 0, "MAME's output lists no machine."},
        {"garbage", "Unknown system 'x'\n</mame>\n", 0, "MAME's output lists no machine."},
        {"only devices", "<mame>\n\t<machine name=\"d\" isdevice=\"yes\">\n\t</machine>\n</mame>\n", 0,
         "MAME's output lists no machine."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.prompter.messages.clear();
        prog.g.blnFatalError = false;
        mameSays(c.printed, c.status);

        prog.databases().CreateListInfoXml();

        EXPECT_TRUE(prog.g.blnFatalError);
        ASSERT_EQ(fake.prompter.messages.size(), 1u);
        const QString text = fake.prompter.messages[0].text;
        EXPECT_TRUE(text.startsWith("The listinfo.xml was not created.  Gallivex will now close.\r\r")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        EXPECT_TRUE(text.contains("The previous listinfo.xml and the databases built from it are kept."));
        EXPECT_EQ(testenv::readAll(out("listinfo.xml")), "<mame>old list</mame>\n");
        EXPECT_FALSE(QFileInfo::exists(out("listinfo.xml.tmp")));
        for (const QString& name : kDatabases) EXPECT_EQ(testenv::readAll(out(name)), "old\r\n");
    }
}

// Without other.txt, MAME is never started, the program ends, and the message text is checked in
// full.
TEST_F(ListInfoTest, WithoutOtherTxtNothingRunsAndTheProgramEnds)
{
    QFile::remove(data + "/support/other.txt");
    mameSays("<mame>\n</mame>\n", 0);

    prog.databases().CreateListInfoXml();

    EXPECT_TRUE(fake.runner.requests.empty());
    EXPECT_TRUE(prog.g.blnFatalError);
    EXPECT_TRUE(prog.ended());
    ASSERT_EQ(fake.prompter.messages.size(), 1u);
    EXPECT_EQ(fake.prompter.messages[0].text,
              "Cannot find other.txt.  This file is needed to identify non-arcade (other) machines.  It is included "
              "with Gallivex.\r\rPut the file in the Gallivex support folder and try again.");
}

// Backup copies the listing to listinfolast.xml. When there is no listing, an existing backup is
// left as it was.
TEST_F(ListInfoTest, BackupCopiesTheListingWhenThereIsOne)
{
    prog.databases().BackupListInfoXml();
    EXPECT_EQ(testenv::readAll(out("listinfolast.xml")), "<mame>old list</mame>\n");

    QFile::remove(out("listinfo.xml"));
    testenv::writeAll(out("listinfolast.xml"), "kept");
    prog.databases().BackupListInfoXml();
    EXPECT_EQ(testenv::readAll(out("listinfolast.xml")), "kept");
}

// The bundled other.txt is copied from the app's support folder only when the data folder lacks
// one. The whole support folder is removed first, so the copy must also create it.
TEST_F(DatabaseBuilderTest, BundledOtherTxtIsInstalledOnlyWhenMissing)
{
    prog.g.strAppPath = dir.path() + "/app";
    testenv::writeAll(prog.g.strAppPath + "/support/other.txt", "bundled\r\n");
    QFile::remove(data + "/support/other.txt");
    QDir(data + "/support").removeRecursively();

    prog.databases().InstallBundledSupportFiles();
    EXPECT_EQ(testenv::readAll(data + "/support/other.txt"), "bundled\r\n");

    // A user's own other.txt must survive a second install.
    testenv::writeAll(data + "/support/other.txt", "mine\r\n");
    prog.databases().InstallBundledSupportFiles();
    EXPECT_EQ(testenv::readAll(data + "/support/other.txt"), "mine\r\n");
}

}  // namespace

namespace {

// A data folder in `dir` for a run of the fake MAME: the support files, an old
// listing and old databases.
QString FakeMameDataFolder(const QTemporaryDir& dir)
{
    // Unlike the fixture class, this setup makes no settings folder; the fake MAME runs need only
    // output, support and temp.
    const QString data = dir.path() + "/data";
    for (const char* sub : {"output", "support", "temp"}) QDir().mkpath(data + "/" + sub);
    testenv::writeAll(data + "/support/other.txt", testenv::readAll(testenv::fixture("machines/other.txt")));
    testenv::writeAll(data + "/support/catver.ini", testenv::readAll(testenv::fixture("machines/catver.ini")));
    testenv::writeAll(data + "/output/listinfo.xml", "<mame>old list</mame>\n");
    for (const QString& name : kDatabases) testenv::writeAll(data + "/output/" + name, "old\r\n");
    return data;
}

// The fake MAME script run for real: what reaches the program is a real
// process's output, arriving in parts, ending as the mode says.
TEST(ListInfoFakeMameTest, OnlyACompleteRunWithStatusZeroReplacesTheListingAndDatabases)
{
    testenv::ensureApp();
    const QByteArray fixture = testenv::readAll(testenv::fixture("machines/listinfo.xml"));
    struct Case {
        const char* mode;
        const char* reason;  // null: the run succeeds
    };
    const Case cases[] = {
        {"listxml-cut", "MAME's output ended before the end of its machine list."},
        {"listxml-fail", "ended with status 3."},
        {"listxml-killed", "crashed or was stopped before it finished its machine list."},
        {"listxml", nullptr},
    };
    for (const Case& c : cases)
    for (const bool follow : {false, true}) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(follow ? "databases written during the run" : "databases written afterwards");
        QTemporaryDir dir;
        const QString data = FakeMameDataFolder(dir);
        const QString out = data + "/output/";
        QFile::copy(testenv::fixture("fake-mame/mame"), dir.path() + "/mame");
        qputenv("FAKE_MAME_MODE", c.mode);
        qputenv("FAKE_MAME_LISTING", QFile::encodeName(testenv::fixture("machines/listinfo.xml")));

        fakes::FakeServices fake;
        platform::Services services = fake.services(true);
        Program prog(services);
        prog.g.strDataPath = data;
        prog.g.strPath[Folder::MAME] = dir.path();
        prog.g.strExecutable = "mame";
        prog.g.blnCatverFound = true;
        prog.databases().setBuildOptions({4, 512});
        prog.databases().setSupportFilesFollow(follow);
        prog.databases().CreateListInfoXml();
        // The databases are built only after a successful run, so the failing modes check that the
        // run alone keeps everything old.
        if (!prog.g.blnFatalError) prog.databases().CreateSupportFiles();
        // The variables are cleared so later tests start the fake script without a mode.
        qunsetenv("FAKE_MAME_MODE");
        qunsetenv("FAKE_MAME_LISTING");

        // Whatever the mode, no hidden temporary may remain in output/.
        EXPECT_EQ(QDir(out).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression("^\\.")), QStringList());
        if (!c.reason) {
            EXPECT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
            EXPECT_EQ(testenv::readAll(out + "listinfo.xml"), fixture);
            for (const QString& name : kDatabases)
                EXPECT_EQ(testenv::readAll(out + name), testenv::readAll(testenv::fixture("machines/golden/" + name)))
                    << name.toStdString();
            // The success case has no message to check, so it skips the failure checks.
            continue;
        }
        EXPECT_TRUE(prog.g.blnFatalError);
        ASSERT_EQ(fake.prompter.messages.size(), 1u);
        EXPECT_TRUE(fake.prompter.messages[0].text.contains(c.reason)) << fake.prompter.messages[0].text.toStdString();
        EXPECT_TRUE(fake.prompter.messages[0].text.contains(
            "The previous listinfo.xml and the databases built from it are kept."));
        EXPECT_EQ(testenv::readAll(out + "listinfo.xml"), "<mame>old list</mame>\n");
        for (const QString& name : kDatabases) EXPECT_EQ(testenv::readAll(out + name), "old\r\n") << name.toStdString();
    }
}

// MAME's run started ahead of CreateListInfoXml is the run it takes: MAME
// runs once, and the listing and the databases are those of a run started by
// CreateListInfoXml itself.
TEST(ListInfoFakeMameTest, ARunStartedAheadIsTakenAndGivesTheSameFiles)
{
    testenv::ensureApp();
    QTemporaryDir dir;
    const QString data = FakeMameDataFolder(dir);
    const QString out = data + "/output/";
    QFile::copy(testenv::fixture("fake-mame/mame"), dir.path() + "/fake-mame");
    // The fake MAME behind a script that counts its starts.
    testenv::writeAll(dir.path() + "/mame", "#!/bin/sh\necho started >> \"$PWD/starts.txt\"\nexec \"$PWD/fake-mame\" \"$@\"\n");
    // writeAll makes a plain file, so the owner execute bit is added before it can run.
    QFile::setPermissions(dir.path() + "/mame", QFile::permissions(dir.path() + "/mame") | QFileDevice::ExeOwner);
    qputenv("FAKE_MAME_MODE", "listxml");
    qputenv("FAKE_MAME_LISTING", QFile::encodeName(testenv::fixture("machines/listinfo.xml")));

    fakes::FakeServices fake;
    platform::Services services = fake.services(true);
    Program prog(services);
    // The early start is given the data folder, MAME folder and executable directly, because the
    // program's settings are not filled in until afterwards.
    prog.databases().StartListInfoXmlAhead(data, dir.path(), "mame");
    // MAME is running before CreateListInfoXml asks for it.
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(dir.path() + "/starts.txt") && waited.elapsed() < 5000) QThread::msleep(10);
    ASSERT_TRUE(QFileInfo::exists(dir.path() + "/starts.txt"));
    // These settings match the ones passed to the early start, so CreateListInfoXml can take over
    // that run.
    prog.g.strDataPath = data;
    prog.g.strPath[Folder::MAME] = dir.path();
    prog.g.strExecutable = "mame";
    prog.g.blnCatverFound = true;
    prog.databases().CreateListInfoXml();
    if (!prog.g.blnFatalError) prog.databases().CreateSupportFiles();
    qunsetenv("FAKE_MAME_MODE");
    qunsetenv("FAKE_MAME_LISTING");

    EXPECT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
    // A single "started" line means MAME ran once; a second launch would have appended another
    // line.
    EXPECT_EQ(testenv::readAll(dir.path() + "/starts.txt"), "started\n");
    EXPECT_EQ(testenv::readAll(out + "listinfo.xml"), testenv::readAll(testenv::fixture("machines/listinfo.xml")));
    for (const QString& name : kDatabases)
        EXPECT_EQ(testenv::readAll(out + name), testenv::readAll(testenv::fixture("machines/golden/" + name)))
            << name.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression("^\\.")), QStringList());
}

}  // namespace
