// The software list of the selected other machine on the real main window:
// loaded from the hash files and cached, read back from the cache, the view
// options, the caches deleted, the mark on the machine; and the real hash
// files of MAME 0.251.
#include "machines/software_lists.h"

#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "main_window_env.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using core::Folder;
using core::Globals;

namespace {

using platform::Availability;
using platform::ListItem;
namespace col = machines::other_col;

const QString kNoLists = " *** This Machine Does Not Have Any Software Lists ***";
const QString kLongLoad = " *** This Software List Can Take A Long Time To Load ***";

class SoftwareListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals& g = env.prog.g;
        data = env.dir.path();
        for (const char* sub : {"/output/soft", "/temp", "/sw/sample_cart", "/sw/sample_cass/3ninjas"})
            QDir().mkpath(data + sub);
        testenv::writeAll(data + "/sw/sample_cart/adventp.zip", "");
        testenv::writeAll(data + "/sw/sample_cass/twoflops.7z", "");
        // An archive of a title with a disk does not make it available: its folder does.
        testenv::writeAll(data + "/sw/sample_cart/karateka", "");
        testenv::writeAll(data + "/output/softfilter.ini", "[vcs]\r\nsample_cart=NTSC\r\n");
        g.strPath[Folder::MESSHash] = testenv::fixture("software/hash");
        g.arrMESSSoftwarePaths = {data + "/nowhere", data + "/sw"};
        g.blnMESSView = true;
        env.prog.lists().EnsureAttached();
        f().lvMESSSoftware->setSorted(true);
        f().lvMESSMachine->setSorted(true);
        addMachine("vcs", "Video & Computer System", "sample_cart;sample_cass;missing_list", Availability::Available);
        addMachine("plain", "Plain Machine", "N/A", Availability::Available);
        addMachine("redone", "Red One", "sample_cass", Availability::Unavailable);
    }

    frmMain& f() { return *env.frm; }
    machines::SoftwareLists& software() { return env.prog.softwareLists(); }
    ListItem addMachine(const QString& rom, const QString& description, const QString& lists, Availability a)
    {
        ListItem row = f().lvMESSMachine->add("k." + rom, description);
        row.setSubItem(col::ROM, rom);
        row.setSubItem(col::BriefNames, "cart;cass;flop1");
        row.setSubItem(col::SoftwareLists, lists);
        row.setAvailability(a);
        return row;
    }
    // What a click on the machine leads to once the timer fires.
    void load(const QString& rom)
    {
        f().lvMESSMachine->setSelectedItem(f().lvMESSMachine->item("k." + rom));
        software().ClearSoftwareStuff();
        software().LoadSoftwareLists();
    }
    QStringList rows()
    {
        QStringList out;
        for (int i = 0; i < f().lvMESSSoftware->count(); ++i) {
            const ListItem r = f().lvMESSSoftware->item(i);
            out << r.subItem(machines::soft_col::Software) + "/" + r.subItem(machines::soft_col::List);
        }
        return out;
    }
    QString cache(const QString& rom) { return data + "/output/soft/" + rom + ".txt"; }
    QStringList texts() { return env.fakes.prompter.texts(); }

    MainWindowEnv env;
    QString data;
};

const QByteArray kVcsCache =
    "\"A\",\"Adventure +\",\"2003\",\"Yes\",\"Homebrew\",\"Cart\",\"adventp\",\"N/A\",\"N/A\",\"sample_cart\"\r\n"
    "\"U\",\"Both Systems\",\"19??\",\"No\",\"Unknown soft Co.\",\"Cart\",\"bothsys\",\"N/A\",\"N/A\",\"sample_cart\"\r\n"
    "\"U\",\"Karateka & Friends\",\"1984\",\"Yes\",\"Broderbund\",\"Cart\",\"karateka\",\"N/A\",\"N/A\",\"sample_cart\"\r\n"
    "\"U\",\"Communist Mutants from Space\",\"1982\",\"Yes\",\"Pirate\",\"Cass\",\"commumut\",\"scharger\",\"N/A\","
    "\"sample_cass\"\r\n"
    "\"A\",\"10 Mega Games Volume One (UK)\",\"1989\",\"Yes\",\"Homebrew\",\"Flop1;Flop2\",\"twoflops\",\"N/A\",\"N/A\","
    "\"sample_cass\"\r\n"
    "\"A\",\"3 Ninjas Kick Back (USA)\",\"1994\",\"Yes\",\"Sony Imagesoft\",\"Cdrom\",\"3ninjas\",\"N/A\","
    "\"3 Ninjas Kick Back (usa)\",\"sample_cass\"\r\n";

TEST_F(SoftwareListsTest, HashFilesFillTheListAndTheCacheWhichTheOtherViewReads)
{
    env.prog.g.blnFilters = true;
    load("vcs");
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    // The PAL title is neither shown nor cached; the missing list is skipped.
    EXPECT_EQ(testenv::readAll(cache("vcs")), kVcsCache);
    EXPECT_EQ(rows(), (QStringList{"twoflops/sample_cass", "3ninjas/sample_cass", "adventp/sample_cart"}));
    EXPECT_EQ(f().lblPanel[0]->text(), "Software: 3");
    EXPECT_EQ(f().intAvailableSoftware, 3);
    EXPECT_EQ(f().intUnavailableSoftware, 0);
    // The frame shows "&" once and marks the filters.
    EXPECT_EQ(f().fraList->title(), "Video && Computer System *");
    EXPECT_EQ(env.prog.g.strListView, "Video & Computer System");
    EXPECT_EQ(f().strOtherMachine, "vcs");
    EXPECT_EQ(f().strLoadedSoftwareMachine, "vcs");
    EXPECT_EQ(f().lblPanel[2]->text(), "vcs");
    EXPECT_EQ(f().lblPanel[6]->text(), "Other Settings");
    EXPECT_TRUE(f().lblPanel[1]->text().isEmpty());
    EXPECT_TRUE(f().picCover->isHidden());
    EXPECT_TRUE(f().cmdStart->isEnabled());
    EXPECT_TRUE(f().cmdStart->isDefault());
    EXPECT_TRUE(f().chkMESSRunNoSoftware->isEnabled());
    EXPECT_TRUE(f().optMESSSoftware[1]->isEnabled());
    EXPECT_EQ(f().lvMESSSoftware->headerArrow(0), 0);

    // The other view comes from the cache alone: the hash files are not read again.
    env.prog.g.strPath[Folder::MESSHash] = data + "/nowhere";
    f().optMESSSoftware[1]->setChecked(true);
    EXPECT_EQ(rows(), (QStringList{"bothsys/sample_cart", "commumut/sample_cass", "karateka/sample_cart"}));
    EXPECT_EQ(f().lblPanel[0]->text(), "Software: 3");
    EXPECT_EQ(f().intAvailableSoftware, 0);
    EXPECT_FALSE(f().cmdStart->isDefault());
    const ListItem first = f().lvMESSSoftware->item(0);
    EXPECT_EQ(first.text(), "Both Systems");
    EXPECT_EQ(first.subItem(machines::soft_col::Publisher), "Unknown soft Co.");
    EXPECT_EQ(testenv::readAll(cache("vcs")), kVcsCache);
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(SoftwareListsTest, MachineWithoutListsOrUnavailable)
{
    load("plain");
    EXPECT_FALSE(QFileInfo::exists(cache("plain")));
    EXPECT_EQ(f().lvMESSSoftware->count(), 0);
    EXPECT_EQ(f().lblPanel[0]->text(), "Software: 0");
    EXPECT_EQ(f().lblPanel[1]->text(), kNoLists);
    EXPECT_EQ(f().lblPanel[2]->text(), "plain");
    EXPECT_FALSE(f().chkMESSRunNoSoftware->isEnabled());
    EXPECT_FALSE(f().optMESSSoftware[0]->isEnabled());
    EXPECT_FALSE(f().optMESSSoftware[1]->isEnabled());
    EXPECT_TRUE(f().cmdStart->isEnabled());

    // A machine shown in red loads its list as usual, but cannot be started.
    load("redone");
    EXPECT_EQ(rows(), (QStringList{"twoflops/sample_cass", "3ninjas/sample_cass"}));
    EXPECT_EQ(f().lblPanel[6]->text(), "Unavailable");
    EXPECT_FALSE(f().chkMESSRunNoSoftware->isEnabled());
    EXPECT_TRUE(f().optMESSSoftware[0]->isEnabled());
    EXPECT_FALSE(f().cmdStart->isEnabled());

    // The Unavailable view of a machine whose every title is there.
    testenv::writeAll(data + "/sw/sample_cass/commumut.zip", "");
    QFile::remove(cache("redone"));
    f().optMESSSoftware[1]->setChecked(true);
    EXPECT_EQ(f().lvMESSSoftware->count(), 0);
    EXPECT_EQ(f().lblPanel[0]->text(), "Software: 0");
    EXPECT_EQ(f().lblPanel[2]->text(), "redone");
    EXPECT_TRUE(f().lblShots->isHidden());
    EXPECT_FALSE(f().cmdStart->isDefault());
}

TEST_F(SoftwareListsTest, CacheSizesDecideWhatIsReadAndWhetherTheNoteShows)
{
    // A cache of 0 or 1 byte counts as none: the hash files are read and it is rewritten.
    for (const QByteArray& tiny : {QByteArray(), QByteArray("x")}) {
        testenv::writeAll(cache("vcs"), tiny);
        load("vcs");
        EXPECT_EQ(testenv::readAll(cache("vcs")), kVcsCache);
    }
    // Two bytes are a cache: nothing in it to show.
    testenv::writeAll(cache("vcs"), "\r\n");
    load("vcs");
    EXPECT_EQ(f().lvMESSSoftware->count(), 0);
    EXPECT_EQ(testenv::readAll(cache("vcs")), "\r\n");

    // A cache of records up to exactly 900000 bytes loads without the note; one byte more shows it.
    const QByteArray record = "\"A\",\"T\",\"1990\",\"Yes\",\"P\",\"Cart\",\"s\",\"N/A\",\"N/A\",\"sample_cart\"\r\n";
    const int records = int(900000 / record.size());
    QByteArray big = record.repeated(records - 1);
    // The last record's title takes up what is left.
    big += "\"A\",\"" + QByteArray(900000 - big.size() - (record.size() - 1), 'x') + "\"," + record.mid(8);
    ASSERT_EQ(big.size(), 900000);
    for (int extra : {0, 1}) {
        testenv::writeAll(cache("vcs"), big + QByteArray(extra, '\n'));
        load("vcs");
        EXPECT_EQ(f().lvMESSSoftware->count(), records);
        EXPECT_EQ(f().lblPanel[1]->text(), extra ? kLongLoad : QString());
    }
}

TEST_F(SoftwareListsTest, DamagedCacheKeepsTheRowsBeforeTheDamageAndGoesOn)
{
    testenv::writeAll(cache("vcs"),
                      "\"A\",\"One\",\"1990\",\"Yes\",\"P\",\"Cart\",\"one\",\"N/A\",\"N/A\",\"sample_cart\"\r\n"
                      "\"a\",\"Lower\",\"1990\",\"Yes\",\"P\",\"Cart\",\"lower\",\"N/A\",\"N/A\",\"sample_cart\"\r\n"
                      "\"A\",\"Short\",\"1990\",\"Yes\",\"P\",\"Flop1\",\"short\",\"N/A\",\"sample_cass\"\r\n"
                      "\"A\",\"After\",\"1990\",\"Yes\",\"P\",\"Cart\",\"after\",\"N/A\",\"N/A\",\"sample_cart\"\r\n");
    load("vcs");
    EXPECT_EQ(rows(), QStringList{"one/sample_cart"});
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
    const platform::Message& m = env.fakes.prompter.messages[0];
    EXPECT_TRUE(m.text.startsWith("Error In PopulateSoftwareFromTXT: Record 3 of ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith("\rLine Number: 30\r\rSoftware List: sample_cart\rDevice Type: Flop1\rSoftware: short"))
        << m.text.toStdString();
    EXPECT_EQ(m.icon, platform::Icon::Information);
    EXPECT_EQ(m.title, "Gallivex");
    EXPECT_FALSE(env.prog.g.blnFatalError);
    EXPECT_EQ(f().lblPanel[0]->text(), "Software: 1");
}

TEST_F(SoftwareListsTest, MalformedHashFileIsNamedWithItsLineAndLeavesTheListEmptyAndNoCache)
{
    addMachine("bad", "Bad Lists", "sample_cart;broken", Availability::Available);
    load("bad");
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
    const platform::Message& m = env.fakes.prompter.messages[0];
    EXPECT_EQ(m.text, "The hash file " + testenv::fixture("software/hash/broken.xml") +
                          " cannot be read at line 7: Opening and ending tag mismatch.\r\rThis machine's software list "
                          "stays empty until the file is mended or replaced.");
    EXPECT_EQ(m.icon, platform::Icon::Exclamation);
    EXPECT_EQ(m.title, "Gallivex");
    EXPECT_FALSE(env.prog.g.blnFatalError);
    EXPECT_FALSE(env.prog.ended());
    // Neither the titles of the list before it nor those before the fault are shown.
    EXPECT_EQ(f().lvMESSSoftware->count(), 0);
    EXPECT_EQ(f().lblPanel[0]->text(), "Software: 0");
    EXPECT_FALSE(QFileInfo::exists(cache("bad")));
    EXPECT_TRUE(f().picCover->isHidden());

    // Another machine loads as ever; the damaged one is read again (and named again) next time.
    load("vcs");
    EXPECT_EQ(f().lvMESSSoftware->count(), 3);
    load("bad");
    EXPECT_EQ(env.fakes.prompter.messages.size(), 2u);
}

TEST_F(SoftwareListsTest, HashFileWhoseEntitiesGiveTooMuchTextIsNamedWithItsLineAndLeavesTheListEmpty)
{
    // One entity of 1 MiB that the one title refers to 80 times, one reference
    // a line from line 8: the 65th passes the 64 MB that entities may give.
    const QString hash = data + "/hash";
    QDir().mkpath(hash);
    QFile::copy(testenv::fixture("software/hash/sample_cart.xml"), hash + "/sample_cart.xml");
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE softwarelist [\n<!ENTITY e \"" + QByteArray(1 << 20, 'x') +
                     "\">\n]>\n<softwarelist name=\"huge\">\n<software name=\"t\">\n<description>\n";
    for (int i = 0; i < 80; ++i) doc += "&e;\n";
    doc += "</description>\n<year>1990</year>\n<publisher>P</publisher>\n<part name=\"cart\" interface=\"c\"/>\n"
           "</software>\n</softwarelist>\n";
    testenv::writeAll(hash + "/huge.xml", doc);
    env.prog.g.strPath[Folder::MESSHash] = hash;
    addMachine("huge", "Huge Entity", "huge", Availability::Available);
    f().optMESSSoftware[1]->setChecked(true);
    load("huge");
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
    const platform::Message& m = env.fakes.prompter.messages[0];
    EXPECT_EQ(m.text, "The hash file " + hash +
                          "/huge.xml cannot be read at line 72: Entities expand to more than 64 MB of text.\r\rThis "
                          "machine's software list stays empty until the file is mended or replaced.");
    EXPECT_EQ(m.icon, platform::Icon::Exclamation);
    EXPECT_FALSE(env.prog.g.blnFatalError);
    EXPECT_FALSE(env.prog.ended());
    EXPECT_EQ(f().lvMESSSoftware->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(cache("huge")));

    // The program goes on: another machine loads as ever.
    load("vcs");
    EXPECT_EQ(f().lvMESSSoftware->count(), 2);
    EXPECT_EQ(env.fakes.prompter.messages.size(), 1u);
}

TEST_F(SoftwareListsTest, RefreshSoftwareRebuildsOneCacheAndAnEmptyNameDeletesThemAll)
{
    load("vcs");
    testenv::writeAll(data + "/sw/sample_cart/bothsys.zip", "");
    // The cache stands for the folders as they were.
    load("vcs");
    EXPECT_EQ(f().lvMESSSoftware->count(), 3);
    software().KillSoftsOther("vcs");
    EXPECT_EQ(f().lvMESSSoftware->count(), 4);
    EXPECT_TRUE(testenv::readAll(cache("vcs")).startsWith(
        "\"A\",\"Adventure +\",\"2003\",\"Yes\",\"Homebrew\",\"Cart\",\"adventp\",\"N/A\",\"N/A\",\"sample_cart\"\r\n"
        "\"A\",\"Both Systems\""));

    testenv::writeAll(cache("other"), "x");
    testenv::writeAll(data + "/output/soft/notes.dat", "kept");
    software().KillSoftsOther(QString());
    EXPECT_FALSE(QFileInfo::exists(cache("vcs")));
    EXPECT_FALSE(QFileInfo::exists(cache("other")));
    EXPECT_TRUE(QFileInfo::exists(data + "/output/soft/notes.dat"));
    EXPECT_EQ(f().lvMESSSoftware->count(), 4);  // the list shown is left alone
    software().KillSoftsOther(QString());
    // A path-like name never addresses a folder.
    software().KillSoftsOther("..");
    EXPECT_TRUE(QFileInfo::exists(data + "/output/soft/notes.dat"));
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(SoftwareListsTest, OneMarkOnTheMachineWhoseSoftwareIsShownWhateverTheOrder)
{
    platform::ListView& lv = *f().lvMESSMachine;
    auto marked = [&lv] {
        QStringList out;
        for (int i = 0; i < lv.count(); ++i)
            if (lv.item(i).smallIcon() == "VCS") out << lv.item(i).subItem(col::ROM);
        return out;
    };
    lv.setSelectedItem(lv.item("k.plain"));
    software().MESSMachineSetIcon();
    EXPECT_EQ(marked(), QStringList{"plain"});
    EXPECT_EQ(f().lngIconIndex, lv.item("k.plain").index() + 1);
    lv.setSort(0, 1);
    lv.setSelectedItem(lv.item("k.vcs"));
    software().MESSMachineSetIcon();
    EXPECT_EQ(marked(), QStringList{"vcs"});
    EXPECT_EQ(lv.item("k.plain").smallIcon(), "Transparent");
    EXPECT_TRUE(f().imgList[0].contains("VCS"));
    EXPECT_TRUE(f().imgList[0].contains("Transparent"));
}

// The hash files MAME 0.251 installs.
class SoftwareListsRealHashTest : public SoftwareListsTest {
protected:
    void SetUp() override
    {
        SoftwareListsTest::SetUp();
        if (!QFileInfo::exists(real + "/a2600.xml")) GTEST_SKIP() << "no MAME hash files in " << real.toStdString();
        env.prog.g.strPath[Folder::MESSHash] = real;
        env.prog.g.arrMESSSoftwarePaths = {data + "/sw"};
        f().optMESSSoftware[1]->setChecked(true);
    }
    int cacheLines(const QString& rom) { return int(testenv::readAll(cache(rom)).count("\r\n")); }
    const QString real = "/usr/share/games/mame/hash";
};

TEST_F(SoftwareListsRealHashTest, A2600ShowsItsNtscTitlesAndItsTapes)
{
    // As the database build writes the filter of a2600's cartridge list.
    testenv::writeAll(data + "/output/softfilter.ini", "[a2600]\r\na2600=NTSC\r\n");
    addMachine("a2600", "Atari 2600 (NTSC)", "a2600;a2600_cass", Availability::Available);
    load("a2600");
    EXPECT_TRUE(texts().isEmpty());
    // 1579 cartridges less the 130 marked PAL, and 51 tapes.
    EXPECT_EQ(f().lvMESSSoftware->count(), 1500);
    EXPECT_EQ(f().lblPanel[0]->text(), "Software: 1500");
    EXPECT_EQ(cacheLines("a2600"), 1500);
    const QByteArray cached = testenv::readAll(cache("a2600"));
    EXPECT_TRUE(cached.contains("\"U\",\"Adventure +\",\"2003\",\"Yes\",\"Homebrew\",\"Cart\",\"adventp\",\"N/A\",\"N/A\","
                                "\"a2600\"\r\n"));
    EXPECT_TRUE(cached.contains(",\"scharger\",\"N/A\",\"a2600_cass\"\r\n"));
    // A title only for PAL consoles (compatibility PAL in the hash file) is left out.
    EXPECT_FALSE(cached.contains("\"2pakblac\""));
}

TEST_F(SoftwareListsRealHashTest, Cpc6128pListsEveryTitleOfItsThreeListsAndReadsThemBackFromTheCache)
{
    addMachine("cpc6128p", "Amstrad CPC6128+", "cpc_cass;gx4000;cpc_flop", Availability::Available);
    load("cpc6128p");
    EXPECT_TRUE(texts().isEmpty());
    // 3252 tapes, 32 cartridges and 22895 disks: the <software> elements of the three
    // files (86 more stand inside comments and are no titles).
    EXPECT_EQ(f().lvMESSSoftware->count(), 26179);
    EXPECT_EQ(cacheLines("cpc6128p"), 26179);
    f().optMESSSoftware[0]->setChecked(true);
    f().optMESSSoftware[1]->setChecked(true);
    EXPECT_EQ(f().lvMESSSoftware->count(), 26179);
    EXPECT_EQ(f().lblPanel[0]->text(), "Software: 26179");
    EXPECT_EQ(f().lblPanel[1]->text(), kLongLoad);  // the cache is over 900000 bytes
}

}  // namespace
