// Re-reading the categories of the info files and favourites from catver.ini.
#include "core/program.h"
#include "fake_services.h"
#include "machines/database_builder.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using core::Program;

namespace {

class CategoryRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ensureApp();
        data = dir.path();
        for (const char* sub : {"output", "support", "temp"}) QDir().mkpath(data + "/" + sub);
        prog.g.strDataPath = data;
        testenv::writeAll(data + "/support/catver.ini", testenv::readAll(testenv::fixture("machines/catver.ini")));
    }
    static QByteArray arcade(const char* rom, const char* category)
    {
        return QByteArray("\"") + rom + "\",\"A, B\",\"1990\",\"Good\",\"Good\",\"Good\",\"Good\",\"Joy\",\"X\","
               "\"Raster\",\"1x1\",\"Horizontal\",\"60\",\"Parent\",\"a.cpp\",\"N/A\",\"Yes\",\"No\",\"No\",\"" +
               category + "\"\r\n";
    }
    static QByteArray other(const char* rom, const char* category)
    {
        return QByteArray("\"") + rom + "\",\"Sys\",\"Good\",\"1x1\",\"Horizontal\",\"60\",\"Parent\",\"cart\","
               "\"lst\",\"s.cpp\",\"N/A\",\"No\",\"No\",\"No\",\"" + category + "\",\"1989\",\"Maker\"\r\n";
    }
    QString out(const QString& name) const { return data + "/output/" + name; }

    QTemporaryDir dir;
    QString data;
    fakes::FakeServices fake;
    platform::Services services = fake.services();
    Program prog{services};
};

TEST_F(CategoryRefreshTest, ArcadeInfoAndFavouritesTakeTheNewCategories)
{
    // Listed, listed with an empty value, not listed, listed in another letter case.
    testenv::writeAll(out("arcadeinfo.txt"), arcade("foogame", "Old") + arcade("twoscr", "Catver.ini Not Found") +
                                                 arcade("plain", "Old") + arcade("FooBios", "Old"));
    testenv::writeAll(out("arcadefavs.txt"), arcade("vecras", "Old"));

    prog.databases().AddCatverToArcadeInfo();

    EXPECT_TRUE(fake.prompter.messages.empty());
    EXPECT_EQ(testenv::readAll(out("arcadeinfo.txt")), arcade("foogame", "Platform / Run Jump") +
                                                           arcade("twoscr", "") + arcade("plain", "Unknown") +
                                                           arcade("FooBios", "System / BIOS"));
    EXPECT_EQ(testenv::readAll(out("arcadefavs.txt")), arcade("vecras", "Shooter / Vector"));
    EXPECT_EQ(QDir(data + "/temp").entryList(QDir::Files), QStringList());
}

TEST_F(CategoryRefreshTest, OtherInfoWithoutFavouritesAndAnEmptyFile)
{
    testenv::writeAll(out("otherinfo.txt"), other("othersys", "Old"));
    prog.databases().AddCatverToOtherInfo();
    EXPECT_EQ(testenv::readAll(out("otherinfo.txt")), other("othersys", "Handheld / Console"));
    EXPECT_FALSE(QFileInfo::exists(out("otherfavs.txt")));

    testenv::writeAll(out("otherinfo.txt"), QByteArray());
    prog.databases().AddCatverToOtherInfo();
    EXPECT_EQ(testenv::readAll(out("otherinfo.txt")), QByteArray());
    EXPECT_TRUE(fake.prompter.messages.empty());
    EXPECT_EQ(QDir(data + "/temp").entryList(QDir::Files), QStringList());
}

// Another process cuts the info file short while a refresh works through it:
// the refresh writes what it read with the new categories and goes on. In a
// child process, since a mapped file cut short ends its process (SIGBUS).
TEST_F(CategoryRefreshTest, AnInfoFileCutShortDuringTheRefreshIsRewrittenFromWhatWasRead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QByteArray before = arcade("foogame", "Old");
    QByteArray after = arcade("foogame", "Platform / Run Jump");
    for (int i = 0; before.size() < 64 * 1024; ++i) {
        const QByteArray rom = "game" + QByteArray::number(i);
        before += arcade(rom, "Old");
        after += arcade(rom, "Unknown");
    }
    testenv::writeAll(out("arcadeinfo.txt"), before);
    EXPECT_EXIT(
        {
            // The refresh lets events through at its first record once 50 ms have passed.
            const QByteArray info = QFile::encodeName(out("arcadeinfo.txt"));
            bool cut = false;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { cut = ::truncate(info.constData(), 0) == 0; },
                Qt::QueuedConnection);
            QThread::msleep(60);
            prog.databases().AddCatverToArcadeInfo();
            const bool rewritten = testenv::readAll(out("arcadeinfo.txt")) == after;
            std::fprintf(stderr, "cut %d, rewritten %d\n", cut, rewritten);
            for (const QString& text : fake.prompter.texts()) std::fprintf(stderr, "%s\n", qPrintable(text));
            dir.remove();
            std::_Exit(cut && rewritten && fake.prompter.messages.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CategoryRefreshTest, ErrorsAreShownAndLeaveTheFilesAsTheyWere)
{
    // No info file at all.
    prog.databases().AddCatverToOtherInfo();
    ASSERT_EQ(fake.prompter.messages.size(), 1u);
    EXPECT_TRUE(fake.prompter.messages[0].text.startsWith("Error In AddCatverToOtherInfo: Cannot read"));
    EXPECT_TRUE(fake.prompter.messages[0].text.contains("\rLine Number: 30"));

    // A damaged favourite: the info file is done, the favourites stay as they were.
    testenv::writeAll(out("arcadeinfo.txt"), arcade("plain", "Old"));
    testenv::writeAll(out("arcadefavs.txt"), "\"plain\",\"short\"\r\n");
    prog.databases().AddCatverToArcadeInfo();
    ASSERT_EQ(fake.prompter.messages.size(), 2u);
    EXPECT_TRUE(fake.prompter.messages[1].text.startsWith("Error In AddCatverToArcadeInfo: Record 1 of arcadefavs.txt"));
    EXPECT_EQ(testenv::readAll(out("arcadeinfo.txt")), arcade("plain", "Unknown"));
    EXPECT_EQ(testenv::readAll(out("arcadefavs.txt")), "\"plain\",\"short\"\r\n");
    EXPECT_FALSE(prog.g.blnFatalError);
    EXPECT_EQ(QDir(data + "/temp").entryList(QDir::Files), QStringList());
}

}  // namespace
