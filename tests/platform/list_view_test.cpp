#include "platform/list_view.h"
#include "test_env.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct AppFirst {
    AppFirst() { testenv::ensureApp(); }
};

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv.addColumn("Machine");
        lv.addColumn("Year");
        lv.addColumn("ROM");
    }
    platform::ListItem Add(const QString& rom, const QString& text, const QString& year)
    {
        platform::ListItem it = lv.add("k." + rom, text);
        it.setSubItem(1, year);
        it.setSubItem(2, rom);
        return it;
    }
    QStringList Order(int column = 2) const
    {
        QStringList out;
        for (int i = 0; i < lv.count(); ++i) out << lv.item(i).subItem(column);
        return out;
    }
    AppFirst app;
    platform::ListView lv;
};

TEST_F(ListViewTest, KeysAreUniqueAndFindRows)
{
    Add("pacman", "Pac-Man", "1980");
    EXPECT_THROW(lv.add("k.pacman", "again"), std::runtime_error);
    EXPECT_EQ(lv.item("k.pacman").text(), "Pac-Man");
    EXPECT_TRUE(lv.item("k.nothing").isNull());
    lv.remove(lv.item("k.pacman"));
    EXPECT_EQ(lv.count(), 0);
    EXPECT_NO_THROW(lv.add("k.pacman", "back"));
}

// Sorted rows compare as text ignoring case; handles and the selection follow
// their rows through a sort; a bulk load is ordered when it ends.
TEST_F(ListViewTest, SortedTextOrderKeepsSelection)
{
    lv.setSorted(true);
    lv.beginBulk();
    Add("b", "beta", "99");
    Add("a", "Alpha", "100");
    Add("c", "gamma", "1980");
    lv.endBulk();
    EXPECT_EQ(Order(), (QStringList{"a", "b", "c"}));

    const platform::ListItem beta = lv.item("k.b");
    lv.setSelectedItem(beta);
    lv.setSort(1, 0);
    EXPECT_EQ(Order(), (QStringList{"a", "c", "b"}));  // "100" < "1980" < "99"
    EXPECT_EQ(lv.selectedItem(), beta);
    EXPECT_EQ(beta.index(), 2);
    lv.setSortOrder(1);
    EXPECT_EQ(Order(), (QStringList{"b", "c", "a"}));

    // A row added or changed outside a bulk load takes its sorted place.
    Add("d", "delta", "2000");
    EXPECT_EQ(Order(), (QStringList{"b", "d", "c", "a"}));
    lv.item("k.d").setSubItem(1, "0");
    EXPECT_EQ(Order(), (QStringList{"b", "c", "a", "d"}));
}

TEST_F(ListViewTest, UnsortedKeepsInsertionOrder)
{
    Add("z", "zed", "1");
    Add("a", "aye", "2");
    EXPECT_EQ(Order(), (QStringList{"z", "a"}));
}

TEST_F(ListViewTest, WidthZeroHidesAndColumnOrder)
{
    lv.setListColumnWidth(1, 0);
    EXPECT_EQ(lv.listColumnWidth(1), 0);
    EXPECT_TRUE(lv.isColumnHidden(1));
    lv.setListColumnWidth(1, 40);
    EXPECT_EQ(lv.listColumnWidth(1), 40);
    lv.setColumnOrder({0, 2, 1});
    EXPECT_EQ(lv.columnOrder(), (std::vector<int>{0, 2, 1}));
}

void Press(QWidget* w, QPoint at)
{
    const QPointF pos(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

// The detail panel reads the selected row when a row is clicked: by then the
// selection must already be on the clicked row, also on a second click of it.
TEST_F(ListViewTest, ItemClickSeesTheClickedRowSelected)
{
    Add("a", "Alpha", "1");
    Add("b", "Beta", "2");
    Add("c", "Gamma", "3");
    lv.resize(400, 200);
    lv.show();
    lv.setSelectedItem(lv.item(0));
    QStringList seen;
    QObject::connect(&lv, &platform::ListView::itemClick, &lv,
                     [this, &seen](const platform::ListItem&) { seen << lv.selectedItem().text(); });
    auto rowPoint = [this](int row) { return lv.visualRect(lv.model()->index(row, 0)).center(); };
    Press(lv.viewport(), rowPoint(2));
    Press(lv.viewport(), rowPoint(2));
    Press(lv.viewport(), rowPoint(1));
    EXPECT_EQ(seen, (QStringList{"Gamma", "Gamma", "Beta"}));
}

// A click on a header reports the column (counted from 1): it is how a user sorts.
TEST_F(ListViewTest, HeaderClickReportsColumn)
{
    lv.resize(400, 200);
    lv.show();
    std::vector<int> clicks;
    QObject::connect(&lv, &platform::ListView::columnClick, &lv, [&clicks](int c) { clicks.push_back(c); });
    QHeaderView* h = lv.header();
    Press(h->viewport(), QPoint(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2));
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(ListViewTest, AvailabilityRecolours)
{
    platform::ListItem a = Add("a", "A", "1");
    platform::ListItem b = Add("b", "B", "1");
    platform::ListItem c = Add("c", "C", "1");
    a.setAvailability(platform::Availability::Available);
    b.setAvailability(platform::Availability::Unavailable);
    lv.recolorByAvailability(Qt::green, QColor(128, 0, 0));
    EXPECT_EQ(a.foreColor(), QColor(Qt::green));
    EXPECT_EQ(b.foreColor(), QColor(128, 0, 0));
    EXPECT_EQ(b.subItemForeColor(2), QColor(128, 0, 0));
    EXPECT_EQ(c.foreColor(), QColor(Qt::green));  // rows without a mark count as available
}

}  // namespace
