// Delete ROM and Delete Samples of the right-click menu: which of a machine's
// files go to the trash, and what stays.
#include "maintenance_env.h"

#include "shell/main_shell.h"
#include "core/operations.h"

#include <QLabel>

namespace maintenancetest {
namespace {

// The files go to the trash, and the questions say so.
const QString kRomQuestion = "Are you sure you want to move the ROM pong to the trash?\rAssociated .cfg, .nv, .inp "
                             "and .png files if any will also go to the trash.\rUse caution as clone games may be "
                             "using some of these files.";
// Delete Samples asks with this text; unlike the ROM question it names no associated files, and
// each Delete Samples call that gets past the name check shows it once.
const QString kSampleQuestion = "Are you sure you want to move the sample pong to the trash?\rUse caution as a clone "
                                "game might be using it.";

// Each test gets a fresh MaintenanceEnv. select writes the machine name into the panel's third
// label, which is the name the questions and deletions then use. The two helpers run the
// operations through the shell with an empty argument and -1.
class DeleteMachineFilesTest : public ::testing::Test {
protected:
    MaintenanceEnv e;
    void select(const QString& name) { e.frm->lblPanel[2]->setText(name); }
    void deleteROM() { e.prog.shell().Run({core::Op::DeleteROM, QString(), -1}); }
    void deleteSamples() { e.prog.shell().Run({core::Op::DeleteSamples, QString(), -1}); }
};

TEST_F(DeleteMachineFilesTest, DeleteROMTrashesTheSetAndWhatMAMEKeepsForIt)
{
    // Both ROM folders hold a pong.zip, and both are expected to go, so the search covers every
    // arcade ROM folder rather than stopping at the first one.
    const QStringList pong = {"roms/pong.zip", "roms2/pong.zip", "cfg/pong.cfg", "nvram/pong/pong.nv",
                              "inp/pong.inp", "samples/pong.zip", "snap/pong.png", "snap/pong/0001.png"};
    // Left alone: the .7z beside a .zip, the samples' .7z, another machine's files.
    const QStringList kept = {"roms/pong.7z", "samples/pong.7z", "roms/pongd.zip", "cfg/pongd.cfg",
                              "nvram/pongd/pongd.nv", "snap/pongd.png"};
    for (const QString& f : pong + kept) e.touch(f);
    select("pong");
    // One Yes answers the single confirmation question; nothing else is asked when every move
    // succeeds.
    e.answer({Answer::Yes});
    deleteROM();

    ASSERT_EQ(e.texts(), QStringList({kRomQuestion}));
    const platform::Message& q = e.fakes.prompter.messages[0];
    EXPECT_EQ(q.title, "Confirm Delete");
    EXPECT_EQ(q.icon, platform::Icon::Question);
    // The default button is checked by number; the NoChanges test relies on an unanswered question
    // taking the default, which is No.
    EXPECT_EQ(q.defaultButton, 2);
    for (const QString& f : pong) EXPECT_FALSE(e.exists(f)) << f.toStdString();
    for (const QString& f : kept) EXPECT_TRUE(e.exists(f)) << f.toStdString();
    // Two ROM archives, .cfg, nvram folder, .inp, samples, root .png and snapshot folder.
    EXPECT_EQ(e.inTrash().size(), 8);
    // The lists are loaded again, so pong stays available through its .7z.
    EXPECT_EQ(e.lists->refreshes, 1);
}

TEST_F(DeleteMachineFilesTest, MissingFilesPassSilentlyAndASnapFolderWithoutShotsStays)
{
    e.touch("roms2/pong.7z");
    e.touch("snap/pong/notes.txt");
    select("pong");
    e.answer({Answer::Yes});
    deleteROM();
    EXPECT_EQ(e.texts(), QStringList({kRomQuestion}));
    // Exactly one path reaches the trash: the .7z in the second ROM folder is taken although no
    // .zip exists, and the snap folder holding only a text file is left.
    EXPECT_EQ(e.fakes.desktop.trashed, QStringList({e.path("roms2/pong.7z")}));
    EXPECT_TRUE(e.exists("snap/pong/notes.txt"));
    EXPECT_EQ(e.lists->refreshes, 1);
}

// No answers are queued, so both questions fall back to their default and nothing is moved.
TEST_F(DeleteMachineFilesTest, NoChangesNothingAndRefreshesNothing)
{
    e.touch("roms/pong.zip");
    e.touch("samples/pong.zip");
    select("pong");
    deleteROM();  // No is the default answer
    deleteSamples();
    EXPECT_EQ(e.texts(), QStringList({kRomQuestion, kSampleQuestion}));
    EXPECT_TRUE(e.exists("roms/pong.zip"));
    EXPECT_TRUE(e.exists("samples/pong.zip"));
    EXPECT_EQ(e.lists->refreshes, 0);
}

// Empty names, dot names, names with a slash and wildcard names are refused before any question is
// asked, by both operations.
TEST_F(DeleteMachineFilesTest, AnEmptyOrPathLikeNameTouchesNothingAndSaysWhy)
{
    for (const char* f : {"roms/x.zip", "cfg/x.cfg", "nvram/x/x.nv", "snap/x.png", "samples/x.zip"}) e.touch(f);
    for (const QString name : {"", ".", "..", "../roms", "*", "x?"}) {
        SCOPED_TRACE(name.toStdString());
        // Cleared for each name so that messages 0 and 1 are this name's two refusals.
        e.fakes.prompter.messages.clear();
        select(name);
        // Two Yes answers are queued in case a question were asked; they stay unused when the name
        // is refused.
        e.answer({Answer::Yes, Answer::Yes});
        deleteROM();
        deleteSamples();
        // The unused answers are dropped so they cannot answer a prompt in the next iteration.
        e.fakes.prompter.answers.clear();
        const QString why = "Gallivex cannot delete files for this machine name: \"" + name + "\"";
        ASSERT_EQ(e.texts(), QStringList({why, why}));
        EXPECT_EQ(e.fakes.prompter.messages[0].title, "Delete ROM");
        EXPECT_EQ(e.fakes.prompter.messages[1].title, "Delete Samples");
        for (const platform::Message& m : e.fakes.prompter.messages) {
            EXPECT_EQ(m.icon, platform::Icon::Information);
            EXPECT_EQ(m.buttons, platform::Buttons::Ok);
        }
    }
    EXPECT_TRUE(e.fakes.desktop.trashed.isEmpty());
    EXPECT_EQ(e.lists->refreshes, 0);
    // The nvram/x folder is still there, so no refused name was resolved to x's files.
    EXPECT_TRUE(QFileInfo(e.path("nvram/x")).isDir());
}

// When one move to the trash fails, the operation reports it and stops: no later file is moved and
// the lists are not reloaded.
TEST_F(DeleteMachineFilesTest, AFailedTrashStopsTheRestAndTheRefresh)
{
    e.touch("roms/pong.zip");
    e.touch("cfg/pong.cfg");
    // A plain file where the trash folder belongs keeps the desktop trash from being made, so the
    // first move fails.
    testenv::writeAll(e.home.path() + "/Trash", "not a folder");
    select("pong");
    e.answer({Answer::Yes});
    deleteROM();
    ASSERT_EQ(e.texts().size(), 2);
    EXPECT_TRUE(e.texts()[1].startsWith("Error in DeleteROM: Cannot move " + e.path("roms/pong.zip") + " to the trash"))
        << e.texts()[1].toStdString();
    EXPECT_EQ(e.fakes.prompter.messages[1].title, "Delete ROM");
    EXPECT_EQ(e.fakes.prompter.messages[1].icon, platform::Icon::Information);
    EXPECT_TRUE(e.exists("roms/pong.zip"));
    EXPECT_TRUE(e.exists("cfg/pong.cfg"));
    EXPECT_EQ(e.lists->refreshes, 0);
}

// The fake trash fails with a permission error; the message then adds advice on write permission.
TEST_F(DeleteMachineFilesTest, PermissionProblemsNameTheLinuxRemedy)
{
    const QString advice = "Looks like write permission is needed to perform this action.  Give your user write "
                           "permission on the folder and try again.";
    e.touch("roms/pong.zip");
    e.touch("samples/pong.zip");
    e.fakes.desktop.realTrash = false;
    e.fakes.desktop.trashSucceeds = false;
    e.fakes.desktop.trashError = "Permission denied";
    select("pong");
    // Yes to the ROM question, Ok to its error message, Yes to the samples question; the samples
    // error needs no queued answer to be checked.
    e.answer({Answer::Yes, Answer::Ok, Answer::Yes});
    deleteROM();
    deleteSamples();
    ASSERT_EQ(e.texts().size(), 4);
    EXPECT_EQ(e.texts()[1], "Error In DeleteROM: Cannot move " + e.path("roms/pong.zip") +
                                " to the trash: Permission denied\r\r" + advice);
    EXPECT_EQ(e.texts()[3], "Error In DeleteSamples: Cannot move " + e.path("samples/pong.zip") +
                                " to the trash: Permission denied\r\r" + advice);
    EXPECT_EQ(e.fakes.prompter.messages[3].title, "Delete Samples");
}

// Each Delete Samples call trashes one archive, the .zip before the .7z, and never touches the ROM
// folder's file of the same name.
TEST_F(DeleteMachineFilesTest, DeleteSamplesTakesTheZipBeforeThe7z)
{
    e.touch("samples/pong.zip");
    e.touch("samples/pong.7z");
    e.touch("roms/pong.zip");
    select("pong");
    e.answer({Answer::Yes, Answer::Yes});
    deleteSamples();
    EXPECT_EQ(e.inTrash(), QStringList({"pong.zip"}));
    EXPECT_TRUE(e.exists("samples/pong.7z"));
    EXPECT_TRUE(e.exists("roms/pong.zip"));
    deleteSamples();
    // The second call, answered by the second queued Yes, takes the .7z once the .zip is gone.
    EXPECT_FALSE(e.exists("samples/pong.7z"));
    // Nothing left: nothing happens and nothing is shown after the question.
    e.answer({Answer::Yes});
    deleteSamples();
    EXPECT_EQ(e.texts(), QStringList({kSampleQuestion, kSampleQuestion, kSampleQuestion}));
    // Delete Samples never asks for a reload, even after it has trashed files.
    EXPECT_EQ(e.lists->refreshes, 0);
}

}  // namespace
}  // namespace maintenancetest
