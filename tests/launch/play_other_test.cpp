// Starting an other machine: the device search and the media argument, the
// refusals, the Command Line Edit box, and the run with the fake MAME script
// and with the real MAME.
#include "launch_fixture.h"

#include "launch/media_argument.h"
#include "machines/list_clicks.h"
#include "machines/software_lists.h"

#include <QFileInfo>
#include <QTextEdit>

#include <archive.h>
#include <archive_entry.h>
#include <QRadioButton>
#include <QTimer>

using core::Folder;
using core::Globals;

namespace launchtest {
namespace {

using launch::ChooseMedia;
using launch::MediaChoice;
using launch::MediaInput;
using platform::Availability;
using platform::ListItem;
namespace col = machines::other_col;
namespace soft = machines::soft_col;

TEST(MediaArgument, DeviceSearchAndMediaForms)
{
    struct Case {
        const char* name;
        MediaInput in;  // brief names, parts, software, requirement, disk
        int parts;
        QString device;
        bool unknown;
        QString media;
        QStringList arguments;
    } cases[] = {
        {"two floppies", {"cass;flop1;flop2", "Flop1;Flop2", "game", "N/A", "N/A"}, 2, "flop1", false, "-flop1 game",
         {"-flop1", "game"}},
        {"cart into cart1", {"cart1;cart2", "Cart", "game", "N/A", "N/A"}, 1, "cart1", false, "-cart1 game",
         {"-cart1", "game"}},
        {"flop on fd1/fd2", {"fd1;fd2", "Flop", "game", "N/A", "N/A"}, 1, "", true, " game", {"game"}},
        {"flop on fd1/fd2 with a requirement", {"fd1;fd2", "Flop", "game", "x1_flop:tapbas", "N/A"}, 1, "", true,
         "x1_flop:tapbas - game", {"x1_flop:tapbas", "-", "game"}},
        {"a disk goes into cdrm", {"cart;cass", "Cart", "game", "N/A", "Disc 1"}, 1, "cdrm", false, "-cdrm game",
         {"-cdrm", "game"}},
        {"scharger takes the tape", {"cart;cass", "Cart", "game", "scharger", "N/A"}, 1, "cart", false,
         "scharger -cass game", {"scharger", "-cass", "game"}},
        {"another requirement", {"cart;cass", "Cass", "game", "pce:gecd", "N/A"}, 1, "cass", false, "pce:gecd -cass game",
         {"pce:gecd", "-cass", "game"}},
        {"requirement compared in its case", {"cart", "Cart", "Game", "Scharger", "N/A"}, 1, "cart", false,
         "Scharger -cart Game", {"scharger", "-cart", "game"}},
        {"name less its last letter", {"cass;flop", "Flop1", "game", "N/A", "N/A"}, 1, "flop", false, "-flop game",
         {"-flop", "game"}},
        {"no brief names at all", {"", "", "game", "N/A", "N/A"}, 0, "", true, " game", {"game"}},
        {"an empty requirement adds no argument", {"cart", "Cart", "game", "", "N/A"}, 1, "cart", false, " -cart game",
         {"-cart", "game"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MediaChoice m = ChooseMedia(c.in);
        EXPECT_EQ(m.partCount, c.parts);
        EXPECT_EQ(m.device, c.device);
        EXPECT_EQ(m.deviceUnknown, c.unknown);
        EXPECT_EQ(m.media, c.media);
        EXPECT_EQ(m.arguments, c.arguments);
    }
    // A title without parts on a machine with brief names has no first part to look for.
    EXPECT_THROW(ChooseMedia({"cart", "", "game", "N/A", "N/A"}), std::runtime_error);

    EXPECT_EQ(launch::PartsMessage(2, "Flop1;Flop2"),
              "This title has 2 parts (Flop1;Flop2).\rGallivex will load the first part but you must load the remaining "
              "parts from the Internal UI once the title has started.");
    const QString prompt = "Here is the string that will be passed to the command line.\r\n\r\nYou can edit the portion "
                           "after the machine name or leave it as is and click OK.  Click Cancel to abort starting this "
                           "machine.\r\n\r\nmame vcs -cart game";
    EXPECT_EQ(launch::CommandLineEditPrompt(false, "mame", "vcs", "-cart game"), prompt);
    EXPECT_EQ(launch::CommandLineEditPrompt(true, "mame", "vcs", "-cart game"),
              "Unable to determine device type.\r\n\r\n" + prompt);
}

TEST(MediaArgument, NamesMameWouldReadAsMoreThanOneNameAreRefused)
{
    const QString tail = "\" begins with \"-\" or holds a blank or a path separator, so MAME would not read it as one "
                         "software name.";
    const QString ownName = "This title cannot be started: its name in the software list \"";
    const QString required = "This title cannot be started: the software it requires \"";
    struct Case {
        QString software, requirement, refusal;
    } cases[] = {
        {"pitfall", "N/A", ""},
        {"3dticta", "scharger", ""},
        {"game", "pce:gecd", ""},
        {"a.b_c-d", "x1_flop:tapbas", ""},  // a "-" inside a name is a name
        {"game.bin -autoboot_script evil.lua", "N/A", ownName + "game.bin -autoboot_script evil.lua" + tail},
        {"-autoboot_script", "N/A", ownName + "-autoboot_script" + tail},
        {"../../evil.lua", "N/A", ownName + "../../evil.lua" + tail},
        {"tab\tname", "N/A", ownName + "tab\tname" + tail},
        {"line\nend", "N/A", ownName + "line\nend" + tail},
        {"game", "cart -autoboot_script evil.lua", required + "cart -autoboot_script evil.lua" + tail},
        {"game", "-script", required + "-script" + tail},
        {"game", "/tmp/evil", required + "/tmp/evil" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.software.toStdString() + " / " + c.requirement.toStdString());
        EXPECT_EQ(launch::UnsafeNameMessage({"cart", "Cart", c.software, c.requirement, "N/A"}), c.refusal);
    }
}

class PlayOtherTest : public LaunchTest {
protected:
    void SetUp() override
    {
        qputenv("FAKE_MAME_MODE", "ok");
        Make(true);
        Globals& g = this->g();
        for (const char* sub : {"/output/soft", "/sw/sample_cart", "/sw/sample_cass"}) QDir().mkpath(data + sub);
        testenv::writeAll(data + "/sw/sample_cart/adventp.zip", "");
        testenv::writeAll(data + "/sw/sample_cass/twoflops.zip", "");
        g.strPath[Folder::MESSHash] = testenv::fixture("software/hash");
        g.arrMESSSoftwarePaths = {data + "/sw"};
        g.blnMESSView = true;
        g.strListView.clear();
        machines::DesignOtherMachineColumns(*f().lvMESSMachine);
        addMachine("vcs", "Video Computer System", "cart;cass;flop1;flop2", "sample_cart;sample_cass");
        addMachine("fdonly", "Disk Only", "fd1;fd2", "sample_cass");
        addMachine("plain", "Plain Machine", "cass", "N/A");
        load("vcs");
    }

    ListItem addMachine(const QString& rom, const QString& description, const QString& briefs, const QString& lists)
    {
        ListItem row = f().lvMESSMachine->add("k." + rom, description);
        row.setSubItem(col::ROM, rom);
        row.setSubItem(col::BriefNames, briefs);
        row.setSubItem(col::SoftwareLists, lists);
        row.setAvailability(Availability::Available);
        return row;
    }
    void select(const QString& rom) { f().lvMESSMachine->setSelectedItem(f().lvMESSMachine->item("k." + rom)); }
    void load(const QString& rom)
    {
        select(rom);
        prog->softwareLists().ClearSoftwareStuff();
        prog->softwareLists().LoadSoftwareLists();
    }
    void pick(const QString& software)
    {
        platform::ListView& lv = *f().lvMESSSoftware;
        for (int i = 0; i < lv.count(); ++i)
            if (lv.item(i).subItem(soft::Software) == software) lv.setSelectedItem(lv.item(i));
    }
    // The arguments MAME was started with after -inipath <ini>.
    std::optional<QStringList> started()
    {
        std::optional<QStringList> a = fakeArguments();
        if (a && a->size() >= 2 && a->at(0) == "-inipath" && a->at(1) == data + "/temp") a = a->mid(2);
        QFile::remove(mame + "/argv.txt");
        return a;
    }
};

TEST_F(PlayOtherTest, SelectedTitleGoesToMameAsTheMediaOfItsDevice)
{
    writeSettings("other", "-Video none");
    pick("adventp");
    prog->launcher().PlayOther();
    EXPECT_EQ(started(), (QStringList{"vcs", "-cart", "adventp", "-video", "none"}));
    EXPECT_EQ(testenv::readAll(data + "/output/lastrun.txt"),
              ("mame -inipath \"" + data + "/temp\" vcs -cart adventp -video none > \"" + data +
               "/temp/results.txt\" 2> \"" + data + "/temp/error.txt\"\r\n")
                  .toUtf8());
    EXPECT_TRUE(f().isVisible());
    EXPECT_TRUE(fakes.prompter.messages.empty());
    EXPECT_EQ(f().strSettingsType, "other");

    // Two parts: the user is told, and the first part's device gets the title.
    pick("twoflops");
    prog->launcher().PlayOther();
    EXPECT_EQ(fakes.prompter.texts(),
              QStringList{"This title has 2 parts (Flop1;Flop2).\rGallivex will load the first part but you must load "
                          "the remaining parts from the Internal UI once the title has started."});
    EXPECT_EQ(started(), (QStringList{"vcs", "-flop1", "twoflops", "-video", "none"}));

    // Don't Start Software: the machine alone.
    f().chkMESSRunNoSoftware->setChecked(true);
    prog->launcher().PlayOther();
    EXPECT_EQ(started(), (QStringList{"vcs", "-video", "none"}));
}

TEST_F(PlayOtherTest, DeviceNotFoundIsToldAndTheTitleFollowsTheMachineName)
{
    load("fdonly");
    pick("twoflops");
    fakes.prompter.messages.clear();
    prog->launcher().PlayOther();
    ASSERT_EQ(fakes.prompter.messages.size(), 2u);
    EXPECT_EQ(fakes.prompter.messages[1].text,
              "Cannot determine device type but the machine may still work.  If it doesn't, tick the Command Line "
              "Edit checkbox to the right to manually edit the string and try again.");
    EXPECT_EQ(fakes.prompter.messages[1].title, "Start");
    EXPECT_EQ(started(), (QStringList{"fdonly", "twoflops"}));
    EXPECT_TRUE(g().strCommandLine.contains("fdonly twoflops >"));
}

TEST_F(PlayOtherTest, RefusalsRunNothing)
{
    const QString noneSelected = "You must tick \"Don't Start Software\" or select a software title when starting a "
                                 "machine which has software .";
    const QString emptyList = "If you do not have any software selected, you must tick \"Don't Start Software\" when "
                              "starting a machine which has software.";
    // No title selected.
    prog->launcher().PlayOther();
    EXPECT_EQ(fakes.prompter.texts(), QStringList{noneSelected});
    // An empty software list.
    fakes.prompter.messages.clear();
    prog->softwareLists().ClearSoftwareStuff();
    prog->launcher().PlayOther();
    EXPECT_EQ(fakes.prompter.texts(), QStringList{emptyList});
    // A machine marked unavailable, whatever is ticked.
    fakes.prompter.messages.clear();
    f().chkMESSRunNoSoftware->setChecked(true);
    f().lvMESSMachine->selectedItem().setAvailability(Availability::Unavailable);
    prog->launcher().PlayOther();
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"This ROM is unavailable."});
    EXPECT_EQ(fakes.prompter.messages[0].title, "Start");
    EXPECT_FALSE(started().has_value());

    // A machine without software lists needs no title.
    fakes.prompter.messages.clear();
    f().chkMESSRunNoSoftware->setChecked(false);
    load("plain");
    prog->launcher().PlayOther();
    EXPECT_TRUE(fakes.prompter.messages.empty());
    EXPECT_EQ(started(), QStringList{"plain"});
}

TEST_F(PlayOtherTest, CommandLineEditBoxCancelledRunsNothingAndItsTextIsSplitNeverRunByAShell)
{
    f().chkMESSStringEdit->setChecked(true);
    pick("adventp");
    testenv::writeAll(mameIni(), "previous");
    fakes.prompter.inputs.push_back(std::nullopt);
    prog->launcher().PlayOther();
    ASSERT_EQ(fakes.prompter.inputAsks.size(), 1u);
    EXPECT_EQ(fakes.prompter.inputAsks[0].title, "Command Line Edit");
    EXPECT_EQ(fakes.prompter.inputAsks[0].initial, "-cart adventp");
    EXPECT_TRUE(fakes.prompter.inputAsks[0].prompt.endsWith("\r\n\r\nmame vcs -cart adventp"));
    EXPECT_FALSE(started().has_value());
    EXPECT_EQ(testenv::readAll(mameIni()), "previous");
    EXPECT_FALSE(QFileInfo::exists(data + "/output/lastrun.txt"));

    // An emptied box is a cancel too.
    fakes.prompter.inputs.push_back(QString());
    prog->launcher().PlayOther();
    EXPECT_FALSE(started().has_value());

    // What the user typed replaces the argument, word by word.
    fakes.prompter.inputs.push_back(QString("-CART adventp ; touch pwned $(id) -cfg_directory \"/My Cfg\""));
    prog->launcher().PlayOther();
    EXPECT_EQ(started(), (QStringList{"vcs", "-cart", "adventp", ";", "touch", "pwned", "$(id)", "-cfg_directory",
                                      "/My Cfg"}));
    EXPECT_FALSE(QFileInfo::exists(mame + "/pwned"));

    // A device not found is named at the head of the box's prompt.
    load("fdonly");
    pick("twoflops");
    fakes.prompter.inputs.push_back(QString("-flop twoflops"));
    prog->launcher().PlayOther();
    EXPECT_TRUE(fakes.prompter.inputAsks.back().prompt.startsWith("Unable to determine device type.\r\n\r\nHere is"));
    EXPECT_EQ(fakes.prompter.inputAsks.back().initial, " twoflops");
    EXPECT_EQ(started(), (QStringList{"fdonly", "-flop", "twoflops"}));
}

TEST_F(PlayOtherTest, AHostileNameFromAHashFileRunsNothing)
{
    // Any hash file a user installs: one title's name holds an option of MAME's and a script.
    const QString hostile = "game.bin -autoboot_script evil.lua";
    QDir().mkpath(data + "/hash");
    QDir().mkpath(data + "/sw/hostile");
    testenv::writeAll(data + "/hash/hostile.xml",
                      "<softwarelist name=\"hostile\"><software name=\"" + hostile.toUtf8() +
                          "\"><description>Evil</description><part name=\"cart\" interface=\"a2600_cart\"/>"
                          "</software></softwarelist>");
    testenv::writeAll(data + "/sw/hostile/" + hostile + ".zip", "");
    g().strPath[Folder::MESSHash] = data + "/hash";
    addMachine("a2600", "Atari 2600 (NTSC)", "cart;cass", "hostile");
    load("a2600");
    pick(hostile);
    ASSERT_FALSE(f().lvMESSSoftware->selectedItem().isNull());
    fakes.prompter.messages.clear();
    prog->launcher().PlayOther();
    EXPECT_FALSE(started().has_value());
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(fakes.prompter.messages[0].text,
              "This title cannot be started: its name in the software list \"" + hostile +
                  "\" begins with \"-\" or holds a blank or a path separator, so MAME would not read it as one "
                  "software name.");
    EXPECT_EQ(fakes.prompter.messages[0].title, "Start");
    EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Information);
}

TEST_F(PlayOtherTest, ATitleListedAsUnavailableDoesNotStart)
{
    // bothsys has no archive in the software folder; its row comes from the hash file.
    ASSERT_TRUE(QFile::remove(data + "/output/soft/vcs.txt"));
    f().optMESSSoftware[1]->setChecked(true);
    pick("bothsys");
    ASSERT_FALSE(f().lvMESSSoftware->selectedItem().isNull());
    prog->launcher().PlayOther();
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"This software is not available."});
    EXPECT_EQ(fakes.prompter.messages[0].title, "Start");
    EXPECT_FALSE(started().has_value());
    // From the cache as from the hash file.
    ASSERT_TRUE(QFileInfo::exists(data + "/output/soft/vcs.txt"));
    f().optMESSSoftware[0]->setChecked(true);
    f().optMESSSoftware[1]->setChecked(true);
    pick("bothsys");
    fakes.prompter.messages.clear();
    prog->launcher().PlayOther();
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"This software is not available."});
    EXPECT_FALSE(started().has_value());
    // Without software the machine alone starts.
    f().chkMESSRunNoSoftware->setChecked(true);
    prog->launcher().PlayOther();
    EXPECT_EQ(started(), QStringList{"vcs"});
}

TEST_F(PlayOtherTest, AMachineChosenBeforeItsListLoadedGetsItsOwnListFirst)
{
    pick("adventp");
    // A click on another machine arms the timer; Start comes before it fires.
    select("fdonly");
    f().tmrMESSSoftware->start();
    prog->launcher().PlayOther();
    EXPECT_FALSE(f().tmrMESSSoftware->isActive());
    EXPECT_EQ(f().strLoadedSoftwareMachine, "fdonly");
    EXPECT_EQ(f().lblPanel[0]->text(), "Software: 1");
    // The title of the machine before is gone with its list: nothing is selected now.
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"You must tick \"Don't Start Software\" or select a software title "
                                                  "when starting a machine which has software ."});
    EXPECT_FALSE(started().has_value());

    f().chkMESSRunNoSoftware->setChecked(true);
    select("vcs");
    prog->launcher().PlayOther();
    EXPECT_EQ(f().strOtherMachine, "vcs");
    EXPECT_EQ(started(), QStringList{"vcs"});
}

// A zip archive holding one file.
bool WriteZip(const QString& path, const char* name, const QByteArray& bytes)
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name);
    archive_entry_set_size(e, bytes.size());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    ok = ok && archive_write_header(a, e) == ARCHIVE_OK;
    ok = ok && archive_write_data(a, bytes.constData(), size_t(bytes.size())) == bytes.size();
    archive_entry_free(e);
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

class PlayOtherRealMameTest : public PlayOtherTest {
protected:
    void SetUp() override
    {
        if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
        PlayOtherTest::SetUp();
        Globals& g = this->g();
        g.strPath[Folder::MAME] = QFileInfo(testenv::realMame()).absolutePath();
        g.strExecutable = QFileInfo(testenv::realMame()).fileName();
        g.strPath[Folder::MESSHash] = "/usr/share/games/mame/hash";
        g.strPath[Folder::MESSROM] = data + "/sw";
        // The cartridge set: its ROM file under the name a2600.xml gives it (checksums differ, MAME warns and runs).
        QDir().mkpath(data + "/sw/a2600");
        ASSERT_TRUE(WriteZip(data + "/sw/a2600/adventp.zip", "Adventure Plus.a26", QByteArray(4096, '\0')));
        writeSettings("other", "-video none -sound none -seconds_to_run 1");
        addMachine("a2600", "Atari 2600 (NTSC)", "cart;cass", "a2600;a2600_cass");
        testenv::writeAll(data + "/output/softfilter.ini", "[a2600]\r\na2600=NTSC\r\n");
        load("a2600");
    }
};

TEST_F(PlayOtherRealMameTest, A2600StartsWithATitleFromItsListAndTheWindowComesBack)
{
    EXPECT_EQ(f().lblPanel[0]->text(), "Software: 1");
    pick("adventp");
    prog->launcher().PlayOther();
    EXPECT_EQ(QString::fromUtf8(testenv::readAll(data + "/output/lastrun.txt")),
              g().strExecutable + " -inipath \"" + data + "/temp\" a2600 -cart adventp -video none -sound none "
                  "-seconds_to_run 1 > \"" + data + "/temp/results.txt\" 2> \"" + data + "/temp/error.txt\"\r\n");
    EXPECT_TRUE(f().isVisible());
    // MAME loaded the title: it names the file whose checksums it found wrong.
    EXPECT_TRUE(f().rtfVerify->toPlainText().contains("Adventure Plus.a26")) << f().rtfVerify->toPlainText().toStdString();

    // Back to the list from MAME's error output, then Don't Start Software: the console alone.
    prog->startUp().ReturnList1();
    QFile::remove(data + "/output/lastrun.txt");
    f().chkMESSRunNoSoftware->setChecked(true);
    prog->launcher().PlayOther();
    EXPECT_TRUE(QString::fromUtf8(testenv::readAll(data + "/output/lastrun.txt"))
                    .contains("\" a2600 -video none -sound none -seconds_to_run 1 >"));
    EXPECT_TRUE(f().isVisible());
}

}  // namespace
}  // namespace launchtest
