// The view switches, the snapshot pane, the list refreshes and the All list's
// panel on a real main window whose lists hold the test databases.
#include "app/start_up.h"
#include "loaded_window.h"
#include "machines/list_columns.h"
#include "shell/uc_menu.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

namespace {

namespace ac = machines::arcade_col;
namespace oc = machines::other_col;

enum class V { All, Available, Unavailable, Other };

struct ViewCase {
    const char* name;
    V view;
    const char* caption;  // the list frame's caption (arcade views)
    bool startEnabled;    // for the row the case selects
    bool launchBoxes;
    bool startDefault;
};

// pacman's and vsmario's archives are in the ROM folder; noroms needs none.
LoadedWindow* Loaded()
{
    return new LoadedWindow(testenv::readAll(testenv::fixture("lists/arcadeinfo.txt")), {"pacman", "vsmario"},
                            testenv::readAll(testenv::fixture("lists/otherinfo.txt")));
}

platform::ListView* ListOf(frmMain& f, V v)
{
    switch (v) {
    case V::All: return f.lvAll;
    case V::Available: return f.lvAvailable;
    case V::Unavailable: return f.lvUnavailable;
    case V::Other: return f.lvMESSMachine;
    }
    return nullptr;
}

void Switch(machines::MachineLists& lists, V v)
{
    switch (v) {
    case V::All: return lists.ViewAllArcade();
    case V::Available: return lists.ViewAvailableArcade();
    case V::Unavailable: return lists.ViewUnavailableArcade();
    case V::Other: return lists.ViewOther();
    }
}

// Row `i` of the list, or the row whose short name is `rom`.
int RowOf(platform::ListView& lv, const QString& rom, bool other)
{
    for (int i = 0; i < lv.count(); ++i)
        if (lv.item(i).subItem(other ? int(oc::ROM) : int(ac::ROM)) == rom) return i;
    return -1;
}

const ViewCase kViews[] = {
    // In the All list the case selects noroms, which needs no archive.
    {"All", V::All, "All Arcade Machines", true, true, true},
    {"Available", V::Available, "Available Arcade Machines", true, true, true},
    {"Unavailable", V::Unavailable, "Unavailable Arcade Machines", false, false, false},
    // The other-machines view leaves Start the default button (Enter starts the machine).
    {"Other", V::Other, "", true, false, true},
};

TEST(ViewSwitch, EveryViewWithAndWithoutASelectedRow)
{
    for (const ViewCase& c : kViews)
        for (const bool selected : {true, false})
            for (const bool filters : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (selected ? ", a row selected" : ", no row selected") +
                             (filters ? ", filters on" : ""));
                std::unique_ptr<LoadedWindow> w(Loaded());
                frmMain& f = w->f;
                f.show();
                w->g.blnFilters = filters;
                // Come from another view: the other-machines view for the arcade ones.
                Switch(w->lists(), c.view == V::Other ? V::All : V::Other);
                // As another arcade view may leave them: the switch decides which stays enabled.
                for (V each : {V::All, V::Available, V::Unavailable}) ListOf(f, each)->setEnabled(true);
                platform::ListView& lv = *ListOf(f, c.view);
                ASSERT_GT(lv.count(), 2);
                const bool other = c.view == V::Other;
                int want = 0;
                if (selected) {
                    want = c.view == V::All ? RowOf(lv, "noroms", false) : other ? RowOf(lv, "free", true) : 2;
                    lv.setSelectedItem(lv.item(want));
                } else {
                    lv.setSelectedItem({});
                }
                const QString rom = lv.item(want).subItem(other ? int(oc::ROM) : int(ac::ROM));

                Switch(w->lists(), c.view);

                EXPECT_TRUE(w->messages().isEmpty()) << w->messages().join('\n').toStdString();
                EXPECT_FALSE(w->env.prog.ended());
                EXPECT_EQ(w->g.blnMESSView, other);
                if (!other) {
                    EXPECT_EQ(w->g.strListView, c.caption);
                    EXPECT_EQ(f.fraList->title(), QString(c.caption) + (filters ? " *" : ""));
                    EXPECT_EQ(f.lblPanel[0]->text(), "Machines: " + QString::number(lv.count()));
                }
                UCMenu& m = *f.UCMenu1;
                EXPECT_EQ(m.MViewAll()->Checked(), c.view == V::All);
                EXPECT_EQ(m.MViewAvailable()->Checked(), c.view == V::Available);
                EXPECT_EQ(m.MViewUnavailable()->Checked(), c.view == V::Unavailable);
                EXPECT_EQ(m.MViewMESSMachines()->Checked(), other);
                for (V each : {V::All, V::Available, V::Unavailable}) {
                    platform::ListView* l = ListOf(f, each);
                    EXPECT_EQ(l->isEnabled(), each == c.view) << l->objectName().toStdString();
                    if (each == c.view) {
                        EXPECT_TRUE(l->isVisible()) << l->objectName().toStdString();
                    }
                }
                EXPECT_EQ(f.lvMESSMachine->isVisible(), other);
                EXPECT_EQ(f.lvMESSSoftware->isVisible(), other);
                EXPECT_EQ(f.picMESSSoftware->isVisible(), other);

                // The row chosen, or the first row when none was, is selected and shown.
                EXPECT_EQ(lv.selectedItem(), lv.item(want));
                EXPECT_EQ(f.lblPanel[2]->text(), rom);
                // The All list's first row (bootcap) and the other list's (a2600) need
                // files that are not there; noroms and free need none.
                const bool usable = c.view == V::All ? rom == "noroms" : other ? rom == "free" : c.startEnabled;
                const bool launch = c.view == V::All ? usable : c.launchBoxes;
                EXPECT_EQ(f.cmdStart->isEnabled(), usable);
                EXPECT_EQ(f.lblBLinks[4]->isEnabled(), usable);
                EXPECT_EQ(f.cmdStart->isDefault(), c.startDefault);
                for (QCheckBox* b : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback})
                    EXPECT_EQ(b->isEnabled(), launch) << b->objectName().toStdString();
                EXPECT_EQ(f.cmdMAMESettings->isEnabled(), !other);
                EXPECT_EQ(f.cmdMESSSettings->isEnabled() || f.lblBLinks[1]->isEnabled(), other);
            }
}

TEST(ViewShots, OnAndOffInEveryViewWithAndWithoutASelectedRow)
{
    for (const ViewCase& c : kViews)
        for (const bool selected : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (selected ? ", a row selected" : ", no row selected"));
            std::unique_ptr<LoadedWindow> w(Loaded());
            frmMain& f = w->f;
            f.resize(1000, 700);
            f.show();
            Switch(w->lists(), c.view);
            w->g.blnSnapshots = false;
            platform::ListView& lv = *ListOf(f, c.view);
            const bool other = c.view == V::Other;
            lv.setSelectedItem(selected ? lv.item(1) : platform::ListItem());
            const int want = selected ? 1 : 0;

            w->lists().ViewShots();

            EXPECT_TRUE(w->messages().isEmpty()) << w->messages().join('\n').toStdString();
            EXPECT_TRUE(w->g.blnSnapshots);
            EXPECT_TRUE(f.UCMenu1->MViewShots()->Checked());
            EXPECT_EQ(lv.selectedItem(), lv.item(want));
            // A row selected without a click has not been shown yet; the first row is shown.
            if (!selected) {
                EXPECT_EQ(f.lblPanel[2]->text(), lv.item(0).subItem(other ? int(oc::ROM) : int(ac::ROM)));
            }
            // 510 twips (34 pixels) beside the snapshot; 360 twips (24 pixels) without it.
            for (platform::ListView* l : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSSoftware, f.lvMESSMachine})
                EXPECT_EQ(l->width(), f.fraList->width() - (f.imgShots->width() + 34)) << l->objectName().toStdString();

            w->lists().ViewShots();
            EXPECT_TRUE(w->messages().isEmpty());
            EXPECT_FALSE(w->g.blnSnapshots);
            EXPECT_FALSE(f.UCMenu1->MViewShots()->Checked());
            EXPECT_EQ(lv.selectedItem(), lv.item(want));
            for (platform::ListView* l : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSSoftware, f.lvMESSMachine})
                EXPECT_EQ(l->width(), f.fraList->width() - 24) << l->objectName().toStdString();
        }
}

// The rows' short names, top to bottom.
QStringList Roms(platform::ListView& lv, int column)
{
    QStringList out;
    for (int i = 0; i < lv.count(); ++i) out << lv.item(i).subItem(column);
    return out;
}

// A refresh reloads the list and shows it as it was sorted; the machine
// selected before is not looked for again: the first row is selected and shown.
TEST(RefreshLists, ArcadeRefreshKeepsTheViewAndItsSortAndSelectsTheFirstRow)
{
    for (const ViewCase& c : {kViews[0], kViews[1], kViews[2]}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LoadedWindow> w(Loaded());
        frmMain& f = w->f;
        f.show();
        Switch(w->lists(), c.view);
        platform::ListView& lv = *ListOf(f, c.view);
        // Sorted by Year, then descending, as two header clicks leave it.
        auto click = [&] {
            if (c.view == V::All) w->lists().lvAll_ColumnClick(ac::Year + 1);
            else if (c.view == V::Available) w->lists().lvAvailable_ColumnClick(ac::Year + 1);
            else w->lists().lvUnavailable_ColumnClick(ac::Year + 1);
        };
        click();
        click();
        ASSERT_EQ(lv.sortKey(), ac::Year);
        ASSERT_EQ(lv.sortOrder(), 1);
        const QStringList order = Roms(lv, ac::ROM);
        lv.setSelectedItem(lv.item(2));
        // Reloaded from the database, which has gained a machine meanwhile.
        testenv::writeAll(w->env.dir.path() + "/output/arcadeinfo.txt",
                          testenv::readAll(testenv::fixture("lists/arcadeinfo.txt")) +
                              "\"newer\",\"Newer Game\",\"2001\",\"Good\",\"Good\",\"Good\",\"Good\",\"Joy\",\"Maker\","
                              "\"Raster\",\"256x224\",\"Horizontal\",\"60\",\"Parent\",\"x.cpp\",\"N/A\",\"Yes\",\"No\","
                              "\"No\",\"Maze\"\r\n");

        w->lists().RefreshListsArcade();

        EXPECT_TRUE(w->messages().isEmpty()) << w->messages().join('\n').toStdString();
        EXPECT_EQ(w->g.strListView, c.caption);
        EXPECT_TRUE(lv.isVisible());
        EXPECT_EQ(lv.sortKey(), ac::Year);
        EXPECT_EQ(lv.sortOrder(), 1);
        EXPECT_EQ(lv.headerArrow(ac::Year), 1);
        QStringList expected = order;
        if (c.view != V::Available) expected << "newer";
        QStringList now = Roms(lv, ac::ROM);
        EXPECT_EQ(QSet<QString>(now.begin(), now.end()), QSet<QString>(expected.begin(), expected.end()));
        for (int i = 1; i < lv.count(); ++i)
            EXPECT_GE(lv.item(i - 1).subItem(ac::Year), lv.item(i).subItem(ac::Year)) << i;
        if (c.view != V::Available) {
            EXPECT_EQ(now.first(), "newer");  // 2001 sorts first, descending
        }
        EXPECT_EQ(lv.selectedItem(), lv.item(0));
        EXPECT_EQ(f.lblPanel[2]->text(), lv.item(0).subItem(ac::ROM));
        EXPECT_EQ(f.lblPanel[0]->text(), "Machines: " + QString::number(lv.count()));
        // Everything the refresh took away is back.
        EXPECT_TRUE(f.cmdExit->isEnabled());
        EXPECT_TRUE(f.lblBLinks[3]->isEnabled());
        for (QLabel* l : f.lblMLinks) EXPECT_TRUE(l->isEnabled()) << l->objectName().toStdString();
        EXPECT_TRUE(f.lblToggle->isVisible());
        EXPECT_TRUE(f.cmdMAMESettings->isEnabled());
        EXPECT_TRUE(f.cmdFind->isEnabled());
        EXPECT_EQ(f.chkAutoSave->isEnabled(), c.launchBoxes);
        EXPECT_LT(f.children().indexOf(f.fraPleaseWait), f.children().indexOf(f.fraList));
    }
}

TEST(RefreshLists, OtherRefreshKeepsTheSortAndSelectsTheFirstMachine)
{
    for (const bool filters : {false, true}) {
        SCOPED_TRACE(filters ? "filters on" : "filters off");
        std::unique_ptr<LoadedWindow> w(Loaded());
        frmMain& f = w->f;
        f.show();
        w->g.blnFilters = filters;
        w->lists().ViewOther();
        platform::ListView& lv = *f.lvMESSMachine;
        w->lists().lvMESSMachine_ColumnClick(oc::ROM + 1);
        w->lists().lvMESSMachine_ColumnClick(oc::ROM + 1);  // short name, descending
        ASSERT_EQ(lv.sortKey(), oc::ROM);
        ASSERT_EQ(lv.sortOrder(), 1);
        const QStringList order = Roms(lv, oc::ROM);
        ASSERT_EQ(order, (QStringList{"free", "cdsys", "cdonly", "a2600p", "a2600"}));
        lv.setSelectedItem(lv.item(3));

        w->lists().RefreshListsOther();

        EXPECT_TRUE(w->messages().isEmpty()) << w->messages().join('\n').toStdString();
        EXPECT_TRUE(w->g.blnMESSView);
        EXPECT_TRUE(f.UCMenu1->MViewMESSMachines()->Checked());
        EXPECT_EQ(lv.sortKey(), oc::ROM);
        EXPECT_EQ(lv.sortOrder(), 1);
        EXPECT_EQ(Roms(lv, oc::ROM), order);
        EXPECT_EQ(lv.selectedItem(), lv.item(0));
        EXPECT_EQ(f.lblPanel[2]->text(), "free");
        EXPECT_EQ(f.fraList->title(), filters ? "Free Machine *" : "Free Machine");
        EXPECT_TRUE(f.cmdExit->isEnabled());
        EXPECT_TRUE(f.cmdMESSSettings->isEnabled());
        EXPECT_FALSE(f.cmdMAMESettings->isEnabled());
        EXPECT_TRUE(f.picMESSSoftware->isVisible());
        EXPECT_LT(f.children().indexOf(f.fraPleaseWait), f.children().indexOf(f.fraList));
    }
}

// The All list's panel tests the machine's files when its row is shown, and
// Start and the launch boxes follow what it found.
TEST(ShowPanelAll, StartAndLaunchBoxesFollowTheRowsAvailability)
{
    std::unique_ptr<LoadedWindow> w(Loaded());
    frmMain& f = w->f;
    f.show();
    w->lists().ViewAllArcade();
    testenv::writeAll(w->env.dir.path() + "/settings/vsmario.cfg", "");
    testenv::writeAll(w->roms + "/kof98.7z", "7z");
    struct Case {
        const char* rom;
        const char* status;  // "Unavailable": Start and the launch boxes disabled
    } cases[] = {
        {"pacmanc", "Unavailable"},         // a clone without its own archive
        {"noroms", "Raster Settings"},     // needs no archive
        {"pacman", "Raster Settings"},      // its .zip
        {"mslug", "Unavailable"},           // its BIOS named, no archive
        {"vsmario", "Custom Settings"},     // its .zip and its own settings file
        {"kof98", "Raster Settings"},       // its .7z
        {"kof98a", "Unavailable"},
    };
    f.chkAutoRun->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rom);
        const int row = RowOf(*f.lvAll, c.rom, false);
        ASSERT_GE(row, 0);
        f.lvAll->setSelectedItem(f.lvAll->item(row));
        f.chkRecord->setChecked(true);
        w->lists().ShowPanelAll();
        const bool available = QString(c.status) != "Unavailable";
        EXPECT_EQ(f.lblPanel[6]->text(), c.status);
        EXPECT_EQ(f.lblPanel[2]->text(), c.rom);
        EXPECT_EQ(f.cmdStart->isEnabled(), available);
        EXPECT_EQ(f.lblBLinks[4]->isEnabled(), available);
        for (QCheckBox* b : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback})
            EXPECT_EQ(b->isEnabled(), available) << b->objectName().toStdString();
        // Auto Run is unticked by an unavailable machine and stays so; other ticks stay.
        EXPECT_FALSE(f.chkAutoRun->isChecked());
        EXPECT_TRUE(f.chkRecord->isChecked());
        EXPECT_EQ(f.lvAll->item(row).availability(),
                  available ? platform::Availability::Available : platform::Availability::Unavailable);
    }
    EXPECT_TRUE(w->messages().isEmpty()) << w->messages().join('\n').toStdString();
}

}  // namespace
