// The mouse and the keyboard in the machine lists of a real main window: the
// row a right-click acts on, and the cover laid while an other machine's
// software waits for its timer.
#include "app/start_up.h"
#include "loaded_window.h"
#include "machines/list_clicks.h"
#include "machines/list_columns.h"
#include "shell/uc_menu.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using core::Folder;

namespace {

namespace ac = machines::arcade_col;
namespace oc = machines::other_col;
using platform::ListView;

// `n` machines of each kind; the arcade ones with an even number have their
// archive, so the Available and Unavailable lists fill too. The first other
// machine has a software list whose cache holds `n` titles.
struct ManyRows {
    QByteArray arcade, other, software;
    QStringList archives;
    explicit ManyRows(int n)
    {
        for (int i = 0; i < n; ++i) {
            const QByteArray num = QByteArray::number(i).rightJustified(3, '0');
            arcade += "\"m" + num + "\",\"Machine " + num +
                      "\",\"1980\",\"Good\",\"Good\",\"Good\",\"Good\",\"Joy\",\"Maker\",\"Raster\",\"288x224\","
                      "\"Vertical\",\"60\",\"Parent\",\"drv.cpp\",\"N/A\",\"Yes\",\"No\",\"No\",\"Maze\"\r\n";
            other += "\"o" + num + "\",\"Other " + num + "\",\"Good\",\"160x228\",\"Horizontal\",\"60\",\"Parent\",\"cart\",\"" +
                     (i == 0 ? "sample_cart" : "N/A") +
                     "\",\"drv.cpp\",\"N/A\",\"No\",\"No\",\"No\",\"Console\",\"1977\",\"Maker\"\r\n";
            software += "\"A\",\"Title " + num + "\",\"2000\",\"Yes\",\"Maker\",\"Cart\",\"t" + num +
                        "\",\"N/A\",\"N/A\",\"sample_cart\"\r\n";
            if (i % 2 == 0) archives << "m" + QString::fromLatin1(num);
        }
    }
};

// The row in view that the list's lower edge (the top of the horizontal scroll
// bar) cuts about in half, and a point on its visible part. The window keeps
// its normal size; the list loses a pixel of height at a time until a row is
// cut so, whatever the height of a row in the test's font.
struct CutRow {
    platform::ListItem row;
    QPoint at;
};

CutRow FindCutRow(ListView& lv)
{
    for (int shrink = 0; shrink < 40; ++shrink) {
        const int bottom = lv.viewport()->height();
        const QModelIndex i = lv.indexAt(QPoint(20, bottom - 1));
        if (i.isValid()) {
            const QRect r = lv.visualRect(i);
            const int hidden = r.bottom() + 1 - bottom;
            if (3 * hidden >= r.height() && 3 * hidden <= 2 * r.height())
                return {lv.item(i.row()), QPoint(20, (r.top() + bottom) / 2)};
        }
        lv.resize(lv.width(), lv.height() - 1);
    }
    return {};
}

enum class View { All, Available, Unavailable, OtherMachines, Software };

struct ListCase {
    const char* name;
    View view;
    bool menu;             // the list has the right-click menu
    const char* favorites;  // where Add To Favorites writes (menu lists)
};

const ListCase kLists[] = {
    {"All", View::All, true, "arcadefavs.txt"},
    {"Available", View::Available, true, "arcadefavs.txt"},
    {"Unavailable", View::Unavailable, false, ""},
    {"Other machines", View::OtherMachines, true, "otherfavs.txt"},
    {"Software", View::Software, false, ""},
};

ListView* Show(LoadedWindow& w, View v)
{
    frmMain& f = w.f;
    switch (v) {
    case View::All: w.lists().ViewAllArcade(); return f.lvAll;
    case View::Available: w.lists().ViewAvailableArcade(); return f.lvAvailable;
    case View::Unavailable: w.lists().ViewUnavailableArcade(); return f.lvUnavailable;
    case View::OtherMachines: w.lists().ViewOther(); return f.lvMESSMachine;
    case View::Software: w.lists().ViewOther(); return f.lvMESSSoftware;
    }
    return nullptr;
}

QString ShortName(View v, const platform::ListItem& row)
{
    switch (v) {
    case View::OtherMachines: return row.subItem(oc::ROM);
    case View::Software: return row.subItem(machines::soft_col::Software);
    default: return row.subItem(ac::ROM);
    }
}

// A right-click on the half-hidden last row, released at once or held until
// the list has scrolled that row into view, the row selected before or not:
// the row pressed is the row selected, shown in the panel and given to the
// menu's commands.
TEST(ListGestures, RightClickOnAHalfHiddenRowActsOnThatRow)
{
    const ManyRows many(90);
    const struct Gesture {
        const char* name;
        int holdMs;
        bool selectedBefore;
    } gestures[] = {{"released at once", 0, false}, {"held", 700, false}, {"held on the selected row", 700, true}};
    for (const ListCase& c : kLists)
        for (const Gesture& g : gestures) {
            SCOPED_TRACE(std::string(c.name) + ", " + g.name);
            LoadedWindow w(many.arcade, many.archives, many.other);
            frmMain& f = w.f;
            testenv::writeAll(w.env.dir.path() + "/output/soft/o000.txt", many.software);
            std::vector<QPoint> popups;
            w.env.prog.listClicks().popupMenu = [&](QMenu*, const QPoint& at) { popups.push_back(at); };
            f.show();
            ListView& lv = *Show(w, c.view);
            ASSERT_GT(lv.count(), 40);
            ASSERT_TRUE(lv.horizontalScrollBar()->isVisible());
            const CutRow cut = FindCutRow(lv);
            ASSERT_FALSE(cut.row.isNull());
            ASSERT_LT(cut.row.index(), lv.count() - 1);
            if (g.selectedBefore) {
                const int top = lv.verticalScrollBar()->value();
                lv.setSelectedItem(cut.row);
                lv.verticalScrollBar()->setValue(top);
            }
            const QString pressed = ShortName(c.view, cut.row);

            QTest::mousePress(lv.viewport(), Qt::RightButton, Qt::NoModifier, cut.at);
            if (g.holdMs) QTest::qWait(g.holdMs);
            QTest::mouseRelease(lv.viewport(), Qt::RightButton, Qt::NoModifier, cut.at);

            EXPECT_EQ(ShortName(c.view, lv.selectedItem()), pressed);
            if (c.view != View::Software) {
                EXPECT_EQ(f.lblPanel[2]->text(), pressed);
            }
            ASSERT_EQ(popups.size(), c.menu ? 1u : 0u);
            if (!c.menu) continue;
            f.UCMenu1->MAddFavorite()->action()->trigger();
            const QByteArray favs = testenv::readAll(w.env.dir.path() + "/output/" + c.favorites);
            EXPECT_TRUE(favs.startsWith("\"" + pressed.toLatin1() + "\",")) << favs.left(60).toStdString();
            EXPECT_TRUE(w.messages().isEmpty()) << w.messages().join('\n').toStdString();
        }
}

// An other machine's software list loads a second after the click, behind a
// cover that keeps the mouse off the window. A way back to the machine whose
// list is loaded stops the wait, and the cover goes with it.
TEST(ListGestures, SoftwareCoverGoesWhenTheSelectionComesBackToTheLoadedMachine)
{
    struct Case {
        const char* name;
        std::function<void(ListView&)> back;
    } cases[] = {
        {"Up", [](ListView& lv) { QTest::keyClick(&lv, Qt::Key_Up); }},
        {"typed ahead", [](ListView& lv) { QTest::keyClicks(&lv, "Atari 2600 (N"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedWindow w(testenv::readAll(testenv::fixture("lists/arcadeinfo.txt")), {},
                       testenv::readAll(testenv::fixture("lists/otherinfo.txt")));
        frmMain& f = w.f;
        w.g.strPath[Folder::MESSHash] = testenv::fixture("software/hash");
        w.g.intWindowState = 0;
        f.show();
        w.lists().ViewOther();
        ListView& lv = *f.lvMESSMachine;
        lv.setSelectedItem(lv.item("k.a2600"));
        w.env.prog.listClicks().tmrMESSSoftware_Timer();
        ASSERT_EQ(f.strLoadedSoftwareMachine, "a2600");
        ASSERT_EQ(w.shell().coverIfLoaded(), nullptr);

        QTest::keyClick(&lv, Qt::Key_Down);
        ASSERT_EQ(lv.selectedItem().subItem(oc::ROM), "a2600p");
        ASSERT_NE(w.shell().coverIfLoaded(), nullptr);
        ASSERT_TRUE(f.tmrMESSSoftware->isActive());

        c.back(lv);
        EXPECT_EQ(lv.selectedItem().subItem(oc::ROM), "a2600");
        EXPECT_FALSE(f.tmrMESSSoftware->isActive());
        EXPECT_EQ(w.shell().coverIfLoaded(), nullptr);
        EXPECT_EQ(f.strLoadedSoftwareMachine, "a2600");
        EXPECT_TRUE(w.messages().isEmpty()) << w.messages().join('\n').toStdString();
    }
}

}  // namespace
