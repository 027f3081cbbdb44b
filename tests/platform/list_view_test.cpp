#include "core/whole_file.h"
#include "platform/list_view.h"
#include "test_env.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QThread>

#include <gtest/gtest.h>
#include <functional>
#include <tuple>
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

// The user's ways of leaving the list without a selected row are reported, and
// each once; a right click on a row (it is the menu's row) and a plain click
// are not.
TEST_F(ListViewTest, TheUserLeavingNoSelectedRowIsReported)
{
    Add("a", "Alpha", "1");
    Add("b", "Beta", "2");
    lv.resize(400, 200);
    lv.show();
    const QPoint selectedRow = lv.visualRect(lv.model()->index(0, 0)).center();
    const QPoint belowRows(5, lv.viewport()->height() - 2);
    ASSERT_FALSE(lv.indexAt(belowRows).isValid());
    auto click = [this](Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), QPointF(lv.viewport()->mapToGlobal(at)), button,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, mods);
            QApplication::sendEvent(lv.viewport(), &e);
        }
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        bool deselected, reported;
    } cases[] = {
        {"left click below the rows", [&] { click(Qt::LeftButton, belowRows, Qt::NoModifier); }, true, true},
        {"right click below the rows", [&] { click(Qt::RightButton, belowRows, Qt::NoModifier); }, true, true},
        {"Ctrl with a click on the selected row", [&] { click(Qt::LeftButton, selectedRow, Qt::ControlModifier); },
         true, true},
        {"Ctrl+Space", [&] {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
             QApplication::sendEvent(&lv, &e);
         }, true, true},
        // The menu's release selects the row again.
        {"Ctrl with a right click on the selected row",
         [&] { click(Qt::RightButton, selectedRow, Qt::ControlModifier); }, true, false},
        {"a click on the selected row", [&] { click(Qt::LeftButton, selectedRow, Qt::NoModifier); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lv.setSelectedItem(lv.item(0));
        lv.setCurrentIndex(lv.model()->index(0, 0));
        int lost = 0;
        const QMetaObject::Connection watch =
            QObject::connect(&lv, &platform::ListView::selectionLost, &lv, [&lost] { ++lost; });
        c.act();
        QObject::disconnect(watch);
        EXPECT_EQ(lv.selectedItem().isNull(), c.deselected);
        EXPECT_EQ(lost, c.reported ? 1 : 0);
    }
}

// Type-ahead measures the pause between keys as they were typed (the key
// events' timestamps), not as they were handled: keys typed 100 ms apart that
// each wait behind a slow selection still spell one name; a pause longer than
// the interval as typed starts a new search, however soon the key is handled;
// the same letter again goes on to the next row it begins; with no current row
// the search starts at the first. The keys are matched against the item text,
// whichever cell of the row was clicked last (rows are selected whole, so the
// current cell cannot be seen), and a search wraps round to the rows above.
// The list keeps its horizontal place: it only scrolls up or down to the row.
TEST_F(ListViewTest, TypeAheadTakesThePauseBetweenKeysAsTheyWereTyped)
{
    // The years begin with letters here, as a manufacturer's name would, so a
    // search in the wrong column would find a row.
    for (auto [rom, name, year] :
         {std::tuple{"spyhunt", "Spy Hunter", "tie"}, std::tuple{"starwars", "Star Wars", "tie"},
          std::tuple{"sf", "Street Fighter", "tie"}, std::tuple{"tempest", "Tempest", "stray"},
          std::tuple{"timeplt", "Time Pilot", "tie"}})
        Add(rom, name, year);
    // Narrower than its columns, and lower than its rows.
    for (int column = 0; column < 3; ++column) lv.setListColumnWidth(column, 200);
    lv.resize(250, 80);
    lv.show();
    QScrollBar* sideways = lv.horizontalScrollBar();
    int stallMs = 0;  // what a selection costs, as a large snapshot did
    QObject::connect(lv.selectionModel(), &QItemSelectionModel::currentChanged, &lv,
                     [&stallMs] { QThread::msleep(stallMs); });
    ASSERT_GT(QApplication::keyboardInputInterval(), 100);
    ASSERT_LT(QApplication::keyboardInputInterval(), 500);
    struct Case {
        const char* name;
        QString typed;
        int apartMs, stallMs;
        QString landsOn;
        bool fromNoRow = false;  // no current row when the typing starts
        const char* from = "spyhunt";  // the row current when the typing starts
        int clickedColumn = 0;          // and its cell clicked last
        bool scrolledRight = false;     // the list then scrolled to its right end
    };
    const Case cases[] = {
        {"100 ms apart, each selection taking 600 ms", "ti", 100, 600, "timeplt"},
        {"100 ms apart, each selection taking 600 ms, a longer name", "str", 100, 600, "sf"},
        {"500 ms apart, handled at once", "st", 500, 0, "tempest"},
        {"the same letter twice, 100 ms apart", "ss", 100, 0, "sf"},
        {"from no current row, the first row too", "s", 100, 0, "spyhunt", true},
        {"a name whose ROM cell was clicked", "str", 100, 0, "sf", false, "spyhunt", 2},
        {"a name whose year cell was clicked", "ti", 100, 0, "timeplt", false, "spyhunt", 1},
        {"a year cell clicked, a name round from the first row", "st", 100, 0, "starwars", false, "sf", 1},
        {"a name above the current row, round from the last", "st", 100, 0, "starwars", false, "timeplt"},
        {"the last row's own letter, round from the last", "t", 100, 0, "tempest", false, "timeplt"},
        {"scrolled right from the first cell", "ti", 100, 0, "timeplt", false, "spyhunt", 0, true},
        {"scrolled right from a right-hand cell", "sta", 100, 0, "starwars", false, "timeplt", 2, true},
    };
    ulong typedAt = 1'000'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stallMs = 0;
        lv.setSelectedItem(lv.item(QString("k.") + c.from));
        lv.setCurrentIndex(lv.model()->index(lv.item(QString("k.") + c.from).index(), c.clickedColumn));
        if (c.fromNoRow) {
            lv.setSelectedItem({});
            lv.setCurrentIndex({});
        }
        if (c.scrolledRight) sideways->setValue(sideways->maximum());
        const int across = sideways->value();
        stallMs = c.stallMs;
        typedAt += 10'000;  // well after the last case's keys
        for (const QChar letter : c.typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter.unicode() - 'a'), Qt::NoModifier, QString(letter));
            press.setTimestamp(typedAt);
            QApplication::sendEvent(&lv, &press);
            typedAt += c.apartMs;
        }
        EXPECT_EQ(lv.selectedItem().subItem(2), c.landsOn);
        EXPECT_EQ(sideways->value(), across);
        const QRect row = lv.visualRect(lv.model()->index(lv.selectedItem().index(), 0));
        EXPECT_TRUE(row.top() >= 0 && row.bottom() < lv.viewport()->height()) << row.top() << ".." << row.bottom();
    }
    ASSERT_GT(sideways->maximum(), 0);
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

namespace {

// The Available and Unavailable lists show the All list's records: one record
// per machine, with each list keeping its own rows, order and selection.
TEST(SharedRows, OneRecordShownByTwoLists)
{
    AppFirst app;
    platform::ListView all, available;
    for (auto* lv : {&all, &available}) {
        lv->addColumn("Machine");
        lv->addColumn("ROM");
    }
    available.shareRows(all);
    ASSERT_TRUE(available.sharesRowsWith(all));
    platform::ListItem pacman = all.add("k.pacman", "Pac-Man");
    pacman.setSubItem(1, "pacman");
    all.add("k.galaga", "Galaga").setSubItem(1, "galaga");
    platform::ListItem shown = available.addShared(pacman);
    EXPECT_EQ(available.count(), 1);
    EXPECT_EQ(shown.subItem(1), "pacman");

    // A change through either list is the one record's.
    shown.setSubItem(1, "puckman");
    EXPECT_EQ(all.item("k.pacman").subItem(1), "puckman");
    EXPECT_THROW(available.addShared(pacman), std::runtime_error);  // once per list
    EXPECT_THROW(available.add("k.pacman", "again"), std::runtime_error);

    // Each list keeps its own order and selection.
    all.setSorted(true);
    EXPECT_EQ(all.item(0).text(), "Galaga");
    EXPECT_EQ(available.item(0).text(), "Pac-Man");
    available.setSelectedItem(available.item(0));
    EXPECT_TRUE(all.selectedItem().isNull());

    // Gone from one list, still in the other; a list that shares nothing cannot take a row.
    available.remove(shown);
    EXPECT_EQ(available.count(), 0);
    EXPECT_EQ(all.item("k.pacman").text(), "Pac-Man");
    platform::ListView alone;
    alone.addColumn("Machine");
    EXPECT_THROW(alone.addShared(pacman), std::runtime_error);

    // Emptying both lists starts the records afresh: an old handle is no row.
    all.clear();
    available.clear();
    EXPECT_TRUE(pacman.isNull());
    const platform::ListItem back = available.add("k.pacman", "Pac-Man again");
    EXPECT_EQ(back.subItem(1), "");
    EXPECT_EQ(all.count(), 0);
}

// A loader's cells stay in the file text the store adopted: the store alone
// keeps that text alive once the read is gone, until the list is emptied.
TEST(SharedRows, CellsInAnAdoptedFileOutliveTheRead)
{
    AppFirst app;
    QTemporaryDir dir;
    QByteArray content;
    for (int i = 0; i < 50000; ++i) content += "machine" + QByteArray::number(i) + ",Title " + QByteArray::number(i) + "\n";
    ASSERT_GT(content.size(), 1 << 20);  // a large block, in memory of its own
    testenv::writeAll(dir.filePath("info.txt"), content);
    platform::ListView lv;
    lv.addColumn("Machine");
    lv.addColumn("ROM");
    {
        std::optional<core::LargeFileBytes> read = core::ReadLargeFile(dir.filePath("info.txt"));
        ASSERT_TRUE(read);
        ASSERT_TRUE(read->memory);
        lv.rows().store().adopt(read->bytes, read->memory);
        lv.beginBulk();
        const QByteArrayView text = read->bytes;
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype end = text.indexOf('\n', at);
            const QByteArrayView line = text.sliced(at, end - at);
            const qsizetype comma = line.indexOf(',');
            const QByteArrayView cells[] = {line.sliced(comma + 1), line.first(comma)};
            lv.add(QByteArray("k.").append(line.first(comma)), cells);
            at = end + 1;
        }
        lv.endBulk();
    }
    ASSERT_EQ(lv.count(), 50000);
    EXPECT_EQ(lv.item(0).text(), "Title 0");
    EXPECT_EQ(lv.item("k.machine49999").subItem(1), "machine49999");
    EXPECT_EQ(lv.item(20000).text(), "Title 20000");
}

// Lists that share their rows (All, Available, Unavailable) sort each as it
// would with rows of its own: equal texts in the order they were added (or
// the order of an earlier sort), both ways, by any column, and with a text
// changed after another list was sorted.
TEST(SharedRows, ListsSharingRowsSortAsTheyWouldAlone)
{
    AppFirst app;
    const QStringList texts = {"Pong", "pong", "Asteroids", "Zaxxon", "Élan", "Pong", "galaga"};
    struct Case {
        int column;
        int order;
        bool changeText;
        bool sortedByYearBefore;
    };
    for (const Case c : {Case{0, 0, false, false}, Case{0, 1, false, false}, Case{1, 0, false, false},
                         Case{0, 0, true, false}, Case{0, 0, false, true}}) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " order " << c.order << " change " << c.changeText
                                        << " by year before " << c.sortedByYearBefore);
        platform::ListView all, some, rest, someAlone, restAlone;
        for (auto* lv : {&all, &some, &rest, &someAlone, &restAlone}) {
            lv->addColumn("Machine");
            lv->addColumn("Year");
            lv->setSort(c.column, c.order);
        }
        some.shareRows(all);
        rest.shareRows(all);
        for (auto* lv : {&all, &some, &rest, &someAlone, &restAlone}) lv->beginBulk();
        for (int i = 0; i < 600; ++i) {
            const QString key = "k." + QString::number(i);
            const QString text = texts[(i * 5) % texts.size()];
            const QString year = QString::number(1980 + (i * 7) % 13);
            platform::ListItem row = all.add(key, text);
            row.setSubItem(1, year);
            const bool inSome = i % 3 == 0 || i % 7 == 0;
            (inSome ? some : rest).addShared(row);
            platform::ListItem alone = (inSome ? someAlone : restAlone).add(key, text);
            alone.setSubItem(1, year);
        }
        for (auto* lv : {&all, &some, &rest, &someAlone, &restAlone}) lv->endBulk();
        if (c.sortedByYearBefore) {
            for (auto* lv : {&some, &someAlone}) {
                lv->setSort(1, 1);
                lv->setSorted(true);
                lv->setSorted(false);
                lv->setSort(c.column, c.order);
            }
        }
        all.setSorted(true);
        if (c.changeText) {
            for (const char* key : {"k.3", "k.300", "k.301"}) {
                all.item(key).setText("Asteroids Deluxe");
                (some.item(key).isNull() ? restAlone : someAlone).item(key).setText("Asteroids Deluxe");
            }
        }
        for (auto [shared, alone] : {std::pair{&some, &someAlone}, std::pair{&rest, &restAlone}}) {
            shared->setSorted(true);
            alone->setSorted(true);
            QStringList got, expected;
            for (int i = 0; i < shared->count(); ++i) got << shared->item(i).key();
            for (int i = 0; i < alone->count(); ++i) expected << alone->item(i).key();
            EXPECT_EQ(got, expected);
        }
    }
}

// Rows sort as text without regard to case, whatever the letters: the order a
// list control gives, with equal texts kept in the order they came.
TEST(RowOrder, TextWithoutRegardToCase)
{
    AppFirst app;
    platform::ListView lv;
    lv.addColumn("Machine");
    lv.addColumn("Order");
    const char* texts[] = {"pac-man", "Pac-Man", "PAC-MAN plus", "_under", "Zoo", "zoo 2", "Élan", "eagle",
                           "ÉCLAIR", "ß", "ストリート", "", "10-Yard Fight", "1942", "a", "A\t"};
    lv.beginBulk();
    int n = 0;
    for (const char* t : texts) {
        lv.add("k." + QString::number(n), QString::fromUtf8(t)).setSubItem(1, QString::number(n));
        ++n;
    }
    lv.endBulk();
    lv.setSorted(true);
    QStringList got;
    for (int i = 0; i < lv.count(); ++i) got << lv.item(i).text();
    const QStringList expected = {"", "10-Yard Fight", "1942", "_under", "a", "A\t", "eagle", "pac-man", "Pac-Man",
                                  "PAC-MAN plus", "Zoo", "zoo 2", "ß", "ÉCLAIR", "Élan", "ストリート"};
    EXPECT_EQ(got, expected);
    lv.setSortOrder(1);
    EXPECT_EQ(lv.item(0).text(), "ストリート");
    EXPECT_EQ(lv.item(lv.count() - 1).text(), "");
}

// Thousands of rows, ASCII and not mixed (as MAME's descriptions are): every
// row is in order after a sort, both ways.
TEST(RowOrder, ManyRowsOfMixedLettersAreInOrder)
{
    AppFirst app;
    platform::ListView lv;
    lv.addColumn("Machine");
    const QStringList words = {"Prize", "prize", "Police", "Pong", "Povar", "Élan", "über", "£20", "Zaxxon", "ß"};
    lv.beginBulk();
    for (int i = 0; i < 3000; ++i)
        lv.add("k." + QString::number(i),
               words[(i * 7) % words.size()] + " " + words[(i * 3 + 1) % words.size()] + " " + QString::number(i % 13));
    lv.endBulk();
    for (int order : {0, 1}) {
        SCOPED_TRACE(order);
        lv.setSort(0, order);
        lv.setSorted(true);
        int wrong = 0;
        for (int i = 0; i + 1 < lv.count(); ++i) {
            const int c = lv.item(i).text().compare(lv.item(i + 1).text(), Qt::CaseInsensitive);
            if (order == 0 ? c > 0 : c < 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ListViewTest, ColoursOfARowAndItsSubItems)
{
    platform::ListItem a = Add("a", "A", "1");
    const QColor red(255, 0, 0), green(0, 255, 0);
    int changes = 0;
    QObject::connect(lv.model(), &QAbstractItemModel::dataChanged, &lv, [&changes] { ++changes; });
    a.setForeColor(red);
    a.setAllSubItemsForeColor(red);
    EXPECT_EQ(a.foreColor(), red);
    EXPECT_EQ(a.subItemForeColor(1), red);
    EXPECT_EQ(a.subItemForeColor(2), red);
    a.setSubItemForeColor(2, green);
    EXPECT_EQ(a.subItemForeColor(1), red);
    EXPECT_EQ(a.subItemForeColor(2), green);
    EXPECT_EQ(lv.model()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), green);
    EXPECT_EQ(changes, 3);
    // Setting what a row already shows changes nothing and tells no view.
    a.setForeColor(red);
    a.setSubItemForeColor(1, red);
    EXPECT_EQ(changes, 3);
    a.setAllSubItemsForeColor(QColor());
    EXPECT_EQ(a.subItemForeColor(2), QColor());
    EXPECT_FALSE(lv.model()->index(0, 1).data(Qt::ForegroundRole).isValid());
}

// A cell of megabytes (a damaged database) is shown cut, not laid out whole;
// the row keeps the whole text.
TEST_F(ListViewTest, HugeCellIsShownCut)
{
    const QString huge(10 * 1024 * 1024, QChar('x'));
    platform::ListItem a = Add("a", huge, "1");
    const QString shown = lv.model()->index(0, 0).data(Qt::DisplayRole).toString();
    EXPECT_EQ(shown.size(), 1001);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_EQ(a.text().size(), huge.size());
    lv.resize(400, 200);
    EXPECT_FALSE(lv.grab().isNull());
}

TEST_F(ListViewTest, FontSizeOutsideASaneRangeIsRefused)
{
    const int before = lv.font().pointSize();
    for (const char* bad : {"100000", "0", "-3", "5", "73", "ten", ""}) {
        EXPECT_FALSE(lv.setFontPointSize(bad)) << bad;
        EXPECT_EQ(lv.font().pointSize(), before) << bad;
    }
    EXPECT_TRUE(lv.setFontPointSize("12"));
    EXPECT_EQ(lv.font().pointSize(), 12);
}

}  // namespace
