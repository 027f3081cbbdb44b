// Favourites: adding the selected row's record, the duplicate test by whole key,
// removing every line of a machine, the file that goes with its last line, the
// favourites views; and with the real lists, the view showing the favourites.
#include "core/program.h"
#include "fake_services.h"
#include "launch/favorites.h"
#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "shell/frm_main.h"
#include "shell/uc_menu.h"
#include "stand_ins.h"
#include "test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using core::Program;

namespace {

using machines::arcade_col::ROM;
namespace other_col = machines::other_col;

// The lists as they are, but a refresh is only counted.
class RefreshCountingLists : public machines::MachineLists {
public:
    using MachineLists::MachineLists;
    // Refreshes are only counted, so tests can check how many reloads an add, a removal or a view
    // asks for without a database behind the lists.
    void RefreshListsArcade() override { ++arcadeRefreshes; }
    void RefreshListsOther() override { ++otherRefreshes; }
    int arcadeRefreshes = 0;
    int otherRefreshes = 0;
};

class FavoritesTest : public ::testing::Test {
protected:
    void SetUp() override { Make(true); }

    // With countRefreshes false the real lists stay and `lists` stays null, so only
    // FavoritesTest's own tests may read the counters. The settings, output and temp folders are
    // made under the temporary folder; columns are designed only where the form left a list
    // without any.
    void Make(bool countRefreshes)
    {
        testenv::ensureApp();
        prog = std::make_unique<Program>(services);
        if (countRefreshes) lists = &standin::Install<RefreshCountingLists>(*prog);
        form = std::make_unique<frmMain>(*prog);
        prog->mainWindow = form.get();
        data = tmp.path();
        for (const char* sub : {"/settings", "/output", "/temp"}) QDir().mkpath(data + sub);
        prog->g.strDataPath = data;
        prog->g.strListView = "All Arcade Machines";
        for (ListViewControl* lv : {f().lvAll, f().lvAvailable, f().lvUnavailable})
            if (lv->columnCount() == 0) machines::DesignArcadeColumns(*lv);
        if (f().lvMESSMachine->columnCount() == 0) machines::DesignOtherMachineColumns(*f().lvMESSMachine);
    }
    // mainWindow points at the form, so it is cleared before the form is destroyed and the program
    // never holds a dangling window.
    void TearDown() override
    {
        prog->mainWindow = nullptr;
        form.reset();
    }

    // A row whose every column holds "c<column>", so the record shows the order.
    platform::ListItem addRow(ListViewControl* lv, const QString& rom, int romColumn, int columns)
    {
        // Every column from 1 gets "c<column>" and the ROM column is then overwritten with the
        // name, so the expected record shows which columns it takes and in what order.
        platform::ListItem row = lv->add("k." + rom, "Title of " + rom);
        for (int c = 1; c < columns; ++c) row.setSubItem(c, QStringLiteral("c%1").arg(c));
        row.setSubItem(romColumn, rom);
        lv->setSelectedItem(row);
        return row;
    }
    // Arcade rows have 21 columns and other rows 17; the record does not take every one of them.
    platform::ListItem arcadeRow(ListViewControl* lv, const QString& rom) { return addRow(lv, rom, ROM, 21); }
    platform::ListItem otherRow(const QString& rom) { return addRow(f().lvMESSMachine, rom, other_col::ROM, 17); }

    frmMain& f() { return *form; }
    UCMenu& menu() { return *form->UCMenu1; }
    QString favs(bool arcade) const { return data + (arcade ? "/output/arcadefavs.txt" : "/output/otherfavs.txt"); }
    QByteArray read(bool arcade) const { return testenv::readAll(favs(arcade)); }
    launch::Favorites& fav() { return prog->favorites(); }
    QStringList texts() const { return fakes.prompter.texts(); }

    QTemporaryDir tmp;
    QString data;
    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    std::unique_ptr<Program> prog;
    std::unique_ptr<frmMain> form;
    RefreshCountingLists* lists = nullptr;
};

// The record written for arcadeRow("pong"): key, title, then c1 to c19 with c12 left out, and a
// CRLF line end.
const QByteArray kPongLine = "\"pong\",\"Title of pong\",\"c1\",\"c2\",\"c3\",\"c4\",\"c5\",\"c6\",\"c7\",\"c8\",\"c9\","
                             "\"c10\",\"c11\",\"c13\",\"c14\",\"c15\",\"c16\",\"c17\",\"c18\",\"c19\"\r\n";

// The same machine is selected in lvAll and lvAvailable, so the second round checks the duplicate
// test from both arcade views that allow an add.
TEST_F(FavoritesTest, AddingTwiceFromEitherArcadeListKeepsOneLineAndSaysSo)
{
    arcadeRow(f().lvAll, "pong");
    arcadeRow(f().lvAvailable, "pong");
    fav().AddFavoriteArcade();
    EXPECT_EQ(read(true), kPongLine);
    EXPECT_TRUE(fakes.prompter.messages.empty());
    // An add writes the file but asks for no reload of the lists.
    EXPECT_EQ(lists->arcadeRefreshes, 0);

    for (const char* view : {"All Arcade Machines", "Available Arcade Machines"}) {
        prog->g.strListView = view;
        // Cleared on each view so the count below holds only this add's message.
        fakes.prompter.messages.clear();
        fav().AddFavoriteArcade();
        ASSERT_EQ(fakes.prompter.messages.size(), 1u) << view;
        EXPECT_EQ(fakes.prompter.messages[0].text, "Game already on list.");
        EXPECT_EQ(fakes.prompter.messages[0].title, "Add To Favorites");
        EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Information);
        EXPECT_EQ(read(true), kPongLine);
    }
}

// Neither a longer name that begins with the key nor the same name in capitals counts as a
// duplicate.
TEST_F(FavoritesTest, AKeyIsComparedWholeAndExactly)
{
    // Stored: a longer name that begins with the new one, and the same name in capitals;
    // the last line has no line end.
    testenv::writeAll(favs(true), "\"pacmanf\",\"Pac-Man (speedup)\"\r\n\"PACMAN\",\"x\"");
    arcadeRow(f().lvAll, "pacman");
    fav().AddFavoriteArcade();
    EXPECT_TRUE(fakes.prompter.messages.empty());
    // Split on LF the file gives four parts: pacmanf's line, PACMAN's line now ended by the CRLF
    // the add put before its record, the new record, and the empty part after the last LF.
    const QList<QByteArray> lines = read(true).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "\"PACMAN\",\"x\"\r");
    EXPECT_TRUE(lines[2].startsWith("\"pacman\",\"Title of pacman\",\"c1\","));
    EXPECT_EQ(lines[3], "");
}

// An add from the Unavailable view, or from a view with no selected row, writes no file and shows
// no message.
TEST_F(FavoritesTest, AddingFromTheUnavailableListOrWithoutASelectionDoesNothing)
{
    arcadeRow(f().lvUnavailable, "pong");
    prog->g.strListView = "Unavailable Arcade Machines";
    fav().AddFavoriteArcade();
    prog->g.strListView = "All Arcade Machines";
    fav().AddFavoriteArcade();  // lvAll has no row
    fav().AddFavoriteOther();   // nor has lvMESSMachine
    EXPECT_FALSE(QFileInfo::exists(favs(true)));
    EXPECT_FALSE(QFileInfo::exists(favs(false)));
    EXPECT_TRUE(fakes.prompter.messages.empty());
}

// The other list is read whatever strListView holds, so an empty name still adds; the second add
// is refused.
TEST_F(FavoritesTest, OtherMachineRecordTakesTheSeventeenFieldsInDatabaseOrder)
{
    // Shown in any view: the other list is read whatever the list name.
    prog->g.strListView = "";
    otherRow("a2600");
    fav().AddFavoriteOther();
    fav().AddFavoriteOther();
    // Key, title, then c1 to c4 and c6 to c16: 17 fields, with c5 left out.
    EXPECT_EQ(read(false), "\"a2600\",\"Title of a2600\",\"c1\",\"c2\",\"c3\",\"c4\",\"c6\",\"c7\",\"c8\",\"c9\",\"c10\","
                           "\"c11\",\"c12\",\"c13\",\"c14\",\"c15\",\"c16\"\r\n");
    EXPECT_EQ(texts(), QStringList{"Machine already on list."});
}

TEST_F(FavoritesTest, RemovingTakesEveryLineOfTheMachineAndTheLastOneTakesTheFile)
{
    // Both kinds run the same steps; `emptied` is the message shown when the last line goes.
    struct Case {
        bool arcade;
        QString emptied;
    } cases[] = {
        {true, "Your Favorite Games list is empty.  Gallivex will now return to the full list."},
        {false, "Your Favorite Other Machines list is empty.  Gallivex will now return to the full list."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arcade ? "arcade" : "other");
        fakes.prompter.messages.clear();
        c.arcade ? arcadeRow(f().lvAll, "pong") : otherRow("pong");
        (c.arcade ? prog->g.blnFavoriteArcade : prog->g.blnFavoriteOther) = true;
        shell::MenuItem* item = c.arcade ? menu().MViewMAMEFavorites() : menu().MViewMESSFavorites();
        item->setChecked(true);
        // Pong's two lines end in LF and CRLF, with pongf between them ending in a bare CR; both
        // pong lines go and the line that stays is written back with CRLF.
        testenv::writeAll(favs(c.arcade), "\"pong\",\"a\"\n\"pongf\",\"b\"\r\"pong\",\"c\"\r\n");

        c.arcade ? fav().RemoveFavoriteArcade() : fav().RemoveFavoriteOther();
        EXPECT_EQ(read(c.arcade), "\"pongf\",\"b\"\r\n");
        EXPECT_TRUE(fakes.prompter.messages.empty());
        // While lines remain the view stays on and its menu item stays checked; one reload follows
        // the removal.
        EXPECT_TRUE(item->Checked());
        EXPECT_EQ(c.arcade ? lists->arcadeRefreshes : lists->otherRefreshes, 1);

        c.arcade ? arcadeRow(f().lvAll, "pongf") : otherRow("pongf");
        // Removing the last machine deletes the file, turns the view and its menu item off, shows
        // one message and reloads once more.
        c.arcade ? fav().RemoveFavoriteArcade() : fav().RemoveFavoriteOther();
        EXPECT_FALSE(QFileInfo::exists(favs(c.arcade)));
        EXPECT_FALSE(c.arcade ? prog->g.blnFavoriteArcade : prog->g.blnFavoriteOther);
        EXPECT_FALSE(item->Checked());
        ASSERT_EQ(fakes.prompter.messages.size(), 1u);
        EXPECT_EQ(fakes.prompter.messages[0].text, c.emptied);
        EXPECT_EQ(fakes.prompter.messages[0].title, "Remove Favorite");
        EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Information);
        EXPECT_EQ(c.arcade ? lists->arcadeRefreshes : lists->otherRefreshes, 2);
        // Nothing was left beside it.
        EXPECT_EQ(QDir(data + "/output").entryList(QDir::Files), QStringList());
    }
}

TEST_F(FavoritesTest, TheViewSwitchesWithItsFileAndTellsWhenThereIsNone)
{
    // `none` is the message shown when there is no favourites file, with its trailing spaces as
    // the program writes them; `title` is the message's title.
    struct Case {
        bool arcade;
        QString none;
        QString title;
    } cases[] = {
        {true, "You do not have an Favorite Arcade Machines list.  ", "Favorite Arcade Machines"},
        {false, "You do not have a Favorite Other Machines list.  ", "Favorite Other Machines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        shell::MenuItem* item = c.arcade ? menu().MViewMAMEFavorites() : menu().MViewMESSFavorites();
        bool& flag = c.arcade ? prog->g.blnFavoriteArcade : prog->g.blnFavoriteOther;
        int& refreshes = c.arcade ? lists->arcadeRefreshes : lists->otherRefreshes;
        // One view call for either kind, so the steps below serve both.
        auto view = [&] { c.arcade ? fav().ViewFavoritesArcade() : fav().ViewFavoritesOther(); };

        // No file: on and off alike bring the message; nothing reloads.
        for (bool checked : {false, true}) {
            fakes.prompter.messages.clear();
            item->setChecked(checked);
            flag = checked;
            view();
            ASSERT_EQ(fakes.prompter.messages.size(), 1u);
            EXPECT_EQ(fakes.prompter.messages[0].text, c.none);
            EXPECT_EQ(fakes.prompter.messages[0].title, c.title);
            EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Information);
            EXPECT_FALSE(flag);
            EXPECT_FALSE(item->Checked());
            EXPECT_EQ(refreshes, 0);
        }

        // With a file the view toggles: the first call turns it on, the second off, each reloading
        // once and showing no message.
        testenv::writeAll(favs(c.arcade), "\"pong\",\"Pong\"\r\n");
        fakes.prompter.messages.clear();
        view();
        EXPECT_TRUE(flag);
        EXPECT_TRUE(item->Checked());
        EXPECT_EQ(refreshes, 1);
        view();
        EXPECT_FALSE(flag);
        EXPECT_FALSE(item->Checked());
        EXPECT_EQ(refreshes, 2);
        EXPECT_TRUE(fakes.prompter.messages.empty());
    }
}

// The real lists: the favourites view shows the favourites' rows, a removal
// reloads it without the machine.
class FavoritesWithListsTest : public FavoritesTest {
protected:
    // Make(false) keeps the real lists, so `lists` is null and this fixture's tests must not read
    // the refresh counters.
    void SetUp() override { Make(false); }
};

TEST_F(FavoritesWithListsTest, TheFavouritesViewShowsWhatWasAddedAndLosesWhatWasRemoved)
{
    // Four database records of 20 fields each: key, "Machine <key>", 1980, "Raster" in field 9 and
    // "x" elsewhere, each with a CRLF line end.
    QByteArray database;
    for (const char* rom : {"alpha", "bravo", "charlie", "delta"}) {
        QList<QByteArray> fields{rom, QByteArray("Machine ") + rom, "1980"};
        while (fields.size() < 20) fields << "x";
        fields[9] = "Raster";
        database += '"' + fields.join("\",\"") + "\"\r\n";
    }
    testenv::writeAll(data + "/output/arcadeinfo.txt", database);
    prog->g.blnSkipSearch = true;
    prog->lists().LoadListsArcade();
    ASSERT_FALSE(prog->g.blnFatalError);
    // All four records load into lvAll before any favourite is added.
    ASSERT_EQ(f().lvAll->count(), 4);

    for (const char* rom : {"alpha", "charlie", "delta"}) {
        f().lvAll->setSelectedItem(f().lvAll->item(QStringLiteral("k.") + rom));
        fav().AddFavoriteArcade();
    }
    // After three adds the view shows exactly those three; bravo was never added.
    fav().ViewFavoritesArcade();
    EXPECT_TRUE(prog->g.blnFavoriteArcade);
    ASSERT_EQ(f().lvAll->count(), 3);
    EXPECT_TRUE(f().lvAll->item("k.bravo").isNull());

    f().lvAll->setSelectedItem(f().lvAll->item("k.charlie"));
    // With the view on, a removal reloads the list without charlie and leaves two lines in the
    // file.
    fav().RemoveFavoriteArcade();
    EXPECT_EQ(f().lvAll->count(), 2);
    EXPECT_TRUE(f().lvAll->item("k.charlie").isNull());
    EXPECT_EQ(read(true).count('\n'), 2);
    // The rows read back from the favourites file are the database's records.
    EXPECT_EQ(f().lvAll->item("k.delta").text(), "Machine delta");
    // Field 9 of the database record reaches the Images column, so the favourites file holds the
    // record itself, not only the key.
    EXPECT_EQ(f().lvAll->item("k.delta").subItem(machines::arcade_col::Images), "Raster");
    EXPECT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join(" | ").toStdString();
}

}  // namespace
