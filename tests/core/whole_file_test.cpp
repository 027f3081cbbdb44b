#include "core/whole_file.h"

#include "test_env.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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

}  // namespace
