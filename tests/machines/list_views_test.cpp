// Header-click sorting, the detail panel's status words and the snapshot candidates.
#include "core/globals.h"
#include "machines/availability.h"
#include "machines/detail_panel.h"
#include "machines/list_sorting.h"
#include "machines/snapshot.h"
#include "platform/list_view.h"
#include "test_env.h"

#include <QDir>
#include <QTemporaryDir>
#include "main_window_env.h"
#include "machines/machine_lists.h"
#include "machines/list_columns.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

struct AppFirst {
    AppFirst() { testenv::ensureApp(); }
};

TEST(SortListView, SameColumnFlipsNewColumnAscendsArrowFollows)
{
    AppFirst app;
    platform::ListView lv;
    for (const char* h : {"Machine", "Year", "Manufacturer"}) lv.addColumn(h);
    lv.setSorted(true);
    for (auto [key, text, year] : {std::tuple{"a", "Alpha", "99"}, std::tuple{"b", "Beta", "100"}}) {
        platform::ListItem it = lv.add(key, text);
        it.setSubItem(1, year);
    }
    int savedKey = 0, savedOrder = 0;

    ASSERT_TRUE(machines::ColumnClickSaved(lv, 1, savedKey, savedOrder));  // Machine again: descending
    EXPECT_EQ(lv.sortOrder(), 1);
    EXPECT_EQ(lv.item(0).key(), "b");
    EXPECT_EQ(lv.headerArrow(0), 1);

    ASSERT_TRUE(machines::ColumnClickSaved(lv, 2, savedKey, savedOrder));  // Year: ascending, as text
    EXPECT_EQ(savedKey, 1);
    EXPECT_EQ(savedOrder, 0);
    EXPECT_EQ(lv.item(0).subItem(1), "100");
    EXPECT_EQ(lv.headerArrow(1), 0);
    EXPECT_EQ(lv.headerArrow(0), -1);

    ASSERT_TRUE(machines::ColumnClickSaved(lv, 2, savedKey, savedOrder));
    EXPECT_EQ(savedOrder, 1);
    EXPECT_EQ(lv.headerArrow(1), 1);

    // One row: nothing changes.
    lv.remove(lv.item(QString("a")));
    EXPECT_FALSE(machines::ColumnClickSaved(lv, 3, savedKey, savedOrder));
    EXPECT_EQ(savedKey, 1);
    EXPECT_EQ(lv.headerArrow(1), 1);
}

TEST(DetailPanel, StatusWords)
{
    QTemporaryDir tmp;
    const QString data = tmp.path();
    testenv::writeAll(data + "/settings/custom.cfg", "");
    struct Case {
        const char* rom;
        const char* images;
        const char* status;
    };
    for (const Case& c : {Case{"custom", "Vector", "Custom Settings"}, Case{"r", "Raster, Vector", "Raster Settings"},
                          Case{"v", "Vector", "Vector Settings"}, Case{"l", "LCD", "LCD Settings"},
                          Case{"u", "Unknown", "Raster* Settings"}, Case{"s", "Svg", ""},
                          Case{"", "Raster", "Raster Settings"}}) {
        SCOPED_TRACE(c.rom);
        EXPECT_EQ(machines::AvailableArcadeStatus(data, c.rom, c.images), QString(c.status));
    }
    // The panel's labels show "&" as written: a doubled one would read "&&".
    EXPECT_EQ(machines::PanelTitle("Tom & Jerry"), " Tom & Jerry");
}

// The selection-time test: a ROM Of value also needs an archive; .zip or .7z
// both count; merged sets look for the parent's archive.
TEST(DetailPanel, AvailabilityOnSelection)
{
    QTemporaryDir tmp;
    Globals g;
    g.arrArcadeROMPaths = {tmp.path() + "/roms"};
    testenv::writeAll(tmp.path() + "/roms/zipped.zip", "");
    testenv::writeAll(tmp.path() + "/roms/sevenz.7z", "");
    struct Case {
        const char* rom;
        const char* setType;
        const char* romOf;
        const char* romRequired;
        bool merged;
        bool available;
    };
    for (const Case& c : {Case{"none", "Parent", "N/A", "No", false, true},
                          Case{"none", "Parent", "neogeo", "No", false, false},
                          Case{"zipped", "Parent", "N/A", "Yes", false, true},
                          Case{"sevenz", "Parent", "N/A", "Yes", false, true},
                          Case{"clone", "Clone of zipped", "zipped", "Yes", false, false},
                          Case{"clone", "Clone of zipped", "zipped", "Yes", true, true}}) {
        SCOPED_TRACE(std::string(c.rom) + " " + c.romOf);
        g.blnMergedROMSets = c.merged;
        EXPECT_EQ(machines::IsAvailableOnSelect(c.rom, c.setType, c.romOf, c.romRequired, "No", "No", g), c.available);
    }
}

TEST(Snapshot, Candidates)
{
    QTemporaryDir tmp;
    const QString snap = tmp.path();
    for (const char* f : {"game/0000.png", "game/0003.png", "game.png", "late/0012.png", "late.png", "sys.png",
                          "sys/0001.png"})
        testenv::writeAll(snap + "/" + f, "");
    EXPECT_EQ(machines::FindSnapshot(snap, "game", ""), snap + "/game/0003.png");
    EXPECT_EQ(machines::FindSnapshot(snap, "late", ""), snap + "/late.png");  // only 0000..0009
    EXPECT_EQ(machines::FindSnapshot(snap, "sys", "missing"), snap + "/sys/0001.png");
    EXPECT_EQ(machines::FindSnapshot(snap, "none", ""), QString());
    EXPECT_EQ(machines::SnapshotName("clone", "Clone of game", true), "game");
    EXPECT_EQ(machines::SnapshotName("clone", "Clone of game", false), "clone");
    EXPECT_EQ(machines::SnapshotName("game", "Parent", true), "game");
}

}  // namespace

// With snapshots on, the selected machine's snapshot shows in the list frame;
// the picture lies under the lists, so a list widened over it covers it.
TEST(Snapshot, ShownForTheSelectionAndCoveredByTheLists)
{
    MainWindowEnv env;
    Globals& g = env.prog.g;
    frmMain& f = *env.frm;
    const QString snap = env.dir.path() + "/snap";
    QDir().mkpath(snap + "/pong");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(snap + "/pong/0000.png"));
    g.strPath[Folder::Snap] = snap;
    g.strListView = "All Arcade Machines";
    g.blnSnapshots = true;
    machines::DesignArcadeColumns(*f.lvAll);
    platform::ListItem row = f.lvAll->add("k.pong", "Pong");
    row.setSubItem(machines::arcade_col::ROM, "pong");
    row.setSubItem(machines::arcade_col::SetType, "Parent");
    f.lvAll->setSelectedItem(row);
    f.show();

    env.prog.lists().LoadSnapshot();
    EXPECT_TRUE(f.imgShots->isVisible());
    EXPECT_FALSE(f.imgShots->pixmap().isNull());
    EXPECT_FALSE(f.lblShots->isVisible());

    const QObjectList& stack = f.fraList->children();  // bottom first
    const auto at = [&stack](QObject* o) { return stack.indexOf(o); };
    EXPECT_LT(at(f.imgShots), at(f.lvAll));
    EXPECT_LT(at(f.lblShots), at(f.lvAll));
}
