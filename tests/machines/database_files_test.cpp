// The files of the database build: the inputs read whole, the copies kept
// before a rebuild, the listing read at any offset, and the databases written
// and committed together.
#include "machines/database_files.h"

#include "core/atomic_file.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using core::WriteFileAtomically;

using namespace machines;

namespace {

class DatabaseFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList hidden() const { return QDir(dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden); }
};

// Another process may cut an input short while the program holds it (a new
// catver.ini copied over the old one): what was read stays readable. In a
// child process, since a mapped file cut short ends its process (SIGBUS).
TEST_F(DatabaseFilesTest, AnInputCutShortAfterItIsOpenedKeepsTheBytesRead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QByteArray text;
    for (int i = 0; text.size() < 64 * 1024; ++i) text += "game" + QByteArray::number(i) + "=Shooter / Vertical\r\n";
    testenv::writeAll(path("catver.ini"), text);
    EXPECT_EXIT(
        {
            const core::LargeFileBytes in = ReadInputFile(path("catver.ini"));
            ::truncate(QFile::encodeName(path("catver.ini")).constData(), 1024);
            const bool same = QByteArrayView(in.bytes).toByteArray() == text;  // every byte touched
            dir.remove();
            std::_Exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DatabaseFilesTest, AnInputThatCannotBeReadSaysWhyAndWhetherItIsMissing)
{
    const struct {
        QString name, reason;
        bool notFound;
    } cases[] = {{"other.txt", "No such file or directory", true}, {".", "not a file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        try {
            ReadInputFile(path(c.name));
            ADD_FAILURE() << "no error";
        } catch (const DatabaseFileError& e) {
            EXPECT_EQ(e.description, "Cannot read " + path(c.name) + ": " + c.reason);
            EXPECT_EQ(e.notFound, c.notFound);
        }
    }
}

TEST_F(DatabaseFilesTest, TheKeptCopyHoldsTheOldBytesAfterTheFileIsReplaced)
{
    testenv::writeAll(path("crcinfo.txt"), "old crc");
    testenv::writeAll(path("crcinfolast.txt"), "older crc");
    KeepLastCopy(path("crcinfo.txt"), path("crcinfolast.txt"));
    EXPECT_EQ(testenv::readAll(path("crcinfolast.txt")), "old crc");
    ASSERT_TRUE(WriteFileAtomically(path("crcinfo.txt"), "new crc"));
    EXPECT_EQ(testenv::readAll(path("crcinfo.txt")), "new crc");
    EXPECT_EQ(testenv::readAll(path("crcinfolast.txt")), "old crc");
    EXPECT_EQ(hidden(), QStringList());
}

// A rebuild that failed leaves the file and its kept copy one and the same;
// keeping the copy again (the next start) changes nothing and leaves no
// temporary name behind.
TEST_F(DatabaseFilesTest, KeepingACopyTwiceLeavesNoTemporaryName)
{
    testenv::writeAll(path("listinfo.xml"), "the listing");
    KeepLastCopy(path("listinfo.xml"), path("listinfolast.xml"));
    KeepLastCopy(path("listinfo.xml"), path("listinfolast.xml"));
    EXPECT_EQ(testenv::readAll(path("listinfo.xml")), "the listing");
    EXPECT_EQ(testenv::readAll(path("listinfolast.xml")), "the listing");
    EXPECT_EQ(hidden(), QStringList());
}

TEST_F(DatabaseFilesTest, TheKeptCopyIsMadeUnderANameTheStartUpCleanUpKnows)
{
    // A run killed between making the copy and naming it leaves that name behind.
    testenv::writeAll(path("crcinfo.txt"), "old crc");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE), 0);
    KeepLastCopy(path("crcinfo.txt"), path("crcinfolast.txt"));
    alignas(inotify_event) char events[8192];
    const ssize_t n = ::read(watch, events, sizeof events);
    ::close(watch);
    ASSERT_GT(n, 0);
    QStringList made;
    for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        if (e->len) made << QFile::decodeName(e->name);
        at += ssize_t(sizeof(inotify_event) + e->len);
    }
    ASSERT_FALSE(made.isEmpty());
    for (const QString& name : made)
        EXPECT_TRUE(name == "crcinfolast.txt" || core::IsTemporaryFileName(name)) << name.toStdString();
    EXPECT_EQ(testenv::readAll(path("crcinfolast.txt")), "old crc");
    EXPECT_EQ(hidden(), QStringList());
}

TEST_F(DatabaseFilesTest, LinksAreFollowedOnBothSides)
{
    // The listing is a link to the file it names; the kept copy is a link that stays one.
    QDir().mkpath(path("store"));
    testenv::writeAll(path("store/listing.xml"), "the listing");
    testenv::writeAll(path("store/last.xml"), "last one");
    ASSERT_TRUE(QFile::link(path("store/listing.xml"), path("listinfo.xml")));
    ASSERT_TRUE(QFile::link(path("store/last.xml"), path("listinfolast.xml")));
    KeepLastCopy(path("listinfo.xml"), path("listinfolast.xml"));
    EXPECT_TRUE(QFileInfo(path("listinfolast.xml")).isSymLink());
    EXPECT_EQ(testenv::readAll(path("store/last.xml")), "the listing");
    // A new listing written through the link does not reach the copy.
    ASSERT_TRUE(WriteFileAtomically(path("listinfo.xml"), "a new listing"));
    EXPECT_EQ(testenv::readAll(path("store/listing.xml")), "a new listing");
    EXPECT_EQ(testenv::readAll(path("store/last.xml")), "the listing");
}

// The kept copy through a chain of links: the file at its end is replaced (made
// there when missing), every link stays.
TEST_F(DatabaseFilesTest, TheKeptCopyFollowsAChainOfLinksToItsEnd)
{
    QDir().mkpath(path("store/deep"));
    testenv::writeAll(path("crcinfo.txt"), "old crc");
    const struct {
        const char* what;
        QString copy;
        std::vector<std::pair<QString, QString>> links;  // link -> target
        QString end;
    } cases[] = {
        {"absolute targets", "crcinfolast.txt",
         {{"crcinfolast.txt", path("store/one.txt")}, {"store/one.txt", path("store/deep/crc.txt")}},
         "store/deep/crc.txt"},
        {"relative targets", "biosfilterlast.txt",
         {{"biosfilterlast.txt", "store/two.txt"}, {"store/two.txt", "deep/bios.txt"}}, "store/deep/bios.txt"},
        {"an end that is missing", "listinfolast.xml",
         {{"listinfolast.xml", "store/three.xml"}, {"store/three.xml", "../store/deep/new.xml"}},
         "store/deep/new.xml"},
    };
    // A missing end fails its case, not the cases after it.
    const auto contents = [this](const QString& name) {
        return QFile::exists(path(name)) ? testenv::readAll(path(name)) : "(no file)";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.end != "store/deep/new.xml") testenv::writeAll(path(c.end), "older");
        for (const auto& [link, target] : c.links) ASSERT_TRUE(QFile::link(target, path(link)));
        KeepLastCopy(path("crcinfo.txt"), path(c.copy));
        EXPECT_EQ(contents(c.end), QByteArray("old crc"));
        for (const auto& [link, target] : c.links) EXPECT_TRUE(QFileInfo(path(link)).isSymLink()) << link.toStdString();
        // The copy keeps the old bytes when the file is rewritten.
        ASSERT_TRUE(WriteFileAtomically(path("crcinfo.txt"), "new crc"));
        EXPECT_EQ(contents(c.end), QByteArray("old crc"));
        testenv::writeAll(path("crcinfo.txt"), "old crc");
    }
    for (const QString folder : {"", "store", "store/deep"})
        EXPECT_EQ(QDir(path(folder)).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList()) << folder.toStdString();
}

// No kept copy is put in place of a FIFO or a device, at the end of any chain
// of links, nor made through a loop of links: the copy is refused with the
// reason, and what stands there stays.
TEST_F(DatabaseFilesTest, NoKeptCopyTakesThePlaceOfAFifoOrADeviceOrFollowsALoop)
{
    testenv::writeAll(path("crcinfo.txt"), "old crc");
    // Without a writer: nothing here opens it, and one renamed over by mistake
    // leaves no writer waiting for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    const struct {
        const char* what;
        std::vector<std::pair<QString, QString>> links;  // link -> target
        QString reason;
    } cases[] = {
        {"a FIFO", {}, "not a file"},
        {"two links to a FIFO", {{"crcinfolast.txt", "middle"}, {"middle", path("fifo")}}, "not a file"},
        {"a link to a device", {{"crcinfolast.txt", "/dev/null"}}, "not a file"},
        {"a loop of links", {{"crcinfolast.txt", "middle"}, {"middle", path("crcinfolast.txt")}},
         "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [link, target] : c.links) ASSERT_TRUE(QFile::link(target, path(link)));
        const QString copy = c.links.empty() ? path("fifo") : path("crcinfolast.txt");
        try {
            KeepLastCopy(path("crcinfo.txt"), copy);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseFileError& e) {
            EXPECT_EQ(e.description, "Cannot copy " + path("crcinfo.txt") + " to " + copy + ": " + c.reason);
        }
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path("fifo")).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        for (const auto& [link, target] : c.links) {
            EXPECT_TRUE(QFileInfo(path(link)).isSymLink()) << link.toStdString();
            QFile::remove(path(link));
        }
        EXPECT_EQ(testenv::readAll(path("crcinfo.txt")), "old crc");
        EXPECT_EQ(hidden(), QStringList());
    }
}

TEST_F(DatabaseFilesTest, AMissingFileIsReportedAndNothingIsKept)
{
    testenv::writeAll(path("crcinfolast.txt"), "older crc");
    try {
        KeepLastCopy(path("crcinfo.txt"), path("crcinfolast.txt"));
        FAIL() << "no error";
    } catch (const DatabaseFileError& e) {
        EXPECT_TRUE(e.notFound);
    }
    EXPECT_EQ(testenv::readAll(path("crcinfolast.txt")), "older crc");
}

TEST_F(DatabaseFilesTest, AFileIsReadAtAnyOffsetToItsEnd)
{
    testenv::writeAll(path("listinfo.xml"), "0123456789");
    const FileReader reader(path("listinfo.xml"));
    EXPECT_EQ(reader.size(), 10);
    char buf[8] = {};
    EXPECT_EQ(reader.ReadAt(3, buf, 4), 4);
    EXPECT_EQ(QByteArray(buf, 4), "3456");
    EXPECT_EQ(reader.ReadAt(7, buf, 8), 3);
    EXPECT_EQ(QByteArray(buf, 3), "789");
    EXPECT_EQ(reader.ReadAt(10, buf, 8), 0);
    EXPECT_THROW(FileReader(path("missing.xml")), DatabaseFileError);
    EXPECT_THROW(FileReader(dir.path()), DatabaseFileError);
}

TEST_F(DatabaseFilesTest, FilesWrittenTogetherReplaceTheirsAndKeepTheirPermissions)
{
    testenv::writeAll(path("arcadeinfo.txt"), "old arcade");
    ::chmod(QFile::encodeName(path("arcadeinfo.txt")).constData(), 0600);
    std::vector<std::pair<QString, std::vector<QByteArray>>> files;
    files.push_back({path("arcadeinfo.txt"), {"new ", "arcade"}});
    files.push_back({path("bios.ini"), {}});
    files.push_back({path("crcinfo.txt"), {"crc"}});
    WriteFilesAtomically(files);
    EXPECT_EQ(testenv::readAll(path("arcadeinfo.txt")), "new arcade");
    EXPECT_TRUE(QFileInfo(path("bios.ini")).isFile());
    EXPECT_EQ(testenv::readAll(path("crcinfo.txt")), "crc");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("arcadeinfo.txt")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(hidden(), QStringList());
}

TEST_F(DatabaseFilesTest, AFileThatCannotBeWrittenKeepsEveryOldOne)
{
    testenv::writeAll(path("arcadeinfo.txt"), "old arcade");
    std::vector<std::pair<QString, std::vector<QByteArray>>> files;
    files.push_back({path("arcadeinfo.txt"), {"new arcade"}});
    files.push_back({path("no such folder/crcinfo.txt"), {"crc"}});
    try {
        WriteFilesAtomically(files);
        FAIL() << "no error";
    } catch (const DatabaseFileError& e) {
        EXPECT_TRUE(e.description.contains("crcinfo.txt")) << e.description.toStdString();
    }
    EXPECT_EQ(testenv::readAll(path("arcadeinfo.txt")), "old arcade");
    EXPECT_EQ(hidden(), QStringList());
}

TEST_F(DatabaseFilesTest, CommittedTogetherUpToTheFirstThatFails)
{
    testenv::writeAll(path("one.txt"), "old one");
    testenv::writeAll(path("three.txt"), "old three");
    QDir().mkpath(path("two.txt"));  // a folder where the second file goes: its rename fails
    std::vector<core::PendingFile> pending;
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        pending.emplace_back(path(name));
        ASSERT_TRUE(pending.back().Write(QByteArray("new ") + name));
    }
    QString error;
    EXPECT_FALSE(core::PendingFile::CommitAll(pending, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(pending[0].committed());
    EXPECT_FALSE(pending[1].committed());
    EXPECT_FALSE(pending[2].committed());
    EXPECT_EQ(testenv::readAll(path("one.txt")), "new one.txt");
    EXPECT_EQ(testenv::readAll(path("three.txt")), "old three");
    pending.clear();
    EXPECT_EQ(hidden(), QStringList());
}

}  // namespace
