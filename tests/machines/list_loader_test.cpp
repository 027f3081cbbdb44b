/*
 * Loads the arcade and other machine databases with ListLoader into ListViews and checks the
 * results: hide filters, availability found by archive files, item columns, players, favourites,
 * damaged databases rebuilt from a stored listing, damaged favourites set aside, and read failures
 * treated as fatal. Each test gets a fresh temporary data folder with output, support and roms
 * subfolders and copies of the fixture databases, and the Program's globals point at it. Load
 * clears the three arcade lists and fills them again, so a test can change globals and load more
 * than once. Messages to the user are captured by the fake prompter, and progress calls by
 * RecordingProgress.
 */
#include "core/program.h"
#include "fake_services.h"
#include "machines/list_columns.h"
#include "machines/list_loader.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <set>

using core::Globals;
using core::Program;

namespace {

using machines::arcade_col::Players;
using machines::arcade_col::ROM;
using Names = std::set<QString>;

// The fourteen short names in the fixture arcade database. Other tests assert a count of 14 for
// the full list.
const Names kAllArcade = {"pacman", "pacmanc", "kof98a", "mslug",   "mslugb",   "kof98",   "vsmario",
                          "vstennis", "prelim", "imperf", "chdgame", "year199q", "bootcap", "noroms"};

// Takes all by value, so the caller's set is untouched. Names that are not in all are ignored.
Names Without(Names all, const Names& gone)
{
    for (const QString& n : gone) all.erase(n);
    return all;
}

// Duplicate names collapse in the set, so the tests pair these comparisons with count checks where
// counts matter.
Names RomsOf(const platform::ListView& lv, int romColumn)
{
    Names out;
    for (int i = 0; i < lv.count(); ++i) out.insert(lv.item(i).subItem(romColumn));
    return out;
}

// Records the calls instead of showing them. counts keeps every LoadCount value in order, for
// example {1, 14} for the fixture and {0} for an empty database.
struct RecordingProgress : machines::LoadProgress {
    std::vector<int> counts;
    int headings = 0;
    int unticked = 0;
    void LoadHeading(bool) override { ++headings; }
    void LoadCount(bool, int n) override { counts.push_back(n); }
    void FavoritesUnticked(bool) override { ++unticked; }
};

// Widgets need the application before they are built.
struct AppFirst {
    AppFirst() { testenv::ensureApp(); }
};

class ListLoaderTest : public ::testing::Test {
protected:
    AppFirst app;
    void SetUp() override
    {
        testenv::ensureApp();
        data = tmp.path();
        QDir().mkpath(data + "/output");
        QDir().mkpath(data + "/support");
        QDir().mkpath(data + "/roms");
        for (const char* f : {"arcadeinfo.txt", "otherinfo.txt"})
            QFile::copy(testenv::fixture(QString("lists/") + f), data + "/output/" + f);
        prog.g.strDataPath = data;
        prog.g.arrArcadeROMPaths = {data + "/roms"};
        for (auto* lv : {&all, &avail, &unavail}) machines::DesignArcadeColumns(*lv);
        other.setObjectName("lvMESSMachine");
    }

    // Only the file's existence matters to the availability checks, so it is written empty.
    void Touch(const QString& path) { testenv::writeAll(path, QByteArray()); }

    // The lists are cleared first because tests load into the same widgets several times.
    void Load(machines::LoadProgress* progress = nullptr)
    {
        for (auto* lv : {&all, &avail, &unavail}) lv->clear();
        loader.LoadListsArcade({&all, &avail, &unavail}, progress);
    }

    QTemporaryDir tmp;
    QString data;
    fakes::FakeServices fakes;
    // Declared after fakes, and prog and loader after this, because each is built from the one
    // before it in declaration order.
    platform::Services services = fakes.services();
    Program prog{services};
    machines::ListLoader loader{prog};
    platform::ListView all, avail, unavail, other;
};

// Each hide option, and the BIOS and category filters, hide exactly their machines.
TEST_F(ListLoaderTest, FiltersHideTheirMachines)
{
    struct Case {
        const char* name;
        std::function<void(Globals&)> set;
        Names hidden;
    };
    const Case cases[] = {
        {"none", [](Globals&) {}, {}},
        {"arcade clones", [](Globals& g) { g.blnHideArcadeClones = true; }, {"pacmanc", "kof98a", "mslugb"}},
        {"other clones leave arcade alone", [](Globals& g) { g.blnHideOtherClones = true; }, {}},
        {"preliminary", [](Globals& g) { g.blnHidePreliminary = true; }, {"prelim"}},
        {"Vs in any case", [](Globals& g) { g.blnHideVs = true; }, {"vsmario", "vstennis"}},
        {"year 1990",
         [](Globals& g) {
             g.blnHideYear = true;
             g.strHideYear = "1990";
         },
         {"year199q", "imperf", "chdgame", "mslug", "mslugb", "kof98", "kof98a"}},
        {"year without a limit hides all",
         [](Globals& g) {
             g.blnHideYear = true;
             g.strHideYear = "";
         },
         kAllArcade},
        {"bootleg in lower case only", [](Globals& g) { g.blnHideBootleg = true; }, {"pacmanc", "mslugb"}},
        {"CHD", [](Globals& g) { g.blnHideCHD = true; }, {"chdgame"}},
        {"imperfect", [](Globals& g) { g.blnHideImperfect = true; }, {"imperf"}},
        // A clone goes with a BIOS-hidden parent that came before it, not with one that comes after.
        {"BIOS", [](Globals& g) { g.arrBIOSFilter = {{"Neo-Geo MV-6 Machines: Neogeo", true}}; },
         {"mslug", "mslugb", "kof98"}},
        {"category, ignoring case; the not-found marker is never filtered",
         [](Globals& g) { g.arrCategoryFilter = {{"maze", true}, {"Catver.ini Not Found", true}}; },
         {"pacman", "pacmanc"}},
    };
    // Each case starts from default Globals and carries over only the two paths, so an option set
    // by an earlier case cannot hide machines in a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Globals fresh;
        fresh.strDataPath = prog.g.strDataPath;
        fresh.arrArcadeROMPaths = prog.g.arrArcadeROMPaths;
        prog.g = fresh;
        c.set(prog.g);
        Load();
        EXPECT_FALSE(prog.g.blnFatalError);
        EXPECT_EQ(RomsOf(all, ROM), Without(kAllArcade, c.hidden));
        // Each machine shown in All is counted once across Available and Unavailable.
        EXPECT_EQ(avail.count() + unavail.count(), all.count());
    }
}

// Archives are found as .zip or .7z; merged sets look for the parent's archive;
// a machine that needs no file is always available; the skip marker searches nothing.
TEST_F(ListLoaderTest, AvailabilityByArchive)
{
    // Four archives, including one .7z. noroms becomes available without any file, giving the five
    // names expected below.
    for (const char* f : {"pacman.zip", "mslug.7z", "chdgame.zip", "kof98a.zip"}) Touch(data + "/roms/" + f);

    Load();
    EXPECT_EQ(RomsOf(avail, ROM), (Names{"pacman", "mslug", "chdgame", "kof98a", "noroms"}));
    EXPECT_EQ(RomsOf(unavail, ROM), Without(kAllArcade, RomsOf(avail, ROM)));

    // With merged sets, the clones pacmanc and mslugb become available through their parents'
    // archives, and kof98a drops out even though kof98a.zip exists.
    prog.g.blnMergedROMSets = true;
    Load();
    EXPECT_EQ(RomsOf(avail, ROM), (Names{"pacman", "pacmanc", "mslug", "mslugb", "chdgame", "noroms"}));

    prog.g.blnMergedROMSets = false;
    // With the skip marker and a ROM folder that does not exist, all 14 machines are available and
    // none are unavailable.
    prog.g.blnSkipSearch = true;
    prog.g.arrArcadeROMPaths = {data + "/nowhere"};
    Load();
    EXPECT_EQ(avail.count(), 14);
    EXPECT_EQ(unavail.count(), 0);
}

TEST_F(ListLoaderTest, ItemsCarryKeyTextColumnsAndFirstSelection)
{
    RecordingProgress progress;
    Load(&progress);
    ASSERT_EQ(all.count(), 14);
    const platform::ListItem mslug = all.item("k.mslug");
    ASSERT_FALSE(mslug.isNull());
    EXPECT_EQ(mslug.text(), "Metal Slug");
    EXPECT_EQ(mslug.subItem(machines::arcade_col::Year), "1996");
    EXPECT_EQ(mslug.subItem(machines::arcade_col::SetType), "Parent");
    EXPECT_EQ(mslug.subItem(machines::arcade_col::ROMOf), "neogeo");
    EXPECT_EQ(mslug.subItem(machines::arcade_col::Category), "Platform");
    // Empty without nplayers.ini. The next test shows "Unknown" once the ini is loaded but has no
    // entry.
    EXPECT_EQ(mslug.subItem(Players), "");  // no nplayers.ini
    EXPECT_EQ(all.selectedItem().key(), "k.pacman");
    EXPECT_EQ(unavail.selectedItem(), unavail.item(0));
    // For this 14-machine database, LoadCount gets 1 and then 14.
    EXPECT_EQ(progress.counts, (std::vector<int>{1, 14}));
    // Loading leaves no current machine, either in the globals or in the loader.
    EXPECT_TRUE(prog.g.recMachine.ROM.isEmpty());
    EXPECT_TRUE(loader.itmMachine.isNull());
}

TEST_F(ListLoaderTest, PlayersFromNPlayersIni)
{
    QFile::copy(testenv::fixture("lists/nplayers.ini"), data + "/support/nplayers.ini");
    prog.g.blnNPlayersFound = true;
    Load();
    EXPECT_EQ(all.item("k.pacman").subItem(Players), "2P alt");
    EXPECT_EQ(all.item("k.mslug").subItem(Players), "2P sim");  // keys ignore case
    EXPECT_EQ(all.item("k.noroms").subItem(Players), "Unknown");
}

// With favourites on but no arcadefavs.txt, the whole list loads, the option is switched off,
// FavoritesUnticked fires once, and no message is shown.
TEST_F(ListLoaderTest, FavoritesFileOrFallBackToDatabase)
{
    RecordingProgress progress;
    prog.g.blnFavoriteArcade = true;
    Load(&progress);
    EXPECT_EQ(all.count(), 14);
    EXPECT_FALSE(prog.g.blnFavoriteArcade);
    EXPECT_EQ(progress.unticked, 1);
    EXPECT_TRUE(fakes.prompter.messages.empty());

    const QByteArray db = testenv::readAll(data + "/output/arcadeinfo.txt");
    // Copies only the database's first line, up to and including its CRLF, so the favourites hold
    // just pacman and the option stays on.
    testenv::writeAll(data + "/output/arcadefavs.txt", db.left(db.indexOf("\r\n") + 2));
    prog.g.blnFavoriteArcade = true;
    Load();
    EXPECT_EQ(RomsOf(all, ROM), (Names{"pacman"}));
    EXPECT_TRUE(prog.g.blnFavoriteArcade);
}

TEST_F(ListLoaderTest, EmptyDatabase)
{
    testenv::writeAll(data + "/output/arcadeinfo.txt", "");
    RecordingProgress progress;
    Load(&progress);
    EXPECT_EQ(all.count(), 0);
    EXPECT_TRUE(all.selectedItem().isNull());
    EXPECT_EQ(progress.counts, (std::vector<int>{0}));
    EXPECT_FALSE(prog.g.blnFatalError);
}

// A damaged database (cut short, or garbage) is named to the user, rebuilt
// from the stored listing and loaded again; no garbage reaches the message.
TEST_F(ListLoaderTest, DamagedDatabaseIsNamedRebuiltAndLoaded)
{
    const QByteArray fixture = testenv::readAll(testenv::fixture("lists/arcadeinfo.txt"));
    // 4096 bytes filled by a fixed formula, so every run sees the same content.
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 37 + 11) % 256);
    const struct Case {
        const char* name;
        QByteArray arcade;
        const char* damage;  // what the message says after the file's name; null: not checked
    } cases[] = {
        {"cut in the last record", fixture + "\"broken\",\"Broken\",\"1990\"",
         " is damaged: its line 15 (holds 3 fields where 20 belong)."},
        {"garbage", garbage, nullptr},
        {"a machine twice", fixture + fixture.left(fixture.indexOf("\r\n") + 2),
         " is damaged: its line 15 (repeats a machine listed before it)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.prompter.messages.clear();
        prog.g.blnFatalError = false;
        testenv::writeAll(data + "/output/arcadeinfo.txt", c.arcade);
        // The stored listing and the support files are what the rebuild reads. The expected result
        // is the golden arcadeinfo.txt.
        testenv::writeAll(data + "/output/listinfo.xml", testenv::readAll(testenv::fixture("machines/listinfo.xml")));
        QFile::copy(testenv::fixture("machines/other.txt"), data + "/support/other.txt");
        QFile::copy(testenv::fixture("machines/catver.ini"), data + "/support/catver.ini");
        prog.g.blnCatverFound = true;
        Load();
        EXPECT_FALSE(prog.g.blnFatalError);
        ASSERT_EQ(fakes.prompter.messages.size(), 1u) << fakes.prompter.texts().join("\n").toStdString();
        const QString text = fakes.prompter.messages[0].text;
        const QString named = "The machine database " + data + "/output/arcadeinfo.txt";
        // For the garbage case only the line-1 prefix is checked, because the reason given after
        // it is not fixed.
        EXPECT_TRUE(text.startsWith(named + (c.damage ? c.damage : " is damaged: its line 1 ("))) << text.toStdString();
        EXPECT_TRUE(text.endsWith("\r\rGallivex will now rebuild the machine databases from the stored MAME listing."));
        EXPECT_FALSE(text.contains("ROM:"));
        // The rebuilt database is the one the listing gives, and it is what the lists show.
        EXPECT_EQ(testenv::readAll(data + "/output/arcadeinfo.txt"),
                  testenv::readAll(testenv::fixture("machines/golden/arcadeinfo.txt")));
        // The rebuilt database holds 5 machines, and every one of them is either available or
        // unavailable.
        EXPECT_EQ(all.count(), 5);
        EXPECT_EQ(avail.count() + unavail.count(), 5);
        EXPECT_FALSE(all.selectedItem().isNull());
    }
}

// Without listinfo.xml the rebuild fails: the error is fatal, the damage message comes first, and
// the database is renamed to arcadeinfo.txt.bad.
TEST_F(ListLoaderTest, DamagedDatabaseWithoutAStoredListingIsSetAsideForTheNextStart)
{
    const QByteArray cut = "\"pacman\",\"Pac-Man\"";
    testenv::writeAll(data + "/output/arcadeinfo.txt", cut);
    Load();
    EXPECT_TRUE(prog.g.blnFatalError);
    ASSERT_GE(fakes.prompter.messages.size(), 2u);  // the damage, then why the rebuild failed
    EXPECT_TRUE(fakes.prompter.messages[0].text.startsWith("The machine database "));
    EXPECT_FALSE(QFileInfo::exists(data + "/output/arcadeinfo.txt"));  // so the next start rebuilds it
    EXPECT_EQ(testenv::readAll(data + "/output/arcadeinfo.txt.bad"), cut);
}

// A damaged favourites file is the user's own: it is set aside, never deleted,
// and the whole list is shown.
TEST_F(ListLoaderTest, DamagedFavouritesAreSetAsideAndTheWholeListShown)
{
    const QString favs = data + "/output/arcadefavs.txt";
    RecordingProgress progress;
    // Two rounds: the first sets the file aside as .bad, and the second, finding that name taken,
    // uses .1.bad. progress is shared, so unticked counts up to round + 1.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        fakes.prompter.messages.clear();
        const QByteArray damaged = "\"pacman\",\"Pac-Man\",\"1980\"\r\n\x01\x02\xff garbage";
        testenv::writeAll(favs, damaged);
        prog.g.blnFavoriteArcade = true;
        Load(&progress);
        EXPECT_FALSE(prog.g.blnFatalError);
        EXPECT_EQ(all.count(), 14);  // the whole database
        EXPECT_FALSE(prog.g.blnFavoriteArcade);
        EXPECT_EQ(progress.unticked, round + 1);
        const QString aside = favs + (round == 0 ? ".bad" : ".1.bad");
        EXPECT_FALSE(QFileInfo::exists(favs));
        EXPECT_EQ(testenv::readAll(aside), damaged);
        ASSERT_EQ(fakes.prompter.messages.size(), 1u);
        EXPECT_EQ(fakes.prompter.messages[0].text,
                  "The favourites file " + favs +
                      " is damaged: its line 1 (holds 3 fields where 20 belong).\r\rIt has been set aside as " +
                      aside + "; the whole list is shown instead.");
    }
    // With every name for a damaged copy taken, the file stays where it is.
    for (int n = 2; n <= 99; ++n) testenv::writeAll(QStringLiteral("%1.%2.bad").arg(favs).arg(n), "older");
    fakes.prompter.messages.clear();
    const QByteArray damaged = "\x01\x02 garbage";
    testenv::writeAll(favs, damaged);
    prog.g.blnFavoriteArcade = true;
    Load(&progress);
    EXPECT_FALSE(prog.g.blnFatalError);
    EXPECT_EQ(all.count(), 14);
    EXPECT_EQ(testenv::readAll(favs), damaged);
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_TRUE(fakes.prompter.messages[0].text.endsWith(
        "It could not be set aside (every name from arcadefavs.txt.bad to arcadefavs.txt.99.bad is taken); the "
        "whole list is shown instead."))
        << fakes.prompter.messages[0].text.toStdString();
}

TEST_F(ListLoaderTest, DamagedOtherDatabaseIsRebuiltToo)
{
    testenv::writeAll(data + "/output/otherinfo.txt", "\"a2600\",\"Atari 2600\"\r\n");
    testenv::writeAll(data + "/output/listinfo.xml", testenv::readAll(testenv::fixture("machines/listinfo.xml")));
    QFile::copy(testenv::fixture("machines/other.txt"), data + "/support/other.txt");
    QFile::copy(testenv::fixture("machines/catver.ini"), data + "/support/catver.ini");
    prog.g.blnCatverFound = true;
    loader.LoadListsOther(other);
    EXPECT_FALSE(prog.g.blnFatalError);
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_TRUE(fakes.prompter.messages[0].text.startsWith(
        "The machine database " + data + "/output/otherinfo.txt" +
        " is damaged: its line 1 (holds 2 fields where 17 belong)."));
    EXPECT_EQ(testenv::readAll(data + "/output/otherinfo.txt"),
              testenv::readAll(testenv::fixture("machines/golden/otherinfo.txt")));
    // The rebuilt other database holds a single machine.
    EXPECT_EQ(other.count(), 1);
}

// A list that cannot be read is fatal, and the message says what failed: a
// missing file is not found; favourites that are there but are no file to read
// (a FIFO here, which would also hold the load) are named as such.
TEST_F(ListLoaderTest, AListThatCannotBeReadIsFatalAndSaysWhatFailed)
{
    // The database is missing in both cases. With favourites shown, the message names the FIFO and
    // not the missing database, so the favourites file is read first.
    const QString database = data + "/output/arcadeinfo.txt", favourites = data + "/output/arcadefavs.txt";
    QFile::remove(database);
    // Kept alive across the loop, so the path stays a FIFO for both cases.
    const testenv::Fifo fifo(favourites);
    const struct {
        bool favouritesShown;
        QString said;
    } cases[] = {
        {false, "File not found: " + database},
        {true, "Cannot read " + favourites + ": not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        prog.g.blnFatalError = false;
        prog.g.blnFavoriteArcade = c.favouritesShown;
        fakes.prompter.messages.clear();
        Load();
        EXPECT_TRUE(prog.g.blnFatalError);
        ASSERT_EQ(fakes.prompter.messages.size(), 1u);
        // The text must begin with this prefix and the failure, followed by a carriage return.
        EXPECT_TRUE(fakes.prompter.messages[0].text.startsWith("Error In LoadListsArcade: " + c.said + "\r"))
            << fakes.prompter.messages[0].text.toStdString();
    }
}

// Other machines: one list, availability by colour and data; a CHD machine
// needs its archive and an image folder, which may be under another ROM folder.
TEST_F(ListLoaderTest, OtherMachinesColoursAndColumnOrder)
{
    const QString r1 = data + "/oroms1", r2 = data + "/oroms2";
    // cdsys has its archive in r1 and its disc image folder in r2, so it is available. cdonly has
    // an archive but no image folder, so it is not. a2600p has no archive at all.
    for (const char* f : {"a2600.zip", "cdsys.zip", "cdonly.7z"}) Touch(r1 + "/" + f);
    Touch(r2 + "/cdsys/disc.chd");
    prog.g.arrMESSROMPaths = {r1, r2};

    auto load = [&] {
        other.clear();
        loader.LoadListsOther(other);
    };
    load();
    ASSERT_EQ(other.count(), 5);
    const QColor red(255, 0, 0), black(0, 0, 0);
    struct Expect {
        const char* key;
        platform::Availability a;
        QColor colour;
    };
    for (const Expect& e : {Expect{"k.a2600", platform::Availability::Available, black},
                            Expect{"k.a2600p", platform::Availability::Unavailable, red},
                            Expect{"k.cdsys", platform::Availability::Available, black},
                            Expect{"k.cdonly", platform::Availability::Unavailable, red},
                            Expect{"k.free", platform::Availability::Available, black}}) {
        SCOPED_TRACE(e.key);
        const platform::ListItem it = other.item(QString(e.key));
        EXPECT_EQ(it.availability(), e.a);
        EXPECT_EQ(it.foreColor(), e.colour);
        // Red reaches every sub-item; black stays on the item alone.
        EXPECT_EQ(it.subItemForeColor(16), e.a == platform::Availability::Unavailable ? red : QColor());
    }
    EXPECT_EQ(other.item("k.cdsys").subItem(machines::other_col::Year), "1991");
    EXPECT_EQ(other.item("k.cdsys").subItem(machines::other_col::Manufacturer), "Cdco");
    // Columns 15 and 16 are moved to follow columns 0 and 1, and all other columns keep their
    // order.
    EXPECT_EQ(other.columnOrder(), (std::vector<int>{0, 15, 1, 16, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(other.selectedItem().key(), "k.a2600");

    prog.g.blnMergedROMSets = true;
    load();
    EXPECT_EQ(other.item("k.a2600p").availability(), platform::Availability::Available);

    // Hiding arcade clones leaves this list alone. Only hiding other clones removes a2600p.
    prog.g.blnHideArcadeClones = true;
    load();
    EXPECT_FALSE(other.item("k.a2600p").isNull());
    prog.g.blnHideOtherClones = true;
    load();
    EXPECT_TRUE(other.item("k.a2600p").isNull());

    // Even with no rows, loading applies the column order.
    QFile::remove(data + "/output/otherinfo.txt");
    testenv::writeAll(data + "/output/otherinfo.txt", "");
    load();
    EXPECT_EQ(other.count(), 0);
    EXPECT_EQ(other.columnOrder()[1], 15);  // the order is applied to an empty list too
}

}  // namespace
