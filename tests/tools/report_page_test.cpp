// Reports that are read from a file: the file on the report page, or a message
// naming the missing report.
#include "launch/launch_fixture.h"

#include "launch/favorites.h"
#include "settings_page/settings_page.h"
#include "tools/tools.h"

#include <QGroupBox>
#include <QTextEdit>

using core::Program;

namespace launchtest {
namespace {

class ReportPageTest : public LaunchTest {
protected:
    void SetUp() override { Make(false); }
};

// Each of four reports is tried twice: with its file missing (one information message, page not
// shown), then present (the file shown on the page, no further message).
TEST_F(ReportPageTest, FileOnThePageOrMissingReportMessage)
{
    struct Case {
        const char* file;
        std::function<void(Program&)> op;
        QString title;
        QString missing;
        QString header;  // the page text before the file's lines
        QString page;    // the page's title, when it is not the message's
    } cases[] = {
        {"changedroms.txt", [](Program& p) { p.tools().WhatROMsChangedReport(); }, "Last What ROMs Changed Report",
         "Cannot find What ROMs Changed report.  You can create one from the Reports pull-down menu above.", "", ""},
        {"rebuilt.txt", [](Program& p) { p.settingsPage().RebuildReport(); }, "Rebuild Settings Report",
         "Cannot find Rebuild Settings report.  You can run Rebuild Settings from the Tools pull-down menu above "
         "and if errors are found it will create one for you.",
         "", "Rebuilt Settings Report"},
        {"arcadechanges.txt", [](Program& p) { p.favorites().FavoriteChangesArcade(); }, "Favorite Arcade Machine Changes",
         "This report does not exist.",
         "These machines have been removed from your favorites list because something about them has changed with "
         "this version of MAME or MAME no longer supports them.  You can add them again if they are still "
         "supported.\n\nNOTE: This list is cumulative.  If you want to reset it, go to the Maintenance screen and "
         "delete the Favorite Arcade Machine Changes report.\n\n\n", ""},
        {"otherchanges.txt", [](Program& p) { p.favorites().FavoriteChangesOther(); }, "Favorite Other Machine Changes",
         "This report does not exist.",
         "These machines have been removed from your favorites list because something about them has changed with "
         "this version of MAME or MAME no longer supports them.  You can add them again if they are still "
         "supported.\n\nNOTE: This list is cumulative.  If you want to reset it, go to the Maintenance screen and "
         "delete the Favorite Other Machine Changes report.\n\n\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The file is deleted first so the first call finds it missing.
        const QString path = data + "/output/" + c.file;
        QFile::remove(path);
        fakes.prompter.messages.clear();
        // Title and page state are reset so each case starts from the same place.
        f().fraVerify->setTitle(QString());
        g().intPageShown = 0;

        c.op(*prog);
        ASSERT_EQ(fakes.prompter.messages.size(), 1u);
        EXPECT_EQ(fakes.prompter.messages[0].text, c.missing);
        EXPECT_EQ(fakes.prompter.messages[0].title, c.title);
        EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Information);
        EXPECT_EQ(g().intPageShown, 0);

        // Any line end is read; the last line needs none.
        testenv::writeAll(path, "pacman\r\nmspacman\rgalaga");
        c.op(*prog);
        // Still one message: showing the file adds none.
        EXPECT_EQ(fakes.prompter.messages.size(), 1u);
        // The Rebuild Settings page has a title different from its message's title.
        EXPECT_EQ(f().fraVerify->title(), c.page.isEmpty() ? c.title : c.page);
        EXPECT_EQ(g().intPageShown, 1);
        EXPECT_FALSE(f().fraList->isEnabled());
        // Any header comes before the file's lines; CRLF and lone CR both become newlines, and the
        // last line is kept without one.
        EXPECT_TRUE(f().rtfVerify->toPlainText().startsWith(c.header + "pacman\nmspacman\ngalaga"));
    }
}

}  // namespace
}  // namespace launchtest
