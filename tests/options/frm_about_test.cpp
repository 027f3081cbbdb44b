/*
 * Tests the About box. While it is open it stops the main window's ticker timer. It shows the
 * title and version, asks MAME for its version through a process on request, and behind a check
 * box lists one kind of extra file at a time — artwork, icons, cheats, support files or samples —
 * with a count. AboutEnv supplies a main window, ExtrasEnv copies a fixture tree into the
 * temporary folder and points Globals at it, and fakeMameFolder gives a test its own copy of a
 * fake executable. Errors go to the fake prompter, and the web link goes to the fake desktop
 * service.
 */
#include "options/frm_about.h"

#include "core/program.h"
#include "frm_options_env.h"
#include "main_window_env.h"
#include "shell/frm_main.h"
#include "test_env.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using core::Folder;
using core::Globals;

using AboutEnv = MainWindowEnv;

namespace {

// The extras fixture copied into `to`: a MAME folder with icons and the cheat
// archive, two artwork folders, samples and support files.
void copyTree(const QString& from, const QString& to)
{
    // The iterator yields files only, so each file's parent folder is made before the copy. The
    // copy's result is not checked.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Swaps the from prefix for to, so from/a/b.zip becomes to/a/b.zip.
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

// realProcesses is passed through to OptionsEnv. Artwork is given as two entries in
// arrArtworkPaths, which is the list the box reads.
struct ExtrasEnv : OptionsEnv {
    explicit ExtrasEnv(bool realProcesses = false) : OptionsEnv(realProcesses)
    {
        copyTree(testenv::fixture("about"), d + "/x");
        Globals& g = prog.g;
        g.strPath[Folder::MAME] = d + "/x/mame";
        g.strExecutable = "mame";
        g.arrArtworkPaths = {d + "/x/artwork1", d + "/x/artwork2"};
        g.strPath[Folder::Sam] = d + "/x/samples";
        // Support files such as catver.ini are found under the copied tree.
        g.strDataPath = d + "/x";
    }
};

// The fake MAME in a folder of the test's own (it writes its arguments where it runs).
QString fakeMameFolder(const QString& d)
{
    // A copy per test, because the fake writes its arguments in the folder it runs from. The owner
    // read, write and execute permissions let it be started.
    const QString folder = d + "/fake-mame";
    QDir().mkpath(folder);
    QFile::copy(testenv::fixture("fake-mame/mame"), folder + "/mame");
    QFile::setPermissions(folder + "/mame", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QStringList listed(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// Sends a button-free move at local point (2, 2) straight to the widget, which is enough to
// trigger hover handling without a real pointer.
void moveOver(QWidget* w)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

}  // namespace

// The ticker rests while the box is open; Close, Escape or the window's close
// button start it again unless the user switched the ticker off.
TEST(frmAbout, TickerRestsWhileOpenAndResumesUnlessSwitchedOff)
{
    // Four runs: ticker on or off, each closed with Close or with Escape.
    for (bool noScroll : {false, true})
        for (bool escape : {false, true}) {
            SCOPED_TRACE(noScroll ? "ticker switched off" : "ticker on");
            SCOPED_TRACE(escape ? "Escape" : "Close");
            AboutEnv env;
            env.prog.g.blnNoScroll = noScroll;
            // The timer is started before the box exists, so the test sees the box stop it.
            env.frm->tmrScroll->start();
            options::frmAbout box(env.prog, env.frm);
            EXPECT_FALSE(env.frm->tmrScroll->isActive());
            EXPECT_EQ(box.imgTitle->accessibleName(), QStringLiteral("Gallivex"));
            EXPECT_EQ(box.lblVersion->text(), QStringLiteral("Version 10.4.0"));
            EXPECT_TRUE(box.fraOther->isHidden());
            EXPECT_TRUE(box.lblMAMEVersion->text().isEmpty());
            EXPECT_TRUE(box.cmdVersion->isEnabled());
            box.show();
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&box, &key);
            } else {
                box.cmdClose->click();
            }
            // The timer runs again only when blnNoScroll is false.
            EXPECT_EQ(env.frm->tmrScroll->isActive(), !noScroll);
            EXPECT_FALSE(box.isVisible());
            EXPECT_TRUE(box.imgMe->isHidden());
        }
}

// Skipped when MAME is not installed. After one click the version button is disabled, so the
// version is asked for once. The credits are hidden to make room for it.
TEST(frmAbout, RealMameVersionShowsOnce)
{
    const QString mame = testenv::realMame();
    if (mame.isEmpty()) GTEST_SKIP() << "MAME is not installed";
    OptionsEnv env(true);
    const testenv::RealMameFolder real;
    env.prog.g.strPath[Folder::MAME] = real.folder();
    env.prog.g.strExecutable = "mame";
    options::frmAbout box(env.prog);
    box.cmdVersion->click();
    EXPECT_EQ(box.lblMAMEVersion->text(), "MAME Version: 0.251");
    EXPECT_TRUE(box.lblCredits->isHidden());
    EXPECT_FALSE(box.cmdVersion->isEnabled());
    EXPECT_TRUE(box.cmdClose->isEnabled());
}

TEST(frmAbout, AnExecutableWithoutAVersionGivesTheCaptionAlone)
{
    OptionsEnv env(true);
    env.prog.g.strPath[Folder::MAME] = fakeMameFolder(env.d);
    env.prog.g.strExecutable = "mame";  // answers -version with an error
    options::frmAbout box(env.prog);
    box.cmdVersion->click();
    // The caption alone, with nothing after it, and the button is still disabled.
    EXPECT_EQ(box.lblMAMEVersion->text(), "MAME Version: ");
    EXPECT_FALSE(box.cmdVersion->isEnabled());
}

// Ticking chkOther shows the extras frame with artwork chosen. Each list comes out in
// case-insensitive alphabetical order, and each file keeps the case of its extension.
TEST(frmAbout, ExtrasListEachKindFromItsFolder)
{
    ExtrasEnv env;
    options::frmAbout box(env.prog);
    box.chkOther->click();
    EXPECT_FALSE(box.fraOther->isHidden());
    EXPECT_TRUE(box.optArtwork->isChecked());
    // Several artwork folders: the list ends on the last one.
    EXPECT_EQ(listed(box.flbExtras), (QStringList{"alpha.zip", "Beta.ZIP"}));
    EXPECT_EQ(box.lblTotal->text(), "2");

    struct Kind {
        QRadioButton* option;
        QStringList files;
    } kinds[] = {
        {box.optIcons, {"galaxian.ICO", "pacman.ico"}},
        {box.optCheats, {"cheat.7z"}},
        {box.optOthersApp, {"catver.ini", "command.dat", "history.xml", "other.txt"}},
        {box.optSamples, {"005.zip", "zaxxon.7z"}},
        {box.optArtwork, {"alpha.zip", "Beta.ZIP"}},
    };
    // Artwork comes last in kinds, which shows that going back to a kind lists it again instead of
    // keeping the previous list.
    for (const Kind& k : kinds) {
        k.option->click();
        EXPECT_EQ(listed(box.flbExtras), k.files) << k.option->text().toStdString();
        EXPECT_EQ(box.lblTotal->text(), QString::number(k.files.size()));
    }
    // With every folder present, no message is shown.
    EXPECT_TRUE(env.fakes.prompter.messages.empty());

    // Unticking restores the credits and enables the version button again.
    box.chkOther->click();
    EXPECT_TRUE(box.fraOther->isHidden());
    EXPECT_FALSE(box.lblCredits->isHidden());
    EXPECT_TRUE(box.cmdVersion->isEnabled());
}

// One folder in the artwork list is missing, and that alone gives the artwork message, even though
// the other folder exists. The messages come in click order: artwork on ticking chkOther, then
// icons, then samples.
TEST(frmAbout, MissingFoldersGiveTheirMessages)
{
    ExtrasEnv env;
    QDir(env.d + "/x/mame/icons").removeRecursively();
    QDir(env.d + "/x/samples").removeRecursively();
    env.prog.g.arrArtworkPaths = {env.d + "/x/artwork1", env.d + "/x/nothing"};
    options::frmAbout box(env.prog);
    box.chkOther->click();
    box.optIcons->click();
    box.optSamples->click();
    const auto& m = env.fakes.prompter.messages;
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text, "Error in optArtwork_Click.\n\nThis might mean you do not have an Artwork folder.");
    EXPECT_EQ(m[0].title, "Artwork");
    EXPECT_EQ(m[1].text, "Error in optIcons_Click.\n\nThis might mean you do not have an Icons folder.");
    EXPECT_EQ(m[1].title, "Icons");
    EXPECT_EQ(m[2].text, "Error in optSamples_Click.\n\nThis might mean you do not have a Samples folder.");
    EXPECT_EQ(m[2].title, "Samples");
    for (const auto& msg : m) EXPECT_EQ(msg.icon, platform::Icon::Information);
    // Nothing of another kind stays listed under a failed one.
    EXPECT_EQ(box.flbExtras->count(), 0);
    // The box stays usable after the errors.
    EXPECT_TRUE(box.isEnabled());
}

// Gives the cheat archive a known modification time, then expects the label to show it in the
// system locale's short format.
TEST(frmAbout, CheatArchiveDateAndWhatArtworkDoesWithIt)
{
    ExtrasEnv env;
    const QDateTime stamp(QDate(2023, 4, 5), QTime(6, 7, 8));
    {
        QFile cheat(env.d + "/x/mame/cheat.7z");
        ASSERT_TRUE(cheat.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cheat.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    options::frmAbout box(env.prog);
    box.chkOther->click();
    // With Artwork listed, a click on a file does nothing.
    box.flbExtras->setCurrentRow(0);
    box.flbExtras_Click();
    EXPECT_TRUE(box.lblMAMEVersion->text().isEmpty());

    box.optCheats->click();
    // The button is disabled first to show that a click on a cheat file enables it again.
    box.cmdVersion->setEnabled(false);
    box.flbExtras->setCurrentRow(0);
    box.flbExtras_Click();
    EXPECT_EQ(box.lblMAMEVersion->text(), QLocale::system().toString(stamp, QLocale::ShortFormat));
    EXPECT_TRUE(box.cmdVersion->isEnabled());
    // Artwork after a cheat date empties the label.
    box.optArtwork->click();
    EXPECT_TRUE(box.lblMAMEVersion->text().isEmpty());

    // No cheat archive: an empty list, a count of 0, and a click does nothing.
    QFile::remove(env.d + "/x/mame/cheat.7z");
    box.optCheats->click();
    EXPECT_EQ(box.flbExtras->count(), 0);
    EXPECT_EQ(box.lblTotal->text(), "0");
    // No current item, so the label stays empty.
    box.flbExtras_Click();
    EXPECT_TRUE(box.lblMAMEVersion->text().isEmpty());
}

// Once the version has been fetched, ticking the extras keeps its caption, and the button stays
// disabled.
TEST(frmAbout, ArtworkKeepsTheMameVersionOnDisplay)
{
    ExtrasEnv env(true);
    env.prog.g.strPath[Folder::MAME] = fakeMameFolder(env.d);
    options::frmAbout box(env.prog);
    box.cmdVersion->click();
    box.chkOther->click();
    EXPECT_EQ(box.lblMAMEVersion->text(), "MAME Version: ");
    EXPECT_FALSE(box.cmdVersion->isEnabled());
}

// Hovering underlines the link and shows a pointing-hand cursor; moving over another label stands
// in for leaving it. A click opens the http address through the fake desktop, and a failed open
// gives one information message.
TEST(frmAbout, WebLinkUnderlinesOpensTheSiteAndReportsAFailure)
{
    OptionsEnv env;
    options::frmAbout box(env.prog);
    EXPECT_EQ(box.lblURL->text(), "www.gallivex.org");
    EXPECT_EQ(box.lblURL->toolTip(), "Click Here To Visit The Gallivex Website");
    moveOver(box.lblURL);
    EXPECT_TRUE(box.lblURL->font().underline());
    EXPECT_EQ(box.lblURL->cursor().shape(), Qt::PointingHandCursor);
    moveOver(box.lblAuthor);
    EXPECT_FALSE(box.lblURL->font().underline());

    testenv::leftClick(box.lblURL);
    EXPECT_EQ(env.fakes.desktop.opened, QStringList{"http://www.gallivex.org"});
    EXPECT_TRUE(env.fakes.prompter.messages.empty());

    env.fakes.desktop.openSucceeds = false;
    testenv::leftClick(box.lblURL);
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(env.fakes.prompter.messages[0].text, "Error launching browser.");
    EXPECT_EQ(env.fakes.prompter.messages[0].title, "About Gallivex");
    EXPECT_EQ(env.fakes.prompter.messages[0].icon, platform::Icon::Information);
}
