// The information page on the main window: the sources it lists, the chosen
// source's report with its bold first line, the error text on the page, and
// the document views of the Help menu.
#include "launch/launch_fixture.h"

#include "core/size_limits.h"
#include "launch/viewers.h"
#include "shell/uc_menu.h"

#include <QGroupBox>
#include <QListWidget>
#include <QTextBlock>
#include <QTextEdit>

#include <archive.h>
#include <archive_entry.h>

namespace launchtest {
namespace {

// The text above the file list on the information page; the page shows it, two blank lines, then a
// status line.
const QString kIntro = "Gallivex supports...\n\ncheat.7z, command.dat, gameinit.dat, history.xml, mameinfo.dat and "
                       "messinfo.dat.\n\nCheat.7z must be in your MAME directory and the other files must be in your "
                       "Gallivex support directory.";

// Builds the launch window with Make(false), and adds helpers to read the page, list the offered
// sources, write support files and pick a source.
class InfoPageTest : public LaunchTest {
protected:
    void SetUp() override { Make(false); }

    launch::Viewers& viewers() { return prog->viewers(); }
    QString page() const { return form->rtfVerify->toPlainText(); }
    // The sources offered in lstInfo, in the order the list shows them.
    QStringList offered() const
    {
        QStringList names;
        for (int i = 0; i < form->lstInfo->count(); ++i) names << form->lstInfo->item(i)->text();
        return names;
    }
    void support(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(data + "/support");
        testenv::writeAll(data + "/support/" + name, bytes);
    }
    // Exactly one item must match; making it current is what shows its report on the page.
    void choose(const QString& name)
    {
        const QList<QListWidgetItem*> items = form->lstInfo->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        form->lstInfo->setCurrentItem(items[0]);
    }
    // A block counts as bold if the format at its start or that of its first fragment is bold,
    // whichever way the page set it.
    bool bold(int block) const
    {
        const QTextBlock b = form->rtfVerify->document()->findBlockByNumber(block);
        return QTextCursor(b).charFormat().fontWeight() == QFont::Bold ||
               b.begin().fragment().charFormat().fontWeight() == QFont::Bold;
    }
};

// With no source the page still opens: the title is set, the list frame is disabled, lstInfo is
// shown empty and the status reads "No files found."
TEST_F(InfoPageTest, NoSourcesFound)
{
    viewers().Info();
    EXPECT_EQ(f().fraVerify->title(), "Information");
    EXPECT_EQ(g().intPageShown, 1);
    EXPECT_FALSE(f().fraList->isEnabled());
    EXPECT_TRUE(f().lstInfo->isVisible());
    EXPECT_EQ(offered(), QStringList());
    EXPECT_EQ(page(), kIntro + "\n\n\nNo files found.");
    EXPECT_TRUE(f().cmdGameList->isEnabled());
    EXPECT_TRUE(f().cmdExit->isEnabled());
}

// Of the support files only history.xml and mameinfo.dat are offered, since GAMEINIT.DAT and
// command.XML have upper case extensions and folder.dat is a folder; cheat.7z from the MAME folder
// comes first.
TEST_F(InfoPageTest, CheatArchiveFirstThenSupportFilesWithLowerCaseExtensions)
{
    for (const char* name : {"catver.ini", "nplayers.ini", "mameinfo.dat", "history.xml", "GAMEINIT.DAT", "command.XML"})
        support(name, "x");
    QDir().mkpath(data + "/support/folder.dat");
    testenv::writeAll(mame + "/cheat.7z", "7z");
    viewers().Info();
    EXPECT_EQ(offered(), (QStringList{"cheat.7z", "history.xml", "mameinfo.dat"}));
    EXPECT_EQ(page(), kIntro + "\n\n\nSelect the file in the ListBox on the right.");
    EXPECT_EQ(f().lstInfo->currentRow(), -1);

    // Back to the lists: the list goes and is empty for the next opening.
    prog->startUp().ReturnList1();
    // Going back to the lists hides lstInfo and empties it, so the next Info fills it afresh with
    // three names, not six.
    EXPECT_FALSE(f().lstInfo->isVisible());
    EXPECT_EQ(f().lstInfo->count(), 0);
    viewers().Info();
    EXPECT_EQ(offered().size(), 3);
}

TEST_F(InfoPageTest, AClickShowsTheSourceNamedInBoldThenItsText)
{
    support("mameinfo.dat", testenv::readAll(testenv::fixture("launch/mameinfo.dat")));
    support("history.xml", testenv::readAll(testenv::fixture("launch/history.xml")));
    support("other.dat", "$info=pong\n$mame\nNot read\n$end\n");
    support("Command.dat", testenv::readAll(testenv::fixture("launch/command.dat")));
    // The report is looked up by the row's ROM column, here "pacman", not by its key "k.pong".
    f().lvAll->item("k.pong").setSubItem(machines::arcade_col::ROM, "pacman");
    viewers().Info();

    // The page holds the source's name in bold, two blank lines, then the report; only block 0 is
    // bold.
    choose("mameinfo.dat");
    EXPECT_EQ(page(), "mameinfo.dat\n\n\nPac-Man\n----\n0.37b5 [Nicola Salmoria] - first driver\nCopyright \u00A9 "
                      "Namco\n\n");
    EXPECT_TRUE(bold(0));
    EXPECT_FALSE(bold(3));
    EXPECT_FALSE(bold(6));

    choose("history.xml");
    EXPECT_TRUE(page().startsWith("history.xml\n\n\nPac-Man & friends \u00A9 1980 Namco.\n"));
    EXPECT_TRUE(bold(0));
    EXPECT_FALSE(bold(3));

    // A source the viewers do not know shows its name alone; the name in lower case.
    choose("other.dat");
    EXPECT_EQ(page(), "other.dat\n\n\n");
    choose("Command.dat");
    EXPECT_EQ(page(), "command.dat\n\n\nNo information found for this machine.\n");
    EXPECT_TRUE(bold(0));
    EXPECT_FALSE(bold(3));
}

TEST_F(InfoPageTest, ErrorsShowOnThePage)
{
    // The entry for pong has no $end, so reading stops at the end of the file with error 62.
    support("mameinfo.dat", "$info=pong\r\n$mame\r\nPong, cut off");
    support("history.xml", "<history/>\n");
    viewers().Info();
    choose("mameinfo.dat");
    EXPECT_EQ(page(), "Error: 62\nInput past end of file: mameinfo.dat ends inside the entry for pong.");
    EXPECT_FALSE(bold(0));
    EXPECT_TRUE(f().cmdGameList->isEnabled());

    // The file is removed after the list was made, so choosing it gives error 53 with its full
    // path.
    QFile::remove(data + "/support/history.xml");
    choose("history.xml");
    EXPECT_EQ(page(), "Error: 53\nFile not found: " + data + "/support/history.xml");
}

// A source that is no regular file, or that holds a line longer than the text
// limit, shows on the page as unreadable, within bounded memory, and the
// page's commands come back.
TEST_F(InfoPageTest, AnUnreadableSourceShowsOnThePage)
{
    support("history.xml", "<history/>\n");
    support("mameinfo.dat", "");
    viewers().Info();
    // Both changed since the list was made.
    const QString history = data + "/support/history.xml", mameinfo = data + "/support/mameinfo.dat";
    QFile::remove(history);
    // A link to /dev/zero is no regular file and gives error 57 rather than being read.
    ASSERT_TRUE(QFile::link("/dev/zero", history));
    // A sparse file whose one line is four times the text limit, for error 7.
    testenv::writeSparse(mameinfo, "$info=pong\n$mame\nPong ", 4 * core::kTextLimitBytes, "\n$end\n");
    struct Case {
        const char* source;
        QString page;
    } cases[] = {
        {"history.xml", "Error: 57\nCannot read " + history + ": not a file"},
        {"mameinfo.dat", "Error: 7\n" + mameinfo + " holds a line longer than 64 MB, so Gallivex does not read it."},
    };
    for (const Case& c : cases) {
        // Clearing the current row first makes each choice a fresh change of the current item.
        f().lstInfo->setCurrentRow(-1);
        {
            // The memory cap holds only while the source is read: two text limits plus 64 MB, well
            // under the whole line.
            testenv::MemoryLimit memory(2 * core::kTextLimitBytes + (64 << 20));
            choose(c.source);
        }
        EXPECT_EQ(page(), c.page);
        EXPECT_TRUE(f().cmdGameList->isEnabled());
    }
}

TEST_F(InfoPageTest, CheatsOfTheSelectedMachineFromTheMameFolder)
{
    // Writes a 7z archive with libarchive holding pong.xml, whose one cheat's desc is what the
    // page must show.
    struct archive* a = archive_write_new();
    archive_write_set_format_7zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(mame + "/cheat.7z").constData()), ARCHIVE_OK);
    const QByteArray body = "<mamecheat>\n  <cheat desc=\"Always Serve\">\n</mamecheat>\n";
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, "pong.xml");
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, body.size());
    archive_write_header(a, e);
    archive_write_data(a, body.constData(), size_t(body.size()));
    archive_entry_free(e);
    archive_write_close(a);
    archive_write_free(a);

    viewers().Info();
    choose("cheat.7z");
    EXPECT_EQ(page(), "cheat.7z\n\n\nAlways Serve\n");
    // The cheats are taken out of the archive without leaving any file in the temp folder.
    EXPECT_EQ(QDir(data + "/temp").entryList(QDir::Files), QStringList());
}

TEST_F(InfoPageTest, OtherMachineWithTheSelectedSoftware)
{
    support("history.xml", testenv::readAll(testenv::fixture("launch/history.xml")));
    g().strListView = "";
    g().blnMESSView = true;
    machines::DesignOtherMachineColumns(*f().lvMESSMachine);
    platform::ListItem machine = f().lvMESSMachine->add("k.a2600", "Atari 2600");
    machine.setSubItem(machines::other_col::ROM, "a2600");
    f().lvMESSMachine->setSelectedItem(machine);
    f().strLoadedSoftwareMachine = "a2600";
    ListViewControl& software = *f().lvMESSSoftware;
    while (software.columnCount() < 10) software.addColumn(QString());
    platform::ListItem row = software.add("k.pacman", "Pac-Man (USA)");
    row.setSubItem(5, "pacman");
    row.setSubItem(8, "a2600");
    software.setSelectedItem(row);
    // The software is looked up only while panel 6 shows a status; then its history follows the
    // machine's under "*** Software ***".
    f().lblPanel[6]->setText("Other Settings");
    viewers().Info();
    choose("history.xml");
    EXPECT_EQ(page(), "history.xml\n\n\nAtari VCS \u00A9 1977 Atari.\n\n\n*** Software ***\n\nPac-Man (c) 1982 Atari & "
                      "Namco.\nIt's the home version.\n\n");

    // Without a status on the panel the software is not looked for.
    f().lblPanel[6]->clear();
    f().lstInfo->setCurrentRow(-1);
    choose("history.xml");
    EXPECT_EQ(page(), "history.xml\n\n\nAtari VCS \u00A9 1977 Atari.\n\n");
}

class DocumentViewTest : public InfoPageTest {};

// With no help file a message is shown and the page stays closed; with one, its text shows as
// stored except that CRLF becomes LF.
TEST_F(DocumentViewTest, TheHelpTextAsStoredOrWhereItIsMissing)
{
    g().strAppPath = tmp.path() + "/App";
    viewers().GallivexHelp();
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(fakes.prompter.messages[0].text, "Cannot find gallivex.txt!");
    EXPECT_EQ(fakes.prompter.messages[0].title, "Gallivex Info");
    EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Information);
    EXPECT_EQ(g().intPageShown, 0);
    EXPECT_TRUE(f().fraList->isEnabled());

    testenv::writeAll(g().strAppPath + "/support/gallivex.txt", "*Stars* and C:\\back\\slashes\r\nstay.\r\n");
    viewers().GallivexHelp();
    EXPECT_EQ(f().fraVerify->title(), "Gallivex Info");
    EXPECT_EQ(g().intPageShown, 1);
    EXPECT_EQ(page(), "*Stars* and C:\\back\\slashes\nstay.\n");

    // The help text that comes with the program.
    g().strAppPath = GALLIVEX_SOURCE_DIR;
    viewers().GallivexHelp();
    EXPECT_TRUE(page().startsWith("Gallivex - a front-end for MAME"));
    EXPECT_TRUE(page().contains("Information shows what is known about the selected machine."));
}

TEST_F(DocumentViewTest, MameDocumentsLoseTheirMarkupAndNameAMissingFile)
{
    // Starts with a CR, which the expected message keeps as given.
    const QString kComes = "\rThis file comes with MAME and should be in a sub-folder in the docs directory.";
    struct Case {
        std::function<void(launch::Viewers&)> view;
        QString heading;
        QStringList files;  // under <MAME>/docs/source
    } cases[] = {
        {[](launch::Viewers& v) { v.MAMEDefaultKeys(); }, "MAME Default Keys", {"usingmame/defaultkeys.rst"}},
        {[](launch::Viewers& v) { v.MAMEBGFX(); }, "MAME BGFX", {"bgfx/bgfx.rst"}},
        {[](launch::Viewers& v) { v.MAMEGLSL(); }, "MAME GLSL", {"advanced/glsl.rst"}},
        {[](launch::Viewers& v) { v.MAMEHLSL(); }, "MAME HLSL", {"advanced/hlsl.rst"}},
        {[](launch::Viewers& v) { v.MAMECommandLines(); }, "MAME Command-Line Options",
         {"commandline/commandline-all.rst", "commandline/windowsconfig.rst"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        const QString docs = mame + "/docs/source/";
        // Each missing file in turn is named, the first one first; the page stays closed.
        for (const QString& file : c.files) {
            fakes.prompter.messages.clear();
            // Each attempt starts from the lists, so page 0 after it shows the view did not open.
            prog->startUp().ReturnList1();
            c.view(viewers());
            ASSERT_EQ(fakes.prompter.messages.size(), 1u);
            // The message names the file without its first folder, e.g. "defaultkeys.rst" for
            // "usingmame/defaultkeys.rst".
            EXPECT_EQ(fakes.prompter.messages[0].text, "Cannot find " + file.mid(file.indexOf('/') + 1) + "." + kComes);
            EXPECT_EQ(fakes.prompter.messages[0].title, c.heading);
            EXPECT_EQ(g().intPageShown, 0);
            testenv::writeAll(docs + file, ("**" + file + "** uses \\*emphasis\\* and C:\\\\path\r\n").toUtf8());
        }
        fakes.prompter.messages.clear();
        c.view(viewers());
        EXPECT_TRUE(fakes.prompter.messages.empty());
        EXPECT_EQ(f().fraVerify->title(), c.heading);
        EXPECT_EQ(g().intPageShown, 1);
        QStringList texts;
        for (const QString& file : c.files) texts << file + " uses emphasis and C:path\n";
        // Documents of several files show one after the other, two blank lines apart.
        EXPECT_EQ(page(), texts.join("\n\n\n"));
    }
}

// The bold first line of an information report does not carry over to a document shown after it.
TEST_F(DocumentViewTest, ADocumentAfterTheInformationPageIsNotBold)
{
    support("other.dat", "x");
    viewers().Info();
    choose("other.dat");
    ASSERT_TRUE(bold(0));
    g().strAppPath = GALLIVEX_SOURCE_DIR;
    viewers().GallivexHelp();
    EXPECT_FALSE(bold(0));
}

}  // namespace
}  // namespace launchtest
