// Export List: the list shown as a text file under output/, in print zones of
// 14 characters, golden files byte for byte.
#include "launch/launch_fixture.h"

#include "tools/list_export.h"
#include "tools/tools.h"

namespace launchtest {
namespace {

using platform::Answer;

TEST(ListExportText, GoldenFiles)
{
    // The three rows are compared byte for byte with golden files. The names are 6, 15 and 14
    // characters long, so they test both one zone and the spill into the next. An empty row list
    // is checked against its own golden file.
    EXPECT_EQ(tools::ExportListText("Title", {{"pacman", "Pac-Man (Midway)"},
                                              {"photoply2k1mtnl", "Photo Play Masters 2001 (Netherlands)"},
                                              {"slvrballbu409b", "Silverball Bulova (4.09, set 2)"}}),
              testenv::readAll(testenv::fixture("tools/export_three_rows.txt")));
    EXPECT_EQ(tools::ExportListText("Machine", {}), testenv::readAll(testenv::fixture("tools/export_empty.txt")));
}

TEST(ListExportText, SecondFieldAtTheNextZoneStart)
{
    // Zones are 14 characters wide. A first field of 0 to 13 characters puts the second field at
    // column 15, 14 to 27 at column 29, and 28 at column 43. A field that exactly fills a zone
    // therefore moves to the next one.
    struct Case {
        int length;  // of the first field
        int column;  // where the second field starts, counted from 1
    } cases[] = {{0, 15}, {1, 15}, {13, 15}, {14, 29}, {15, 29}, {27, 29}, {28, 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QString line = tools::ExportLine(QString(c.length, 'x'), "Desc");
        EXPECT_EQ(line.indexOf("Desc") + 1, c.column);
        // Every case except the empty first field must leave at least one space before "Desc".
        EXPECT_TRUE(line.endsWith(" Desc") || c.length == 0);
    }
}

class ExportTest : public LaunchTest {
protected:
    void SetUp() override { Make(false); }
    QString exported(const QString& name) const { return data + "/output/" + name; }
};

TEST_F(ExportTest, ExportsTheListShownInItsOrder)
{
    frmMain& w = f();
    // These two rows join the pong row the fixture already holds, which gives the three rows
    // expected in the file.
    for (auto [key, text, rom] : {std::tuple{"k.galaga", "Galaga (Namco rev. B)", "galaga"},
                                  std::tuple{"k.1942", "1942 (Revision B)", "1942"}}) {
        platform::ListItem row = w.lvAll->add(key, text);
        row.setSubItem(machines::arcade_col::ROM, rom);
    }
    w.lvAll->setSorted(true);
    // Sort order 0 on column 0 gives 1942, galaga, pong in the file. The later setSort(0, 1)
    // reverses it, so that file starts with pong.
    w.lvAll->setSort(0, 0);  // by description, as sorted on screen

    prog->tools().Export();
    // A single export shows exactly two messages: the Yes/No question, then the completion note.
    ASSERT_EQ(fakes.prompter.messages.size(), 2u);
    const platform::Message& ask = fakes.prompter.messages[0];
    EXPECT_EQ(ask.text, "Do you want to export this list of machines as a text file in the Gallivex Output folder?");
    EXPECT_EQ(ask.title, "Confirm Export");
    EXPECT_EQ(ask.icon, platform::Icon::Question);
    EXPECT_EQ(ask.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(ask.defaultButton, 1);
    const platform::Message& done = fakes.prompter.messages[1];
    EXPECT_EQ(done.text, "Export complete.  List exported as All Arcade Machines.txt.");
    EXPECT_EQ(done.title, "Export List");
    EXPECT_EQ(done.icon, platform::Icon::Information);
    // Lines end in CRLF, the ROM name is padded to the 14-column zone, and a blank line comes
    // before the total.
    EXPECT_EQ(read(exported("All Arcade Machines.txt")),
              "ROM           Title\r\n\r\n"
              "1942          1942 (Revision B)\r\n"
              "galaga        Galaga (Namco rev. B)\r\n"
              "pong          Pong\r\n"
              "\r\nTotal:         3 \r\n");

    // A second export replaces the file without asking about it.
    w.lvAll->setSort(0, 1);
    prog->tools().Export();
    // The second export adds only its own question and completion note, 4 messages in all.
    EXPECT_EQ(fakes.prompter.messages.size(), 4u);
    EXPECT_TRUE(read(exported("All Arcade Machines.txt")).startsWith("ROM           Title\r\n\r\npong "));
}

TEST_F(ExportTest, FileAndHeaderFollowTheListShown)
{
    machines::DesignOtherMachineColumns(*f().lvMESSMachine);
    platform::ListItem row = f().lvMESSMachine->add("k.a2600", "Atari 2600 (NTSC)");
    row.setSubItem(machines::other_col::ROM, "a2600");
    struct Case {
        QString view;
        QString file;
        QString body;
    } cases[] = {
        {"Available Arcade Machines", "Available Arcade Machines.txt", "ROM           Title\r\n\r\npong          Pong\r\n\r\nTotal:         1 \r\n"},
        {"Unavailable Arcade Machines", "Unavailable Arcade Machines.txt", "ROM           Title\r\n\r\n\r\nTotal:         0 \r\n"},
        {"", "Other Machines.txt", "ROM           Machine\r\n\r\na2600         Atari 2600 (NTSC)\r\n\r\nTotal:         1 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // strListView picks the file name and the rows. An empty view gives Other Machines.txt
        // with the "Machine" header and the a2600 row.
        g().strListView = c.view;
        prog->tools().Export();
        EXPECT_EQ(read(exported(c.file)), c.body);
        EXPECT_EQ(fakes.prompter.messages.back().text, "Export complete.  List exported as " + c.file + ".");
    }
}

TEST_F(ExportTest, NoWritesNothingAndAFailedWriteIsReported)
{
    // Answering No ends the export after the question: one message, and no file.
    fakes.prompter.answers = {Answer::No};
    prog->tools().Export();
    EXPECT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(exported("All Arcade Machines.txt")));

    // The file's place is taken by a folder: it cannot be replaced.
    QDir().mkpath(exported("All Arcade Machines.txt"));
    prog->tools().Export();
    ASSERT_EQ(fakes.prompter.messages.size(), 3u);
    EXPECT_TRUE(fakes.prompter.messages[2].text.startsWith("Error In Export: " + exported("All Arcade Machines.txt") +
                                                           " cannot be written: "));
    EXPECT_EQ(fakes.prompter.messages[2].icon, platform::Icon::Critical);
    EXPECT_TRUE(QFileInfo(exported("All Arcade Machines.txt")).isDir());
}

}  // namespace
}  // namespace launchtest
