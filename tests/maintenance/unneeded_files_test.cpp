// The unneeded-file search over copies of tests/fixtures/maintenance/roms
// (arcade: alpha.zip, beta.zip, alpha.7z, neogeo.zip, puckman.zip, readme.txt;
// other: ALPHA.ZIP, a2600.zip) and the removal to "unneeded files".
#include "maintenance_env.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace maintenancetest {
namespace {

// Fixture that searches copies of the fixture sets, so files can be moved without changing the
// fixtures.
class UnneededFilesTest : public ::testing::Test {
protected:
    MaintenanceEnv e;
    QString arcade, other;

    // An ASSERT failure here ends SetUp, and the test body is not run.
    void SetUp() override
    {
        arcade = e.path("sets/arcade");
        other = e.path("sets/other");
        for (const QString& folder : {arcade, other}) {
            QDir().mkpath(folder);
            const QString from = testenv::fixture("maintenance/roms/" + QFileInfo(folder).fileName());
            for (const QString& name : QDir(from).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(from + "/" + name, folder + "/" + name));
        }
        e.prog.g.arrArcadeROMPaths = {arcade};
        e.prog.g.arrMESSROMPaths = {other};
        // alpha itself; pacman, a clone whose parent is puckman; mslug on the neogeo BIOS; a2600 of the other list.
        e.addArcade(*e.frm->lvAll, "alpha", "Alpha");
        e.addArcade(*e.frm->lvAll, "pacman", "Pac-Man", "puckman");
        e.addArcade(*e.frm->lvAll, "mslug", "Metal Slug", "neogeo");
        e.addOther("a2600");
        e.prog.g.strListView = "All Arcade Machines";
        // The page is opened last, once the lists and paths it reads are in place.
        e.m().OpenPage();
    }

    // Each list row reads "folder|file"; a duplicate has " {Duplicate}" added.
    QString entry(const QString& folder, const QString& file) const { return folder + "|" + file; }
    QStringList entries() const
    {
        QStringList out;
        // The const_cast is there because c() is not const.
        QListWidget* list = const_cast<MaintenanceEnv&>(e).c().lstOrphan;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // Index 0 is 7z and index 1 is zip, as the tests show; the click also enables Search before it
    // runs.
    void search(int kind)
    {
        e.c().optCompression[kind]->click();
        e.m().UnneededFileSearch();
    }
    // Selects every matching row and leaves other selections as they are.
    void selectEntry(const QString& text)
    {
        QListWidget* list = e.c().lstOrphan;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text) list->item(i)->setSelected(true);
    }
    // Removed files go under mame/unneeded files, in an arcade or other subfolder according to the
    // list they came from.
    QString unneeded(const QString& relative) const { return e.path("mame/unneeded files/" + relative); }
};

TEST_F(UnneededFilesTest, ZipSearchListsStrayFilesDuplicatesAndArchivesNoMachineNeeds)
{
    search(1);
    // Scanned first: the other kind and a stray file, then the second alpha as a
    // duplicate (ALPHA.ZIP counts as alpha's zip); compared last: beta. The
    // parent and the BIOS are needed through the machines' "ROM Of (BIOS)".
    EXPECT_EQ(entries(), QStringList({entry(arcade, "alpha.7z"), entry(arcade, "readme.txt"),
                                      entry(other, "ALPHA.ZIP") + " {Duplicate}", entry(arcade, "beta.zip")}));
    EXPECT_EQ(e.c().lblFolder->text(), "Search complete.");
    EXPECT_TRUE(e.c().lstOrphan->isVisibleTo(e.frm));
    EXPECT_TRUE(e.c().chkAllOrphans->isEnabled());
    EXPECT_TRUE(e.frm->cmdRemove->isEnabled());
    EXPECT_TRUE(e.frm->lblBLinks[26]->isEnabled());
    EXPECT_TRUE(e.frm->cmdROMs->isEnabled());
    EXPECT_TRUE(e.frm->cmdGameList2->isEnabled());
    // After the search the progress bar is disabled and back at 0.
    EXPECT_FALSE(e.c().progressBar->isEnabled());
    EXPECT_EQ(e.c().progressBar->value(), 0);
    EXPECT_TRUE(e.texts().isEmpty());
}

// Dropping a row drops the names that row makes needed. With only alpha kept, puckman.zip and
// neogeo.zip lose the clone and the BIOS machine and are listed; without alpha, alpha.zip is
// listed.
TEST_F(UnneededFilesTest, NeededNamesComeFromTheListsAsLoaded)
{
    struct Case {
        QStringList rows;      // arcade rows kept (the others hidden by a filter)
        QStringList archives;  // arcade archives listed by the comparison
    } cases[] = {
        {{"alpha", "pacman", "mslug"}, {"beta.zip"}},
        {{"pacman", "mslug"}, {"alpha.zip", "beta.zip"}},
        {{"alpha"}, {"beta.zip", "neogeo.zip", "puckman.zip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.join(",").toStdString());
        for (const char* rom : {"alpha", "pacman", "mslug"})
            if (!c.rows.contains(rom)) e.frm->lvAll->remove(e.frm->lvAll->item(QStringLiteral("k.") + rom));
        search(1);
        QStringList compared;
        // Only arcade-folder .zip rows are kept; strays and the other folder's duplicate are
        // filtered out.
        for (const QString& text : entries())
            if (text.startsWith(arcade + "|") && text.endsWith(".zip")) compared << text.mid(arcade.size() + 1);
        EXPECT_EQ(compared, c.archives);
        // The three rows are restored for the next case.
        e.frm->lvAll->clear();
        e.addArcade(*e.frm->lvAll, "alpha", "Alpha");
        e.addArcade(*e.frm->lvAll, "pacman", "Pac-Man", "puckman");
        e.addArcade(*e.frm->lvAll, "mslug", "Metal Slug", "neogeo");
    }
}

TEST_F(UnneededFilesTest, ASearchThatComparesNothingKeepsTheListHidden)
{
    // 7z: only alpha.7z is an archive of the kind, and alpha needs it.
    search(0);
    EXPECT_EQ(e.c().lblFolder->text(), "Search complete.  No orphan files found.");
    EXPECT_TRUE(e.c().lstOrphan->isHidden());
    EXPECT_FALSE(e.frm->cmdRemove->isEnabled());
    // No archive of the kind at all.
    e.prog.g.arrArcadeROMPaths = {other};
    e.prog.g.arrMESSROMPaths.clear();
    search(0);
    EXPECT_EQ(e.c().lblFolder->text(), "No files found in your ROMs folder(s).");
    EXPECT_TRUE(e.c().lstOrphan->isHidden());
    EXPECT_FALSE(e.c().chkAllOrphans->isEnabled());
}

TEST_F(UnneededFilesTest, RemovalMovesTheFilesAndAFileAlreadyThereKeepsItsEntry)
{
    search(1);
    // A file is already in place where beta.zip would go.
    testenv::writeAll(unneeded("arcade/beta.zip"), "moved earlier");
    selectEntry(entry(other, "ALPHA.ZIP") + " {Duplicate}");
    selectEntry(entry(arcade, "beta.zip"));
    e.answer({Answer::Yes});
    e.m().UnneededFileRemove();

    ASSERT_EQ(e.fakes.prompter.messages.size(), 2u);
    const platform::Message& q = e.fakes.prompter.messages[0];
    EXPECT_EQ(q.text, "Are you sure you want to remove the selected file(s) from your ROM(s) folders?  They will be "
                      "moved to an \"unneeded files\" folder in your MAME directory.");
    EXPECT_EQ(q.title, "Confirm Removal");
    EXPECT_EQ(q.icon, platform::Icon::Question);
    EXPECT_EQ(q.defaultButton, 2);
    // The second message is the notice for beta; ALPHA.ZIP was moved without one.
    EXPECT_EQ(e.texts()[1], "Cannot move file.  File already exists in destination folder.");
    EXPECT_EQ(e.fakes.prompter.messages[1].title, "Unneeded ROMs & Files");
    // The duplicate from the other folder went to "other", with its name as on disk.
    EXPECT_TRUE(QFileInfo::exists(unneeded("other/ALPHA.ZIP")));
    EXPECT_FALSE(QFileInfo::exists(other + "/ALPHA.ZIP"));
    EXPECT_TRUE(QFileInfo::exists(arcade + "/alpha.zip"));
    // beta stays where it was, listed and selected.
    EXPECT_TRUE(QFileInfo::exists(arcade + "/beta.zip"));
    // The earlier file is not overwritten.
    EXPECT_EQ(testenv::readAll(unneeded("arcade/beta.zip")), "moved earlier");
    // The moved row is gone, and beta's row stays in the list, now at index 2.
    EXPECT_EQ(entries(), QStringList({entry(arcade, "alpha.7z"), entry(arcade, "readme.txt"), entry(arcade, "beta.zip")}));
    EXPECT_TRUE(e.c().lstOrphan->item(2)->isSelected());
    EXPECT_FALSE(e.c().lstOrphan->item(0)->isSelected());
}

TEST_F(UnneededFilesTest, RemovingEveryEntryResetsTheSection)
{
    search(1);
    e.c().chkAllOrphans->setChecked(true);
    // The All box selects all four rows.
    EXPECT_EQ(e.c().lstOrphan->selectedItems().size(), 4);
    e.answer({Answer::Yes});
    e.m().UnneededFileRemove();
    // One message: the question, with no notice for any file.
    EXPECT_EQ(e.texts().size(), 1);
    for (const char* moved : {"arcade/alpha.7z", "arcade/readme.txt", "arcade/beta.zip", "other/ALPHA.ZIP"})
        EXPECT_TRUE(QFileInfo::exists(unneeded(moved))) << moved;
    // Only the archives that machines need are left in the arcade folder.
    EXPECT_EQ(QDir(arcade).entryList(QDir::Files), QStringList({"alpha.zip", "neogeo.zip", "puckman.zip"}));
    EXPECT_EQ(e.c().lstOrphan->count(), 0);
    EXPECT_TRUE(e.c().lstOrphan->isHidden());
    EXPECT_FALSE(e.c().chkAllOrphans->isChecked());
    EXPECT_FALSE(e.c().chkAllOrphans->isEnabled());
    EXPECT_FALSE(e.frm->cmdRemove->isEnabled());
    EXPECT_FALSE(e.frm->lblBLinks[26]->isEnabled());
    EXPECT_TRUE(e.frm->cmdROMs->isEnabled());
    EXPECT_EQ(e.c().lblFolder->text(), "Search complete.");  // the status stays
}

TEST_F(UnneededFilesTest, RemoveAsksForASelectionAndNoDeselects)
{
    search(1);
    e.m().UnneededFileRemove();
    EXPECT_EQ(e.texts(), QStringList({"You must select at least 1 file to remove."}));
    EXPECT_EQ(e.fakes.prompter.messages[0].title, "Unneeded ROMs & Files");
    EXPECT_EQ(e.fakes.prompter.messages[0].icon, platform::Icon::Information);
    e.c().chkAllOrphans->setChecked(true);
    // No answer is queued, so the prompter's default No is used; the selection is cleared and no
    // destination folder is made.
    e.m().UnneededFileRemove();  // No is the default answer
    EXPECT_TRUE(e.c().lstOrphan->selectedItems().isEmpty());
    EXPECT_EQ(e.c().lstOrphan->count(), 4);
    EXPECT_FALSE(QFileInfo::exists(e.path("mame/unneeded files")));
    // The All box deselects as it selects.
    e.c().chkAllOrphans->setChecked(false);
    e.c().chkAllOrphans->setChecked(true);
    EXPECT_EQ(e.c().lstOrphan->selectedItems().size(), 4);
    e.c().chkAllOrphans->setChecked(false);
    EXPECT_TRUE(e.c().lstOrphan->selectedItems().isEmpty());
}

TEST_F(UnneededFilesTest, ADestinationThatCannotBeMadeEndsTheRemoval)
{
    search(1);
    // A file where the destination folder should be means the arcade subfolder cannot be created.
    testenv::writeAll(e.path("mame/unneeded files"), "a file in the way");
    selectEntry(entry(arcade, "beta.zip"));
    e.answer({Answer::Yes});
    e.m().UnneededFileRemove();
    ASSERT_EQ(e.texts().size(), 2);
    EXPECT_TRUE(e.texts()[1].startsWith("Error in UnneededFileRemove: Cannot create the folder " +
                                        e.path("mame/unneeded files/arcade")))
        << e.texts()[1].toStdString();
    EXPECT_TRUE(e.texts()[1].endsWith("\rLine Number: 200"));
    EXPECT_TRUE(QFileInfo::exists(arcade + "/beta.zip"));
    // The file stays in place and all four rows stay listed.
    EXPECT_EQ(e.c().lstOrphan->count(), 4);
}

TEST_F(UnneededFilesTest, AnUnreadableFolderEndsTheSearchWithWhatItHas)
{
    // The second arcade path does not exist, so the search stops partway through.
    e.prog.g.arrArcadeROMPaths = {arcade, e.path("sets/gone")};
    search(1);
    ASSERT_EQ(e.texts().size(), 1);
    EXPECT_EQ(e.texts()[0], "Error in UnneededFileSearch: Path not found: " + e.path("sets/gone") + "\rLine Number: 0");
    EXPECT_EQ(e.fakes.prompter.messages[0].title, "Unneeded ROMs & Files");
    // The scan had listed the arcade folder's strays; the buttons are back.
    EXPECT_EQ(entries(), QStringList({entry(arcade, "alpha.7z"), entry(arcade, "readme.txt")}));
    EXPECT_TRUE(e.c().lstOrphan->isHidden());
    EXPECT_TRUE(e.frm->cmdROMs->isEnabled());
    EXPECT_TRUE(e.frm->lblBLinks[16]->isEnabled());
    EXPECT_TRUE(e.frm->cmdGameList2->isEnabled());
    EXPECT_TRUE(e.frm->lblBLinks[10]->isEnabled());
}

// The search sets the scroll bar to its maximum, capped at 306: a maximum of 0 gives 0, 120 gives
// 120 and 900 gives 306.
TEST_F(UnneededFilesTest, TheSearchScrollsTheSectionIntoViewAtMost306Pixels)
{
    QScrollBar* bar = e.frm->VScroll[1];
    for (auto [maximum, expected] : {std::pair{0, 0}, {120, 120}, {306, 306}, {900, 306}}) {
        bar->setRange(0, maximum);
        bar->setValue(0);
        search(1);
        EXPECT_EQ(bar->value(), expected) << maximum;
    }
}

}  // namespace
}  // namespace maintenancetest
