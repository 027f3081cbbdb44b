// The MAME.Ini page: mame.ini as a start of the selected machine would use it,
// with its notes, without running MAME; only the core stays afterwards.
#include "launch/launch_fixture.h"

#include "machines/list_columns.h"
#include "tools/tools.h"

#include <QGroupBox>
#include <QTextEdit>

namespace launchtest {
namespace {

class FindTest : public LaunchTest {
protected:
    void SetUp() override
    {
        qputenv("FAKE_MAME_MODE", "ok");
        Make(true);
    }
    void TearDown() override { qunsetenv("FAKE_MAME_MODE"); }
    QString page() const { return form->rtfVerify->toPlainText(); }
};

const QString kIncomplete = "The mame.ini is incomplete because you have not made any option changes.";
const QString kOther = "The following other commands will run as command-line options and override settings in "
                       "the ini(s): \n";

TEST_F(FindTest, ShowsTheIniOfTheSelectedMachineWithItsNotesAndRunsNothing)
{
    struct Case {
        bool other;        // other-machines view
        QString stem;      // settings file written ("" none)
        QString commands;  // its Other Commands
    } cases[] = {
        {false, "", ""},
        {false, "raster", "-nothrottle"},
        {false, "pong", "-cheat"},
        {true, "", ""},
        {true, "other", "-ramsize 64k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem.toStdString());
        for (const char* stem : {"raster", "pong", "other"}) QFile::remove(data + "/settings/" + stem + ".cfg");
        if (!c.stem.isEmpty()) writeSettings(c.stem, c.commands);
        g().blnMESSView = c.other;
        if (c.other && f().lvMESSMachine->count() == 0) {
            machines::DesignOtherMachineColumns(*f().lvMESSMachine);
            platform::ListItem row = f().lvMESSMachine->add("k.a2600", "Atari 2600");
            row.setSubItem(machines::other_col::ROM, "a2600");
            f().lvMESSMachine->setSelectedItem(row);
        }
        f().cmdFind->setEnabled(true);
        f().lblBLinks[2]->setEnabled(true);

        prog->tools().Find();

        EXPECT_EQ(f().fraVerify->title(), "MAME.Ini");
        EXPECT_EQ(g().intPageShown, 1);
        EXPECT_FALSE(f().cmdFind->isEnabled());
        EXPECT_FALSE(f().lblBLinks[2]->isEnabled());
        // Without a settings file mame.ini is its short core part.
        EXPECT_EQ(page().startsWith(kIncomplete), c.stem.isEmpty());
        EXPECT_EQ(page().contains(kOther), !c.commands.isEmpty());
        if (!c.commands.isEmpty()) {
            EXPECT_TRUE(page().contains(kOther + c.commands + "\n\n"));
        }
        // The option sections of the settings file are shown ...
        EXPECT_EQ(page().contains("# CORE PERFORMANCE OPTIONS"), !c.stem.isEmpty());
        EXPECT_TRUE(page().contains("inipath"));
        // ... but only the core stays for the next start.
        EXPECT_FALSE(read(mameIni()).contains("# CORE PERFORMANCE OPTIONS"));
        EXPECT_TRUE(g().strCommandLine.isEmpty());
        EXPECT_FALSE(fakeArguments().has_value());
        EXPECT_TRUE(fakes.prompter.messages.empty());
    }
}

TEST_F(FindTest, UnavailableMachineIsRefusedAndTheCoreIsShown)
{
    writeSettings("raster", "-nothrottle");
    f().lvAll->selectedItem().setAvailability(platform::Availability::Unavailable);
    prog->tools().Find();
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"This ROM is unavailable."});
    EXPECT_EQ(f().fraVerify->title(), "MAME.Ini");
    EXPECT_TRUE(page().startsWith(kIncomplete));
    EXPECT_FALSE(page().contains(kOther));
}

TEST_F(FindTest, OtherModesOfTheButtonDoNothingYet)
{
    f().cmdFind->setText("&Print");
    f().lblBLinks[2]->setText("Print");
    prog->tools().Find();
    EXPECT_TRUE(f().fraVerify->title().isEmpty());
    EXPECT_FALSE(QFile::exists(mameIni()));
}

TEST_F(FindTest, PlayOtherRefusesAnUnavailableMachineAndRunsNothing)
{
    machines::DesignOtherMachineColumns(*f().lvMESSMachine);
    platform::ListItem row = f().lvMESSMachine->add("k.a2600", "Atari 2600");
    row.setSubItem(machines::other_col::ROM, "a2600");
    row.setSubItem(machines::other_col::SoftwareLists, "N/A");
    f().lvMESSMachine->setSelectedItem(row);
    g().blnMESSView = true;
    g().strListView.clear();

    // An available machine without software lists starts alone.
    prog->launcher().PlayOther();
    EXPECT_TRUE(fakes.prompter.messages.empty());
    ASSERT_TRUE(fakeArguments().has_value());
    EXPECT_EQ(fakeArguments()->at(2), "a2600");
    QFile::remove(mame + "/argv.txt");

    row.setAvailability(platform::Availability::Unavailable);
    prog->launcher().PlayOther();
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(fakes.prompter.messages[0].text, "This ROM is unavailable.");
    EXPECT_EQ(fakes.prompter.messages[0].title, "Start");
    EXPECT_FALSE(fakeArguments().has_value());
    EXPECT_EQ(f().strSettingsType, "other");
}

}  // namespace
}  // namespace launchtest
