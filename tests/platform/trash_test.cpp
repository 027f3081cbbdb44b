// The desktop's trash as the program uses it: under $XDG_DATA_HOME/Trash, and
// a trash that cannot be used is a failure with the entry left where it was.
#include "platform/qt_services.h"

#include "test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets three temporary folders. home stands in as XDG_DATA_HOME, data holds the entries
// to trash, and work becomes the current folder, so a test can check that nothing lands there.
class TrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Whether the variable was set is kept apart from its value, because TearDown restores an
        // unset variable differently from a set one.
        hadXdg_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        oldXdg_ = qgetenv("XDG_DATA_HOME");
        oldCurrent_ = QDir::currentPath();
        // This is set before any QtDesktop is made, so the trash is found under home.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        QDir::setCurrent(work.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(oldCurrent_);
        if (hadXdg_)
            qputenv("XDG_DATA_HOME", oldXdg_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QTemporaryDir home, data, work;

private:
    bool hadXdg_ = false;
    QByteArray oldXdg_;
    QString oldCurrent_;
};

// A single file and a whole folder tree both move under home/Trash/files with their names kept. A
// .trashinfo record for the file is written under Trash/info.
TEST_F(TrashTest, FilesAndFoldersGoToTheTrashOfTheDataHome)
{
    testenv::writeAll(data.path() + "/pong.cfg", "x");
    testenv::writeAll(data.path() + "/nvram/pong/pong.nv", "x");
    platform::QtDesktop desktop;
    QString error;
    EXPECT_TRUE(desktop.moveToTrash(data.path() + "/pong.cfg", &error)) << error.toStdString();
    EXPECT_TRUE(desktop.moveToTrash(data.path() + "/nvram", &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data.path() + "/pong.cfg"));
    EXPECT_FALSE(QFileInfo::exists(data.path() + "/nvram"));
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/Trash/files/pong.cfg"));
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/Trash/files/nvram/pong/pong.nv"));
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/Trash/info/pong.cfg.trashinfo"));
}

TEST_F(TrashTest, ATrashThatCannotBeSetUpIsAFailureAndTheEntryStays)
{
    // A plain file where the Trash folder belongs means the folder cannot be made, so every move
    // must fail.
    testenv::writeAll(home.path() + "/Trash", "a file where the trash folder would be");
    testenv::writeAll(data.path() + "/pong.cfg", "kept");
    testenv::writeAll(data.path() + "/snap/pong/0000.png", "kept");
    platform::QtDesktop desktop;
    // Both a file and a folder are tried. Each gets a fresh error string, which a failure must
    // fill.
    for (const QString entry : {"/pong.cfg", "/snap"}) {
        QString error;
        EXPECT_FALSE(desktop.moveToTrash(data.path() + entry, &error)) << entry.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(testenv::readAll(data.path() + "/pong.cfg"), "kept");
    EXPECT_EQ(testenv::readAll(data.path() + "/snap/pong/0000.png"), "kept");
    // Nothing was left in the working folder.
    EXPECT_TRUE(QDir(work.path()).isEmpty());
}

}  // namespace
