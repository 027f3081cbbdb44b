// What ROMs Changed on the report page: the checksum files of two MAME
// versions compared, the report shown and saved, and shown again later.
#include "launch/launch_fixture.h"

#include "shell/uc_menu.h"
#include "tools/tools.h"

#include <QGroupBox>
#include <QTextCursor>
#include <QTextEdit>

namespace launchtest {
namespace {

class WhatROMsChangedTest : public LaunchTest {
protected:
    void SetUp() override { Make(false); }
    QString output(const QString& name) const { return data + "/output/" + name; }
    void useFixtures()
    {
        QFile::copy(testenv::fixture("tools/crcinfo.txt"), output("crcinfo.txt"));
        QFile::copy(testenv::fixture("tools/crcinfolast.txt"), output("crcinfolast.txt"));
    }
    // Reads the report page as plain text, with line breaks as "\n".
    QString page() const { return form->rtfVerify->toPlainText(); }
    // Is the character at `pos` of the page bold?
    bool boldAt(int pos) const
    {
        // Qt gives a cursor the format of the character just before its position, so placing it at
        // pos + 1 reports the format of the character at pos.
        QTextCursor c(form->rtfVerify->document());
        c.setPosition(pos + 1);
        return c.charFormat().fontWeight() >= QFont::Bold;
    }
    // After each comparison run, these are the controls that must be enabled again, with page 1
    // showing and the list frame still disabled.
    void expectControlsBack()
    {
        EXPECT_TRUE(f().cmdGameList->isEnabled());
        EXPECT_TRUE(f().lblBLinks[11]->isEnabled());
        EXPECT_TRUE(f().lblBLinks[3]->isEnabled());
        EXPECT_TRUE(f().cmdExit->isEnabled());
        EXPECT_TRUE(f().UCMenu1->MMainExit()->Enabled());
        EXPECT_EQ(g().intPageShown, 1);
        EXPECT_FALSE(f().fraList->isEnabled());
    }
};

// The first call finds neither file and the second finds only crcinfo.txt, so each missing file is
// named once, in that order, and no page opens.
TEST_F(WhatROMsChangedTest, MissingSideFilesAreNamedAndNothingChanges)
{
    prog->tools().CompareCRCInfos();
    QFile::copy(testenv::fixture("tools/crcinfo.txt"), output("crcinfo.txt"));
    prog->tools().CompareCRCInfos();
    EXPECT_EQ(fakes.prompter.texts(),
              QStringList({"Cannot find crcinfo.txt.",
                           "Cannot find crcinfolast.txt.  Gallivex must first detect a new version of MAME before it "
                           "can create the crcinfolast.txt file."}));
    for (const platform::Message& m : fakes.prompter.messages) {
        EXPECT_EQ(m.title, "What ROMs Changed");
        EXPECT_EQ(m.icon, platform::Icon::Information);
    }
    EXPECT_EQ(g().intPageShown, 0);
    EXPECT_TRUE(f().fraVerify->title().isEmpty());
}

// Each of the two checksum fixtures is copied into the output folder, so the comparison has both
// versions to read.
TEST_F(WhatROMsChangedTest, AddedRemovedAndChangedInOrderSavedAndShownAgain)
{
    useFixtures();
    prog->tools().CompareCRCInfos();

    const QByteArray expected = testenv::readAll(testenv::fixture("tools/changedroms_expected.txt"));
    EXPECT_EQ(testenv::readAll(output("changedroms.txt")), expected);
    // The saved report uses CRLF line ends and the page uses "\n", so the expected text is
    // converted before comparing.
    EXPECT_EQ(page(), QString::fromUtf8(expected).replace("\r\n", "\n"));
    EXPECT_EQ(f().fraVerify->title(), "What ROMs Changed");
    EXPECT_TRUE(fakes.prompter.messages.empty());
    expectControlsBack();
    EXPECT_EQ(f().lblPanel[1]->text(), " Elapsed Time: 0 Seconds");

    auto headingsBold = [this] {
        const QString text = page();
        for (const char* heading : {"\nAdded\t", "\nRemoved\t", "\nChanged\t"}) {
            SCOPED_TRACE(heading);
            // The + 1 skips the leading newline, so at is the heading's first letter; at + len - 3
            // is its last letter (for "\nAdded\t", length 7, the final 'd').
            const int at = int(text.indexOf(heading)) + 1;
            EXPECT_TRUE(boldAt(at));
            EXPECT_TRUE(boldAt(at + int(qstrlen(heading)) - 3));
        }
        // indexOf is case-sensitive, so it skips the "Changed" heading and lands in the
        // introduction.
        EXPECT_FALSE(boldAt(int(text.indexOf("changed"))));  // the introduction's
        EXPECT_FALSE(boldAt(int(text.indexOf("1942"))));
    };
    headingsBold();

    // The last report shows the saved file again, its headings in bold.
    prog->startUp().ReturnList1();
    prog->tools().WhatROMsChangedReport();
    EXPECT_EQ(f().fraVerify->title(), "Last What ROMs Changed Report");
    EXPECT_EQ(page(), QString::fromUtf8(expected).replace("\r\n", "\n"));
    headingsBold();
}

TEST_F(WhatROMsChangedTest, NothingChangedWritesNothing)
{
    QFile::copy(testenv::fixture("tools/crcinfo.txt"), output("crcinfo.txt"));
    QFile::copy(testenv::fixture("tools/crcinfo.txt"), output("crcinfolast.txt"));
    // An older report is written first so the test can check that an empty comparison leaves the
    // file untouched.
    testenv::writeAll(output("changedroms.txt"), "an earlier report\r\n");

    prog->tools().CompareCRCInfos();
    // Even with nothing found, all three headings appear, each with its own "No ... found." line.
    EXPECT_EQ(page(), "These ROMs have changed in this version of MAME.  BIOS or Device files are not tested.  ROMs "
                      "requiring a BIOS or Device that has changed will not be listed here.\n\n\n"
                      "Added\t\n\nNo additions found.\n\n\nRemoved\t\n\nNo removals found.\n\n\n"
                      "Changed\t\n\nNo changes found.\n");
    EXPECT_EQ(testenv::readAll(output("changedroms.txt")), "an earlier report\r\n");
    expectControlsBack();
}

TEST_F(WhatROMsChangedTest, ElapsedTimeInSecondsOrMinutes)
{
    useFixtures();
    struct Case {
        qint64 ms;
        QString shown;
    } cases[] = {{59400, " Elapsed Time: 59 Seconds"},
                 {59500, " Elapsed Time: 1 Minute(s)"},
                 {90000, " Elapsed Time: 2 Minute(s)"},
                 {150000, " Elapsed Time: 2 Minute(s)"}};  // 2.5 rounds to even
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // The fake clock advances by step, so each run measures exactly c.ms.
        fakes.clock.step = c.ms;
        prog->tools().CompareCRCInfos();
        EXPECT_EQ(f().lblPanel[1]->text(), c.shown);
        // The elapsed-time label must use the same text colour as lblToggle, not a colour of its
        // own.
        EXPECT_EQ(f().lblPanel[1]->palette().color(QPalette::WindowText),
                  f().lblToggle->palette().color(QPalette::WindowText));
    }
}

TEST_F(WhatROMsChangedTest, DamagedSideFileIsShownOnThePage)
{
    QFile::copy(testenv::fixture("tools/crcinfo.txt"), output("crcinfo.txt"));
    // The second line has two fields where three belong, so reading stops there.
    testenv::writeAll(output("crcinfolast.txt"), "\"dkong\",\"Donkey Kong\",\"a=1;\"\r\n\"galaga\",\"Galaga\"\r\n");

    prog->tools().CompareCRCInfos();
    // The error, with its line number, is written to the page rather than shown in a box, and no
    // report file is created.
    EXPECT_EQ(page(), "Error: 62 Input past end of file: crcinfolast.txt, line 2 holds 2 fields where 3 belong\n"
                      "Line Number: 60");
    EXPECT_FALSE(QFile::exists(output("changedroms.txt")));
    EXPECT_TRUE(f().lblPanel[1]->text().startsWith(" Elapsed Time: "));
    EXPECT_TRUE(fakes.prompter.messages.empty());
    expectControlsBack();
}

}  // namespace
}  // namespace launchtest
