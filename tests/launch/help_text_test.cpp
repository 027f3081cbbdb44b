// The help text (support/gallivex.txt, shown by Help > Gallivex Info) names
// every command and option of the lists' page by the caption the window shows.
#include "main_window_env.h"

#include "shell/uc_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

QString Shown(QString caption) { return caption.remove(QLatin1Char('&')); }

// The captions of the items a user can see in `menu`, submenus included.
void VisibleCaptions(const QMenu* menu, QStringList& out)
{
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        out << Shown(a->text());
        if (a->menu()) VisibleCaptions(a->menu(), out);
    }
}

TEST(HelpText, NamesEveryCommandAndOptionOfTheListsPage)
{
    QFile file(QStringLiteral(GALLIVEX_SOURCE_DIR "/support/gallivex.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString help = QString::fromUtf8(file.readAll());

    MainWindowEnv env;
    const frmMain& f = *env.frm;
    QStringList captions;
    for (const char* root : {"mnuMain", "mnuView", "mnuTools", "mnuReports", "mnuHelp", "mnuRClick"}) {
        const shell::MenuItem* menu = f.UCMenu1->item(QString::fromLatin1(root));
        ASSERT_TRUE(menu && menu->menu()) << root;
        if (menu != f.UCMenu1->MRClick()) captions << Shown(menu->Caption());
        VisibleCaptions(menu->menu(), captions);
    }
    const QAbstractButton* buttons[] = {f.cmdStart,           f.cmdVerify,          f.cmdInfo,
                                        f.cmdMAMESettings,    f.cmdMESSSettings,    f.cmdFind,
                                        f.cmdExit,            f.chkMESSStringEdit,  f.chkMESSRunNoSoftware,
                                        f.optMESSSoftware[0], f.optMESSSoftware[1], f.chkAutoSave,
                                        f.chkAutoRun,         f.chkRecord,          f.chkPlayback};
    for (const QAbstractButton* b : buttons) captions << Shown(b->text());
    // The menus as a user sees them: the hidden items (LCD Settings..., the Sets
    // submenu, MAME's documents) are not among them.
    ASSERT_GE(captions.size(), 60);
    EXPECT_FALSE(captions.contains("LCD Settings..."));

    QStringList missing;
    for (const QString& c : captions)
        if (!help.contains(c)) missing << c;
    EXPECT_TRUE(missing.isEmpty()) << "not in the help: " << missing.join(" | ").toStdString();
}

// Where users got stuck, the help says what the window does: in the other
// machines' list a double-click on a machine starts nothing, the corner steps
// through four views, Maintenance finds no unneeded ROM files (that section is
// hidden), and the other machines' view waits for an Other ROMs folder.
TEST(HelpText, SaysWhatTheWindowDoesWhereUsersGotStuck)
{
    QFile file(QStringLiteral(GALLIVEX_SOURCE_DIR "/support/gallivex.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString help = QString::fromUtf8(file.readAll());
    const struct {
        const char* text;
        bool said;
    } cases[] = {
        {"A double-click on the machine itself starts nothing", true},
        {"steps through the views: All, Available, Unavailable, and Other Machines", true},
        {"It stays greyed until an Other ROMs folder is set in Options", true},
        {"<Software folder>/<list>/<name>.zip", true},
        {"three views", false},
        {"unneeded", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(help.contains(QLatin1String(c.text), Qt::CaseInsensitive), c.said) << c.text;
}

}  // namespace
