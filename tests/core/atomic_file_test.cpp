#include "core/atomic_file.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <thread>
#include <unistd.h>
#include <utility>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using core::WriteFileAtomically;

namespace {

using testenv::readAll;
using testenv::writeAll;

unsigned mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class AtomicFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Everything in the folder, hidden files included.
    QStringList files() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                          QDir::Name);
    }
};

TEST_F(AtomicFileTest, ReplacesTheFileKeepsItsPermissionsAndLeavesNothingBehind)
{
    writeAll(path("options.ini"), "old and longer\r\n");
    ::chmod(QFile::encodeName(path("options.ini")).constData(), 0600);
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path("options.ini"), "new\r\n", &error)) << error.toStdString();
    EXPECT_EQ(readAll(path("options.ini")), "new\r\n");
    EXPECT_EQ(mode(path("options.ini")), 0600u);

    // A new file is readable by all, writable by its owner.
    ASSERT_TRUE(WriteFileAtomically(path("new.txt"), ""));
    EXPECT_EQ(readAll(path("new.txt")), "");
    EXPECT_EQ(mode(path("new.txt")), 0644u);
    EXPECT_EQ(files(), (QStringList{"new.txt", "options.ini"}));
}

TEST_F(AtomicFileTest, TemporaryNamesAreUniqueAndIgnoreLeftovers)
{
    // Leftovers of a fixed temporary name (a file, even a folder) are in nobody's way.
    writeAll(path("arcadeinfo.txt.tmp"), "stale");
    QDir(dir.path()).mkdir("arcadeinfo.txt.tmp.d");
    core::PendingFile a(path("arcadeinfo.txt"));
    core::PendingFile b(path("arcadeinfo.txt"));
    ASSERT_TRUE(a.Write("a"));
    ASSERT_TRUE(b.Write("b"));
    EXPECT_NE(a.tempPath(), b.tempPath());
    EXPECT_EQ(QFileInfo(a.tempPath()).absolutePath(), QFileInfo(path("x")).absolutePath());
    EXPECT_EQ(readAll(path("arcadeinfo.txt.tmp")), "stale");
    ASSERT_TRUE(b.Commit());
    EXPECT_EQ(readAll(path("arcadeinfo.txt")), "b");
}

TEST_F(AtomicFileTest, SeveralFilesChangeOnlyWhenCommitted)
{
    writeAll(path("one.txt"), "old one");
    writeAll(path("two.txt"), "old two");
    std::vector<core::PendingFile> pending;
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        pending.emplace_back(path(name));
        ASSERT_TRUE(pending.back().Write(QByteArray("new ") + name));
        ASSERT_TRUE(pending.back().Write(QByteArray(" and more")));  // writes append
    }
    EXPECT_EQ(readAll(path("one.txt")), "old one");
    EXPECT_EQ(readAll(path("two.txt")), "old two");
    EXPECT_FALSE(QFileInfo::exists(path("three.txt")));
    for (core::PendingFile& p : pending) ASSERT_TRUE(p.Commit());
    EXPECT_EQ(readAll(path("one.txt")), "new one.txt and more");
    EXPECT_EQ(readAll(path("three.txt")), "new three.txt and more");
    pending.clear();
    EXPECT_EQ(files(), (QStringList{"one.txt", "three.txt", "two.txt"}));
}

// A sync started early is the commit's, unless bytes came after it; the target
// changes only at the commit, whatever was started, moved or discarded.
TEST_F(AtomicFileTest, ASyncStartedEarlyChangesNothingBeforeTheCommit)
{
    writeAll(path("listinfo.xml"), "old");
    {
        core::PendingFile p(path("listinfo.xml"));
        ASSERT_TRUE(p.Write("<mame>"));
        p.StartSync();
        ASSERT_TRUE(p.Write("</mame>"));  // after the sync: Commit syncs again
        p.StartSync();
        core::PendingFile moved(std::move(p));
        EXPECT_EQ(readAll(path("listinfo.xml")), "old");
        ASSERT_TRUE(moved.Commit());
        EXPECT_EQ(readAll(path("listinfo.xml")), "<mame></mame>");
    }
    EXPECT_EQ(files(), QStringList{"listinfo.xml"});

    // Discarded while its sync runs: the target stays, the temporary file goes.
    {
        core::PendingFile p(path("listinfo.xml"));
        ASSERT_TRUE(p.Write(QByteArray(1 << 20, 'x')));
        p.StartSync();
        p.Discard();
    }
    EXPECT_EQ(readAll(path("listinfo.xml")), "<mame></mame>");
    EXPECT_EQ(files(), QStringList{"listinfo.xml"});

    // Committed together, some synced ahead and some not, the folder synced by the last.
    std::vector<core::PendingFile> pending;
    for (const char* name : {"listinfo.xml", "arcadeinfo.txt", "bios.ini"}) {
        pending.emplace_back(path(name));
        ASSERT_TRUE(pending.back().Write(QByteArray("new ") + name));
    }
    pending[0].StartSync();
    pending[2].StartSync();
    ASSERT_TRUE(pending[0].Commit(nullptr, false));
    EXPECT_EQ(readAll(path("listinfo.xml")), "new listinfo.xml");
    std::vector<core::PendingFile> rest;
    for (size_t i = 1; i < pending.size(); ++i) rest.push_back(std::move(pending[i]));
    EXPECT_FALSE(QFileInfo::exists(path("bios.ini")));
    ASSERT_TRUE(core::PendingFile::CommitAll(rest));
    EXPECT_EQ(readAll(path("arcadeinfo.txt")), "new arcadeinfo.txt");
    EXPECT_EQ(readAll(path("bios.ini")), "new bios.ini");
    pending.clear();
    rest.clear();
    EXPECT_EQ(files(), (QStringList{"arcadeinfo.txt", "bios.ini", "listinfo.xml"}));

    // A sync that fails (the temporary file is gone) fails the commit; the target stays.
    core::PendingFile gone(path("bios.ini"));
    ASSERT_TRUE(gone.Write("lost"));
    ASSERT_TRUE(QFile::remove(gone.tempPath()));
    gone.StartSync();
    QString error;
    EXPECT_FALSE(gone.Commit(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path("bios.ini")), "new bios.ini");
}

// A file another program writes by its path (MAME's listing) is synced piece by
// piece as it grows; the commit still syncs the whole file itself, so a piece's
// sync that failed (the file gone for a moment) is no failure of the commit.
TEST_F(AtomicFileTest, SyncsOfWhatIsWrittenSoFarLeaveTheCommitItsOwnSync)
{
    auto append = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    writeAll(path("listinfo.xml"), "old");
    QByteArray whole;
    {
        core::PendingFile p(path("listinfo.xml"));
        ASSERT_TRUE(p.Open());
        for (char c : {'a', 'b', 'c'}) {
            const QByteArray piece(1 << 18, c);
            append(p.tempPath(), piece);
            whole += piece;
            p.SyncSoFar();
        }
        // The file gone for a moment: that piece's sync fails; then it is whole again.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(QFile::remove(p.tempPath()));
        p.SyncSoFar();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        append(p.tempPath(), whole);
        core::PendingFile moved(std::move(p));
        EXPECT_EQ(readAll(path("listinfo.xml")), "old");
        QString error;
        ASSERT_TRUE(moved.Commit(&error)) << error.toStdString();
        EXPECT_EQ(readAll(path("listinfo.xml")), whole);
        moved.SyncSoFar();  // committed: nothing to do
    }
    EXPECT_EQ(files(), QStringList{"listinfo.xml"});

    // Discarded while a piece's sync runs: the target stays, the temporary file goes.
    {
        core::PendingFile p(path("listinfo.xml"));
        ASSERT_TRUE(p.Write(QByteArray(1 << 20, 'x')));
        p.SyncSoFar();
        p.Discard();
        p.SyncSoFar();  // discarded: nothing to do
    }
    EXPECT_EQ(readAll(path("listinfo.xml")), whole);
    EXPECT_EQ(files(), QStringList{"listinfo.xml"});
}

TEST_F(AtomicFileTest, TheTemporaryFileMayBeRewrittenByPathBeforeCommit)
{
    writeAll(path("options.ini"), "old");
    core::PendingFile p(path("options.ini"));
    ASSERT_TRUE(p.Write("first"));
    // Another writer replaces the temporary file by its path (a new inode).
    ASSERT_TRUE(WriteFileAtomically(p.tempPath(), "[View]\r\nFilters=True\r\n"));
    EXPECT_EQ(readAll(path("options.ini")), "old");
    ASSERT_TRUE(p.Commit());
    EXPECT_EQ(readAll(path("options.ini")), "[View]\r\nFilters=True\r\n");
    EXPECT_EQ(files(), QStringList{"options.ini"});
}

TEST_F(AtomicFileTest, CopiesAWholeFile)
{
    QByteArray big(3 * 1024 * 1024 + 7, 'x');
    big[0] = 'a';
    big[big.size() - 1] = 'z';
    writeAll(path("crcinfo.txt"), big);
    writeAll(path("crcinfolast.txt"), "old");
    core::PendingFile copy(path("crcinfolast.txt"));
    ASSERT_TRUE(copy.CopyFrom(path("crcinfo.txt")));
    ASSERT_TRUE(copy.Commit());
    EXPECT_EQ(readAll(path("crcinfolast.txt")), big);

    QString error;
    core::PendingFile missing(path("biosfilterlast.txt"));
    EXPECT_FALSE(missing.CopyFrom(path("biosfilter.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("biosfilterlast.txt")));
}

// A copy reads only a regular file, as every read does: a FIFO would hold it
// for ever, a device would fill the disk. Nothing is made beside the target
// then. A file of /proc whose size says nothing is read no further than the
// text limit past it.
TEST_F(AtomicFileTest, ACopyReadsOnlyARegularFileAndNoFurtherThanItsSizeAllows)
{
    const testenv::Fifo fifo(path("fifo"));
    ASSERT_TRUE(QFile::link("/dev/zero", path("to-zero")));
    writeAll(path("changes.txt"), "kept\r\n");
    // Bounds a copy that reads on (the guard of this test, not the program's).
    const testenv::FileSizeLimit guard(qint64(256) << 20);
    const struct {
        QString source, error;
    } cases[] = {
        {path("fifo"), "not a file"},
        {path("to-zero"), "not a file"},
        {"/proc/self/pagemap", "no end found within 64 MB past its size of 0 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        core::PendingFile copy(path("changes.txt"));
        QString error;
        EXPECT_FALSE(copy.CopyFrom(c.source, &error));
        EXPECT_EQ(error, c.error);
        copy.Discard();
        EXPECT_EQ(readAll(path("changes.txt")), "kept\r\n");
        for (const QString& name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
            EXPECT_FALSE(core::IsTemporaryFileName(name)) << name.toStdString();
    }
    // A link to a device as the target, the source a regular file: nothing is
    // written beside the device.
    core::PendingFile toDevice(path("to-zero"));
    QString error;
    EXPECT_FALSE(toDevice.CopyFrom(path("changes.txt"), &error));
    EXPECT_EQ(error, "not a file");
    EXPECT_TRUE(toDevice.tempPath().isEmpty()) << toDevice.tempPath().toStdString();
}

TEST_F(AtomicFileTest, AFailedStepKeepsTheOldFileAndRemovesTheTemporaryOne)
{
    const QByteArray old = "[Miscellaneous]\r\nGallivex Version=10.4.0\r\n";
    writeAll(path("options.ini"), old);
    QString error;
    {
        // A full disk: the write stops short.
        testenv::FileSizeLimit limit(16);
        core::PendingFile p(path("options.ini"));
        EXPECT_FALSE(p.Write(QByteArray(64, 'n'), &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readAll(path("options.ini")), old);
    EXPECT_EQ(files(), QStringList{"options.ini"});

    // The rename refused: the target is a folder.
    QDir(dir.path()).mkdir("output");
    error.clear();
    EXPECT_FALSE(WriteFileAtomically(path("output"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path("output")).isDir());

    // Never committed, or discarded: the target stays, the temporary file goes.
    {
        core::PendingFile p(path("options.ini"));
        ASSERT_TRUE(p.Write("new"));
        core::PendingFile moved(std::move(p));
        moved.Discard();
        EXPECT_TRUE(moved.tempPath().isEmpty());
        ASSERT_TRUE(moved.Write("again"));
    }
    EXPECT_EQ(readAll(path("options.ini")), old);
    EXPECT_EQ(files(), (QStringList{"options.ini", "output"}));

    // A folder that does not exist: nothing can be made there.
    EXPECT_FALSE(WriteFileAtomically(path("missing/options.ini"), "x", &error));
}

TEST_F(AtomicFileTest, ALinkStaysALinkAndItsFileIsReplaced)
{
    QDir(dir.path()).mkdir("real");
    writeAll(path("real/arcadefavs.txt"), "old");
    ASSERT_TRUE(QFile::link(path("real/arcadefavs.txt"), path("arcadefavs.txt")));
    ASSERT_TRUE(WriteFileAtomically(path("arcadefavs.txt"), "new"));
    EXPECT_TRUE(QFileInfo(path("arcadefavs.txt")).isSymLink());
    EXPECT_EQ(readAll(path("real/arcadefavs.txt")), "new");
}

// A link to a link (and so on) is followed to the file at the end of the chain,
// which the kernel reads: relative targets from the folder each link is in, an
// end that is missing made there. Every link stays as it was.
TEST_F(AtomicFileTest, AChainOfLinksIsFollowedToTheFileAtItsEnd)
{
    // "@" stands for the case's folder, for an absolute target.
    const struct {
        const char* what;
        std::vector<std::pair<QString, QString>> links;  // link -> target, in the order made
        QString end;
    } cases[] = {
        {"absolute targets", {{"options.ini", "@/b.ini"}, {"b.ini", "@/real/c.ini"}}, "real/c.ini"},
        {"relative targets", {{"options.ini", "sub/b.ini"}, {"sub/b.ini", "../real/c.ini"}}, "real/c.ini"},
        {"relative, then absolute", {{"options.ini", "b.ini"}, {"b.ini", "@/real/c.ini"}}, "real/c.ini"},
        {"an end that is missing", {{"options.ini", "b.ini"}, {"b.ini", "real/new.ini"}}, "real/new.ini"},
        // "../" goes up from where the linked folder leads, not back out of the link.
        {"a relative target in a linked folder",
         {{"linked", "real/deep"}, {"options.ini", "linked/b.ini"}, {"real/deep/b.ini", "../c.ini"}},
         "real/c.ini"},
    };
    // A missing end fails its case, not the cases after it.
    const auto contents = [](const QString& file) { return QFile::exists(file) ? readAll(file) : "(no file)"; };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString at = path(QString::number(++n));
        QDir().mkpath(at + "/real/deep");
        QDir().mkpath(at + "/sub");
        writeAll(at + "/real/c.ini", "old");
        for (const auto& [link, target] : c.links)
            ASSERT_EQ(::symlink(QFile::encodeName(QString(target).replace("@", at)).constData(),
                                QFile::encodeName(at + "/" + link).constData()),
                      0);
        QString error;
        ASSERT_TRUE(WriteFileAtomically(at + "/options.ini", "new", &error)) << error.toStdString();
        EXPECT_EQ(contents(at + "/" + c.end), QByteArray("new"));
        for (const auto& [link, target] : c.links) {
            char stored[4096];
            const ssize_t size = ::readlink(QFile::encodeName(at + "/" + link).constData(), stored, sizeof stored);
            EXPECT_EQ(QFile::decodeName(QByteArray(stored, size > 0 ? size : 0)), QString(target).replace("@", at))
                << link.toStdString();
        }
        for (const QString& folder : {at, at + "/real", at + "/real/deep", at + "/sub"})
            for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
                EXPECT_FALSE(core::IsTemporaryFileName(name)) << (folder + "/" + name).toStdString();
    }
}

// A loop of links names no file: the rewrite says so and changes nothing.
TEST_F(AtomicFileTest, ALoopOfLinksIsRefusedWithItsReason)
{
    const struct {
        const char* what;
        std::vector<std::pair<QString, QString>> links;
    } cases[] = {
        {"a link to itself", {{"options.ini", "options.ini"}}},
        {"two links to each other", {{"options.ini", "b.ini"}, {"b.ini", path("options.ini")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [link, target] : c.links)
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(link)).constData()), 0);
        QString error;
        EXPECT_FALSE(WriteFileAtomically(path("options.ini"), "new", &error));
        EXPECT_EQ(error, QString("Too many levels of symbolic links"));
        for (const auto& [link, target] : c.links) {
            EXPECT_TRUE(QFileInfo(path(link)).isSymLink()) << link.toStdString();
            QFile::remove(path(link));
        }
        EXPECT_EQ(files(), QStringList());
    }
}

// A pending file may stay open for long (through a whole MAME run): a FIFO or
// a device put at its target meanwhile is not renamed over either.
TEST_F(AtomicFileTest, TheCommitLooksAgainAtWhatStandsAtTheTarget)
{
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to a device");
        writeAll(path("listsoft.xml"), "old listing");
        core::PendingFile listing(path("listsoft.xml"));
        ASSERT_TRUE(listing.Write("new listing"));
        ASSERT_TRUE(QFile::remove(path("listsoft.xml")));
        // A FIFO without a writer: nothing here opens it, and one renamed over
        // by mistake leaves no writer waiting for ever.
        if (fifo) ASSERT_EQ(::mkfifo(QFile::encodeName(path("listsoft.xml")).constData(), 0600), 0);
        else ASSERT_TRUE(QFile::link("/dev/null", path("listsoft.xml")));
        QString error;
        EXPECT_FALSE(listing.Commit(&error));
        EXPECT_EQ(error, QString("not a file"));
        EXPECT_FALSE(listing.committed());
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path("listsoft.xml")).constData(), &st), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        listing.Discard();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"listsoft.xml"});
        ASSERT_TRUE(QFile::remove(path("listsoft.xml")));
    }
}

}  // namespace

namespace {

// The one writer's temporary names, as PendingFile and a QTemporaryFile make
// them, are recognised; a user's file, however close its name, is not.
TEST_F(AtomicFileTest, TemporaryNamesAreRecognisedAndNoUserFileIs)
{
    core::PendingFile pending(path("listinfo.xml"));
    ASSERT_TRUE(pending.Open());
    QTemporaryFile options(core::TemporaryFileTemplate(path("options.ini")));
    ASSERT_TRUE(options.open());
    for (const QString& ours : {pending.tempPath(), options.fileName()})
        EXPECT_TRUE(core::IsTemporaryFileName(QFileInfo(ours).fileName())) << ours.toStdString();
    for (const char* theirs : {"options.ini.backup", "options.ini.AbC123", ".arcadefavs.txt.backup",
                               ".a2600.txt.Ab12Cd", "arcadefavs.txt", ".gallivex-AbC123", "pong.cfg.gallivex-AbC123",
                               ".pong.cfg.gallivex-AbC12", ".pong.cfg.gallivex-AbC1234", ".pong.cfg.gallivex-AbC_23"})
        EXPECT_FALSE(core::IsTemporaryFileName(theirs)) << theirs;
}

// A killed run's temporary files go; one that is still being written (here, or
// by another running program) and every other file stay.
TEST_F(AtomicFileTest, LeftoversGoButAFileStillBeingWrittenAndEveryOtherFileStay)
{
    const QString soft = path("soft");
    QDir().mkpath(soft + "/deeper");
    const QStringList leftovers = {path(".listinfo.xml.gallivex-Ab12Cd"), soft + "/.a2600.txt.gallivex-Xy34Zw"};
    for (const QString& f : leftovers) writeAll(f, "cut");
    const QStringList kept = {path("options.ini.backup"), path(".arcadefavs.txt.Ab12Cd"), path("notes.txt"),
                              soft + "/deeper/.nes.txt.gallivex-Qq11Rr"};
    for (const QString& f : kept) writeAll(f, "mine");
    // A link named like a leftover is no file of ours: it and its file stay.
    ASSERT_TRUE(QFile::link(path("notes.txt"), path(".notes.txt.gallivex-Li9k00")));
    core::PendingFile writing(path("arcadeinfo.txt"));
    ASSERT_TRUE(writing.Write("half"));
    // Another program holds one of them, as a second running copy would.
    const QString held = soft + "/.pong.cfg.gallivex-Ot44Er";
    writeAll(held, "theirs");
    QProcess other;
    const QString flock = QStandardPaths::findExecutable("flock");
    if (!flock.isEmpty()) {
        // The lock stays with flock itself, not with the command it runs.
        other.start(flock, {"--exclusive", "--close", held, "-c", "echo locked; exec sleep 10"});
        ASSERT_TRUE(other.waitForReadyRead(10000));
    }

    core::RemoveLeftoverTemporaryFiles({dir.path(), soft});

    for (const QString& f : leftovers) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : kept) EXPECT_EQ(readAll(f), "mine") << f.toStdString();
    EXPECT_TRUE(QFileInfo(path(".notes.txt.gallivex-Li9k00")).isSymLink());
    EXPECT_EQ(readAll(writing.tempPath()), "half");
    ASSERT_TRUE(writing.Commit());
    EXPECT_EQ(readAll(path("arcadeinfo.txt")), "half");
    if (!flock.isEmpty()) {
        EXPECT_EQ(readAll(held), "theirs");
        // Once that program has ended (killed), its file is a leftover like any other.
        other.kill();
        other.waitForFinished();
        core::RemoveLeftoverTemporaryFiles({soft});
        EXPECT_FALSE(QFileInfo::exists(held));
    }
}

// Only regular files are ours to remove: a pipe, a socket or a device named
// like a leftover stays, and the clean-up never waits on it (opening a pipe
// for reading waits for a writer).
TEST_F(AtomicFileTest, TheCleanUpNeverOpensWhatIsNoRegularFile)
{
    const QString pipe = path(".listinfo.xml.gallivex-Fi1f0A");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString leftover = path(".arcadeinfo.txt.gallivex-Cut123");
    writeAll(leftover, "cut");

    auto cleanUp = std::async(std::launch::async, [&] { core::RemoveLeftoverTemporaryFiles({dir.path()}); });
    if (cleanUp.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // Let the clean-up go on (a writer releases the waiting open), then fail.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        cleanUp.wait();
        if (fd >= 0) ::close(fd);
        FAIL() << "the clean-up waited on a pipe";
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0) << "the pipe was removed";
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

}  // namespace
