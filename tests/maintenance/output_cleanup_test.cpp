// Cleaning MAME's output folders and the program's reports from the
// maintenance page: the questions and notices in their order, and what goes to
// the desktop's trash (a temporary XDG_DATA_HOME).
#include "maintenance_env.h"

#include <QCheckBox>
#include <QRadioButton>

using core::Folder;

namespace maintenancetest {
namespace {

const QString kAdvice = "Looks like write permission is needed to perform this action.  Give your user write "
                        "permission on the folder and try again.";

// Fixture for the Delete buttons of the output folders and the reports.
class OutputCleanupTest : public ::testing::Test {
protected:
    MaintenanceEnv e;
    // Selects the All Arcade list and, when rom is non-empty, adds and selects a row whose title
    // is "Machine " plus rom before opening the page; with an empty rom no row is selected, so
    // OpenPage clears recMachine.ROM.
    void open(const QString& rom = "pong")
    {
        e.prog.g.strListView = "All Arcade Machines";
        if (!rom.isEmpty()) e.frm->lvAll->setSelectedItem(e.addArcade(*e.frm->lvAll, rom, "Machine " + rom));
        e.m().OpenPage();
    }
    // Ticks output boxes by index, which the message order shows as 0 cfg, 1 inp, 2 nvram and 3
    // snap, and picks All Files or Current Game Files.
    void tick(std::initializer_list<int> boxes, bool all)
    {
        for (int i : boxes) e.c().chkOutputDirectories[i]->setChecked(true);
        (all ? e.c().optAll : e.c().optCurrent)->setChecked(true);
    }
    // Takes a snapshot of the four output ticks; the const_cast is there because c() is not const.
    std::vector<bool> ticks() const
    {
        std::vector<bool> out;
        for (QCheckBox* b : const_cast<MaintenanceEnv&>(e).c().chkOutputDirectories) out.push_back(b->isChecked());
        return out;
    }
};

TEST_F(OutputCleanupTest, DeleteWithNothingTickedAsksForAChoice)
{
    open();
    e.m().CleanOutputDirectories();
    e.m().CleanReports();
    // With nothing ticked, each Delete gives one notice and asks no question.
    EXPECT_EQ(e.texts(), QStringList({"You must first select a directory.", "You must first select a report or list."}));
    for (const platform::Message& m : e.fakes.prompter.messages) {
        EXPECT_EQ(m.title, "Maintenance");
        EXPECT_EQ(m.icon, platform::Icon::Information);
    }
}

TEST_F(OutputCleanupTest, AllFilesAsksPerFolderInBoxOrderAndTrashesOnlyOnYes)
{
    // Each folder holds files that should go and files that should stay: notes.txt is not a .cfg
    // file, and snap has both a root png and a machine folder.
    for (const char* f : {"cfg/pong.cfg", "cfg/galaga.cfg", "cfg/notes.txt", "nvram/pong/pong.nv",
                          "nvram/galaga/galaga.nv", "snap/root.png", "snap/pong/0000.png"})
        e.touch(f);
    open();
    tick({0, 1, 2, 3}, true);
    // cfg: Yes; inp: nothing there; nvram: Yes; snap root: No, snap folders: Yes.
    e.answer({Answer::Yes, Answer::Ok, Answer::Yes, Answer::No, Answer::Yes});
    e.m().CleanOutputDirectories();

    EXPECT_EQ(e.texts(), QStringList({"Are you sure you want to delete all .cfg files?",
                                      "There are no .inp files to delete.",
                                      "Are you sure you want to delete all the nvram folders?",
                                      "Are you sure you want to delete all .png files in the root?",
                                      "Are you sure you want to delete all the snap folders and files in them?"}));
    for (const platform::Message& m : e.fakes.prompter.messages) {
        if (m.buttons != platform::Buttons::YesNo) continue;
        EXPECT_EQ(m.title, "Confirm Delete");
        EXPECT_EQ(m.icon, platform::Icon::Question);
        EXPECT_EQ(m.defaultButton, 2);
    }
    // The whole nvram and snap folders are in the trash and made again, empty.
    EXPECT_EQ(e.inTrash(), QStringList({"galaga.cfg", "nvram", "pong.cfg", "snap"}));
    EXPECT_TRUE(e.exists("cfg/notes.txt"));
    for (const char* folder : {"nvram", "snap"}) {
        EXPECT_TRUE(QFileInfo(e.path(folder)).isDir()) << folder;
        EXPECT_TRUE(QDir(e.path(folder)).isEmpty()) << folder;
    }
    // Every box is cleared after the run, inp too, even though it had nothing to delete.
    EXPECT_EQ(ticks(), std::vector<bool>({false, false, false, false}));
}

// Answering No deletes nothing, yet the boxes are still cleared.
TEST_F(OutputCleanupTest, AnsweringNoDeletesNothingAndStillClearsTheBox)
{
    e.touch("nvram/pong/pong.nv");
    e.touch("inp/pong.inp");
    open();
    tick({1, 2}, true);
    e.answer({Answer::No, Answer::No});
    e.m().CleanOutputDirectories();
    EXPECT_EQ(e.texts(), QStringList({"Are you sure you want to delete all .inp files?",
                                      "Are you sure you want to delete all the nvram folders?"}));
    EXPECT_TRUE(e.inTrash().isEmpty());
    EXPECT_TRUE(e.exists("nvram/pong/pong.nv"));
    EXPECT_EQ(ticks(), std::vector<bool>({false, false, false, false}));
}

// With Current Game Files, only pong's entries are touched; the snap folder question comes before
// the root png question, the reverse of the All Files order.
TEST_F(OutputCleanupTest, CurrentGameFilesTouchesOnlyThatMachine)
{
    for (const char* f : {"cfg/pong.cfg", "cfg/galaga.cfg", "inp/pong.inp", "nvram/pong/pong.nv",
                          "nvram/galaga/galaga.nv", "snap/pong/0000.png", "snap/pong.png", "snap/galaga.png"})
        e.touch(f);
    open("pong");
    tick({0, 1, 2, 3}, false);
    // No to the inp question keeps pong.inp, so four entries end in the trash.
    e.answer({Answer::Yes, Answer::No, Answer::Yes, Answer::Yes, Answer::Yes});
    e.m().CleanOutputDirectories();
    EXPECT_EQ(e.texts(), QStringList({"Are you sure you want to delete the .cfg file for pong?",
                                      "Are you sure you want to delete the .inp file for pong?",
                                      "Are you sure you want to delete the pong nvram folder and all the files in it?",
                                      "Are you sure you want to delete the pong snap folder and all the files in it?",
                                      "Are you sure you want to delete the pong.png file in the root?"}));
    // The nvram and snap folders of pong, its .cfg and its root snapshot.
    EXPECT_EQ(e.inTrash().size(), 4);
    EXPECT_TRUE(e.inTrash().contains("pong.cfg"));
    EXPECT_TRUE(e.inTrash().contains("pong.png"));
    for (const char* gone : {"cfg/pong.cfg", "nvram/pong", "snap/pong", "snap/pong.png"}) EXPECT_FALSE(e.exists(gone)) << gone;
    // The parent nvram and snap folders stay, and so do galaga's files.
    for (const char* kept : {"inp/pong.inp", "cfg/galaga.cfg", "nvram/galaga/galaga.nv", "snap/galaga.png", "nvram", "snap"})
        EXPECT_TRUE(e.exists(kept)) << kept;
}

TEST_F(OutputCleanupTest, CurrentGameFilesWithNothingThereGivesEachNotice)
{
    // A snapshot folder without any .png counts as no folder.
    e.touch("snap/pong/readme.txt");
    open("pong");
    tick({0, 1, 2, 3}, false);
    // No answers are queued; each message here is a notice, and nvram and snap share the same "no
    // folder" text.
    e.m().CleanOutputDirectories();
    EXPECT_EQ(e.texts(), QStringList({"There is no .cfg file for pong.", "There is no .inp file for pong.",
                                      "There is no folder for pong.", "There is no folder for pong.",
                                      "There are no .png files in the root for pong."}));
    EXPECT_TRUE(e.exists("snap/pong/readme.txt"));
}

// Names that are empty, point to a folder or look like wildcards stop the run before any question.
TEST_F(OutputCleanupTest, AnEmptyOrPathLikeNameTouchesNothingAndSaysWhy)
{
    for (const char* f : {"cfg/x.cfg", "inp/x.inp", "nvram/pong/pong.nv", "snap/a.png", "snap/pong/0000.png"}) e.touch(f);
    for (const QString name : {"", ".", "..", "../cfg", "*", "x?"}) {
        SCOPED_TRACE(name.toStdString());
        e.fakes.prompter.messages.clear();
        // Opening with no row clears the ROM; the name is then set directly, without going through
        // a list row.
        open("");
        e.prog.g.recMachine.ROM = name;  // as a machine record could hold it
        tick({0, 1, 2, 3}, false);
        e.answer({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
        e.m().CleanOutputDirectories();
        // Yes answers left unused are dropped so they cannot answer a question in the next round.
        e.fakes.prompter.answers.clear();
        // One notice and no question, so nothing could go; the ticks stay for another try.
        EXPECT_EQ(e.texts(), QStringList{"Gallivex cannot delete files for this machine name: \"" + name + "\""});
        for (const platform::Message& m : e.fakes.prompter.messages) {
            EXPECT_EQ(m.buttons, platform::Buttons::Ok);
            EXPECT_EQ(m.title, "Maintenance");
        }
        EXPECT_TRUE(e.inTrash().isEmpty());
        EXPECT_EQ(ticks(), std::vector<bool>(4, true));
    }
    // After every name, every file is still there, the x files included, so "*" and "x?" matched
    // nothing.
    for (const char* f : {"cfg/x.cfg", "inp/x.inp", "nvram/pong/pong.nv", "snap/a.png", "snap/pong/0000.png"})
        EXPECT_TRUE(e.exists(f)) << f;
}

// An empty folder setting gives the notice even though cfg/pong.cfg exists on disk.
TEST_F(OutputCleanupTest, AnEmptyFolderOptionNamesNothingToDelete)
{
    e.touch("cfg/pong.cfg");
    e.prog.g.strPath[Folder::Cfg].clear();
    e.prog.g.strPath[Folder::Nvram].clear();
    open();
    tick({0, 2}, true);
    e.m().CleanOutputDirectories();
    EXPECT_EQ(e.texts(), QStringList({"There are no .cfg files to delete.", "There are no folders to delete."}));
    EXPECT_TRUE(e.inTrash().isEmpty());
}

TEST_F(OutputCleanupTest, AFailedTrashIsReportedAndNothingIsDeletedForGood)
{
    e.touch("cfg/pong.cfg");
    e.touch("nvram/pong/pong.nv");
    // A file where the trash folder would be: the desktop cannot trash anything.
    testenv::writeAll(e.home.path() + "/Trash", "not a folder");
    open();
    tick({0, 1, 2}, true);
    // Only the cfg question is answered. The first failure ends the run, so there are just two
    // messages and inp and nvram are never reached.
    e.answer({Answer::Yes});
    e.m().CleanOutputDirectories();

    ASSERT_EQ(e.fakes.prompter.messages.size(), 2u);
    const platform::Message& error = e.fakes.prompter.messages[1];
    EXPECT_TRUE(error.text.startsWith("Error In CleanOutputDirectories: Cannot move " + e.path("cfg/pong.cfg") +
                                      " to the trash"))
        << error.text.toStdString();
    // A trash failure that is not about permission gets no advice.
    EXPECT_FALSE(error.text.contains(kAdvice));
    EXPECT_EQ(error.title, "Maintenance");
    EXPECT_EQ(error.icon, platform::Icon::Information);
    EXPECT_TRUE(e.exists("cfg/pong.cfg"));
    EXPECT_TRUE(e.exists("nvram/pong/pong.nv"));
    // The box that failed and the ones after it keep their ticks.
    EXPECT_EQ(ticks(), std::vector<bool>({true, true, true, false}));
}

// The fake desktop is set to fail with a permission error instead of using the real trash.
TEST_F(OutputCleanupTest, APermissionProblemAddsTheLinuxAdvice)
{
    e.touch("nvram/pong/pong.nv");
    e.fakes.desktop.realTrash = false;
    e.fakes.desktop.trashSucceeds = false;
    e.fakes.desktop.trashError = "Permission denied";
    open();
    tick({2}, true);
    e.answer({Answer::Yes});
    e.m().CleanOutputDirectories();
    ASSERT_EQ(e.fakes.prompter.messages.size(), 2u);
    // With All Files the whole nvram folder is moved, so the path in the message is the folder,
    // followed by the desktop's error and then the advice.
    EXPECT_EQ(e.texts()[1], "Error In CleanOutputDirectories: Cannot move " + e.path("nvram") +
                                " to the trash: Permission denied\r\r" + kAdvice);
    EXPECT_TRUE(e.exists("nvram/pong/pong.nv"));
}

// Each report has its own file in the output folder; arcadeinfo.txt is not one of them and must
// survive.
TEST_F(OutputCleanupTest, ReportsAreAskedForInTableOrderWithTheirNames)
{
    const QStringList files = {"arcadeauditroms.txt", "otherauditroms.txt", "otherauditallsoftware.txt",
                               "otherauditmachinessoftware.txt", "arcadeauditsamples.txt", "rebuilt.txt",
                               "All Arcade Machines.txt", "Available Arcade Machines.txt",
                               "Unavailable Arcade Machines.txt", "Other Machines.txt", "arcadechanges.txt",
                               "otherchanges.txt", "changedroms.txt"};
    for (const QString& f : files) e.touch("output/" + f);
    e.touch("output/arcadeinfo.txt");
    open();
    // SelectAll(1) ticks every report box.
    e.m().SelectAll(1);
    for (int i = 0; i < 13; ++i) e.answer({Answer::Yes});
    e.m().CleanReports();
    EXPECT_EQ(e.texts(), QStringList({
                             "Are you sure you want to delete the Arcade ROMs report?",
                             "Are you sure you want to delete the Other ROMs report?",
                             "Are you sure you want to delete the All Software report?",
                             "Are you sure you want to delete the Other Machine's Software report?",
                             "Are you sure you want to delete the Samples report?",
                             "Are you sure you want to delete the Rebuilt Settings report?",
                             "Are you sure you want to delete the All Arcade Machines report?",
                             "Are you sure you want to delete the Available Arcade Machines report?",
                             "Are you sure you want to delete the Unavailable Arcade Machines report?",
                             "Are you sure you want to delete the Other Machines report?",
                             "Are you sure you want to delete the Favorite Arcade Machine Changes report?",
                             "Are you sure you want to delete the Favorite Other Machine Changes report?",
                             "Are you sure you want to delete the What ROMs Changed report?",
                         }));
    QStringList sorted = files;
    sorted.sort();
    // inTrash is sorted, so the expected names are sorted too before comparing.
    EXPECT_EQ(e.inTrash(), sorted);
    EXPECT_TRUE(e.exists("output/arcadeinfo.txt"));
    for (QCheckBox* box : e.c().reportBoxes()) EXPECT_FALSE(box->isChecked());
}

// chkDeleteROMs alone covers four reports, as the four messages show.
TEST_F(OutputCleanupTest, MissingReportsGetANoticeBetweenTheQuestions)
{
    e.touch("output/arcadeauditroms.txt");
    e.touch("output/otherauditallsoftware.txt");
    open();
    e.c().chkDeleteROMs->setChecked(true);
    // Each missing report's notice takes an Ok between the questions, and No keeps the All
    // Software report.
    e.answer({Answer::Yes, Answer::Ok, Answer::No, Answer::Ok});
    e.m().CleanReports();
    EXPECT_EQ(e.texts(), QStringList({"Are you sure you want to delete the Arcade ROMs report?",
                                      "There is no Other ROMs report to delete.",
                                      "Are you sure you want to delete the All Software report?",
                                      "There is no Other Machine's Software report to delete."}));
    EXPECT_EQ(e.inTrash(), QStringList({"arcadeauditroms.txt"}));
    EXPECT_TRUE(e.exists("output/otherauditallsoftware.txt"));
    // The box is cleared even though one of its reports was kept.
    EXPECT_FALSE(e.c().chkDeleteROMs->isChecked());
}

}  // namespace
}  // namespace maintenancetest
