#include "core/whole_file.h"

#include "test_env.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// Sizes either side of the block that goes to 2 MB pages, and an empty file.
TEST(ReadLargeFile, GivesTheFileBytesExactly)
{
    QTemporaryDir dir;
    for (const qsizetype size : {qsizetype(0), qsizetype(5), qsizetype(1 << 20) - 1, qsizetype(1 << 20),
                                 qsizetype(3 << 20) + 17}) {
        QByteArray content(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) content[i] = char('a' + (i * 7 + i / 4099) % 26);
        const QString path = dir.filePath(QString::number(size));
        testenv::writeAll(path, content);
        const std::optional<core::LargeFileBytes> read = core::ReadLargeFile(path);
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(read->bytes.size(), size);
        EXPECT_TRUE(read->bytes == content) << size;
        EXPECT_EQ(read->bytes, core::ReadWholeFile(path).value()) << size;
    }
}

TEST(ReadLargeFile, AMissingFileGivesNoneAndTheReason)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(core::ReadLargeFile(dir.filePath("gone.txt"), &error));
    EXPECT_EQ(error, QStringLiteral("No such file or directory"));
    EXPECT_FALSE(core::ReadLargeFile(dir.path(), &error)) << "a folder is no file";
}

// A copy of the bytes outlives the read as long as the memory is held.
TEST(ReadLargeFile, ACopyStaysValidWhileTheMemoryIsHeld)
{
    QTemporaryDir dir;
    const QByteArray content = QByteArray("0123456789abcdef").repeated(200000);
    testenv::writeAll(dir.filePath("big.txt"), content);
    QByteArray copy;
    std::shared_ptr<const void> memory;
    {
        std::optional<core::LargeFileBytes> read = core::ReadLargeFile(dir.filePath("big.txt"));
        ASSERT_TRUE(read);
        copy = read->bytes;
        memory = read->memory;
    }
    EXPECT_TRUE(copy == content);
}

// What is no regular file is never read: a FIFO (whose open would wait for a
// writer), a device that never ends, a link to either, a folder. Each reader
// says so at once and reads nothing.
TEST(OpenRegularFile, OnlyARegularFileIsOpenedAndNothingElseIsWaitedOn)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, dir.filePath("to-pipe")));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("to-zero")));
    for (const QString& path : {pipe, dir.filePath("to-pipe"), dir.filePath("to-zero"), QStringLiteral("/dev/urandom"),
                                dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        auto read = std::async(std::launch::async, [&] {
            QString whole, large, open;
            int err = -1;
            const bool any = core::ReadWholeFile(path, &whole) || core::ReadLargeFile(path, &large) ||
                             core::OpenRegularFile(path, &open, &err) >= 0;
            return std::tuple{any, whole, large, open, err};
        });
        if (read.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            // Let the reader go on (a writer releases a waiting open), then fail.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            read.wait();
            if (fd >= 0) ::close(fd);
            FAIL() << "waited on what is no file";
        }
        const auto [any, whole, large, open, err] = read.get();
        EXPECT_FALSE(any);
        EXPECT_EQ(whole, "not a file");
        EXPECT_EQ(large, "not a file");
        EXPECT_EQ(open, "not a file");
        EXPECT_EQ(err, 0);
    }
    // A regular file opens, also through a link; a missing one gives the system's reason.
    testenv::writeAll(dir.filePath("file.txt"), "text");
    ASSERT_TRUE(QFile::link(dir.filePath("file.txt"), dir.filePath("to-file")));
    EXPECT_EQ(core::ReadWholeFile(dir.filePath("to-file")), QByteArray("text"));
    QString why;
    int err = 0;
    EXPECT_EQ(core::OpenRegularFile(dir.filePath("gone.txt"), &why, &err), -1);
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_EQ(err, ENOENT);
}

// A file whose size says nothing, as those of /proc say 0, may give bytes
// without end (pagemap gives an entry for every page of the address space):
// each reader stops at the text limit past the size and says so, rather than
// filling the memory. One that ends (status) is read whole.
TEST(ReadWholeFile, AFileWhoseSizeSaysNothingIsReadToItsEndButNotPastTheLimit)
{
    const QString endless = QStringLiteral("/proc/self/pagemap");
    ASSERT_EQ(QFileInfo(endless).size(), 0);
    const testenv::MemoryLimit memory(qint64(1) << 30);
    QString whole, large;
    EXPECT_FALSE(core::ReadWholeFile(endless, &whole));
    EXPECT_FALSE(core::ReadLargeFile(endless, &large));
    EXPECT_EQ(whole, "no end found within 64 MB past its size of 0 bytes");
    EXPECT_EQ(large, whole);

    const QString ends = QStringLiteral("/proc/self/status");
    ASSERT_EQ(QFileInfo(ends).size(), 0);
    QString why;
    const std::optional<QByteArray> read = core::ReadWholeFile(ends, &why);
    ASSERT_TRUE(read) << why.toStdString();
    const std::optional<core::LargeFileBytes> readLarge = core::ReadLargeFile(ends, &why);
    ASSERT_TRUE(readLarge) << why.toStdString();
    for (const QByteArray& bytes : {*read, readLarge->bytes}) {
        EXPECT_TRUE(bytes.startsWith("Name:\t")) << bytes.left(80).toStdString();
        EXPECT_TRUE(bytes.contains("\nVmHWM:")) << bytes.size();
        EXPECT_TRUE(bytes.endsWith('\n'));
    }
}

}  // namespace
