// A report-style list view: rows of an item text and sub-items under column
// headers, found by position or by key ("k.<short name>"), with one selected
// row, a sort column and order kept by the control, an arrow in a header,
// hidden columns (width 0), a display order of the columns, row colours, small
// icons, grid lines and a background picture. The rows live in a ListModel, so
// tens of thousands of rows load and sort at once.
#pragma once

#include "platform/list_model.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QPixmap>
#include <QTreeView>
#include <optional>
#include <vector>

namespace platform {

class ListView;

// A handle to one row. It stays valid while the row is in its list, whatever
// the sorting does; a default-constructed handle is "no item".
class ListItem {
public:
    ListItem() = default;
    ListItem(ListModel* model, int id) : model_(model), id_(id) {}

    bool isNull() const { return !model_ || !model_->validId(id_); }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const ListItem& o) const { return model_ == o.model_ && id_ == o.id_; }

    QString key() const;
    QString text() const { return subItem(0); }
    void setText(const QString& t) { setSubItem(0, t); }
    // Sub-item i (1 .. columns-1); 0 is the item text.
    QString subItem(int i) const;
    void setSubItem(int i, const QString& t);
    // Position in the list as shown (0 = first row); -1 for no item.
    int index() const;

    QColor foreColor() const;
    void setForeColor(const QColor& c);
    QColor subItemForeColor(int i) const;
    void setSubItemForeColor(int i, const QColor& c);
    // One colour for every sub-item (1 and up) at once.
    void setAllSubItemsForeColor(const QColor& c);
    Availability availability() const;
    void setAvailability(Availability a);
    void setSmallIcon(const QString& iconKey);
    QString smallIcon() const;

    int id() const { return id_; }
    const ListModel* model() const { return model_; }

private:
    ListModel* model_ = nullptr;
    int id_ = -1;
};

// Column headers that can carry an up or down arrow on any column.
class ArrowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ArrowHeader(QWidget* parent = nullptr);
    // -1 no arrow, 0 up, 1 down.
    void setArrow(int column, int image);
    int arrow(int column) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    std::vector<int> arrows_;
};

class ListView : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    ListModel& rows() { return *model_; }

    // --- Columns ---
    int addColumn(const QString& header, int widthPx = 100);
    int columnCount() const { return model_->columns(); }
    QString columnHeader(int column) const { return model_->columnHeader(column); }
    // Width 0 hides the column; a wider width shows it again.
    void setListColumnWidth(int column, int widthPx);
    int listColumnWidth(int column) const;
    // order[place] = the column shown at that place, first place first.
    std::vector<int> columnOrder() const;
    void setColumnOrder(const std::vector<int>& order);

    // --- Items ---
    int count() const { return model_->count(); }
    ListItem item(int position) const;           // 0-based; null when out of range
    ListItem item(const QString& key) const;     // null when absent
    bool containsKey(QByteArrayView keyUtf8) const { return model_->containsKey(keyUtf8); }
    ListItem add(const QString& key, const QString& text);  // throws on a duplicate key
    // A row with all its cells at once, as UTF-8 (cell 0 the item text).
    ListItem add(QByteArrayView keyUtf8, std::span<const QByteArrayView> cellsUtf8)
    {
        return {model_, model_->add(keyUtf8, cellsUtf8)};
    }
    // Shows a row of a list that shares this list's rows (see shareRows) here
    // too, as the same record; throws when this list shows it already.
    ListItem addShared(const ListItem& row);
    // From now on this list shows rows of `other`'s record store: a row added
    // to both is kept once. This list must be empty.
    void shareRows(ListView& other) { model_->shareStore(*other.model_); }
    bool sharesRowsWith(const ListView& other) const { return model_->sharesStoreWith(*other.model_); }
    void remove(const ListItem& item);
    void clear();
    void beginBulk() { model_->beginBulk(); }
    void endBulk() { model_->endBulk(); }

    ListItem selectedItem() const;
    // Selects the row (and makes it current) without raising itemClick; a null
    // item clears the selection.
    void setSelectedItem(const ListItem& item);
    void ensureVisible(const ListItem& item);
    ListItem hitTest(const QPoint& viewportPos) const;
    // The row a mouse gesture acts on: the row that was under the pointer when
    // the button went down, before anything could scroll the list; with no
    // press seen, the row at `viewportPos`.
    ListItem pressedItem(const QPoint& viewportPos) const;

    // --- Order ---
    void setSorted(bool on) { model_->setSorted(on); }
    bool sorted() const { return model_->sorted(); }
    void setSortKey(int column) { model_->setSortKey(column); }
    int sortKey() const { return model_->sortKey(); }
    void setSortOrder(int order) { model_->setSortOrder(order); }
    // Key and order at once, sorting once.
    void setSort(int column, int order) { model_->setSort(column, order); }
    int sortOrder() const { return model_->sortOrder(); }
    // The arrow in a column header: image 0 up, 1 down; show false takes it out.
    void setHeaderArrow(int column, int image, bool show);
    int headerArrow(int column) const;  // -1 none

    // --- Look ---
    void setGridLines(bool on);
    bool gridLines() const { return gridLines_; }
    void setForeColor(const QColor& c);
    QColor foreColor() const;
    void setBackColor(const QColor& c);
    QColor backColor() const;
    // A picture tiled behind the rows; a null picture shows the back colour.
    void setBackgroundPicture(const QPixmap& picture);
    bool hasBackgroundPicture() const { return !picture_.isNull(); }
    void setSmallIcons(const QHash<QString, QIcon>& icons) { model_->setSmallIcons(icons); }
    // The list font's size in points; a size no list can sensibly show (below
    // 6 or above 72, or no number) is refused and the font stays. False then.
    bool setFontPointSize(const QString& points);
    void recolorByAvailability(const QColor& available, const QColor& unavailable)
    {
        model_->recolorByAvailability(available, unavailable);
    }

    // Type-ahead: the rows whose item text begins with the keys typed within
    // the keyboard input interval of each other, as typed.
    void keyboardSearch(const QString& search) override;

signals:
    void itemClick(platform::ListItem item);
    // The user's click (below the last row, or Ctrl with the selected row) or
    // key (Ctrl+Space) left the list without a selected row.
    void selectionLost();
    void columnClick(int oneBasedIndex);
    void dblClick();
    // A press, before the list moves its selection; nothing its handlers do
    // scrolls the rows away from under the pointer.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void onSelectionChanged();
    // Raises selectionLost when the user's mouse event (or key, without one)
    // took the selected row away; true when it was taken.
    bool LostSelection(bool hadSelection, const QMouseEvent* e);

    ListModel* model_;
    ArrowHeader* header_;
    QPixmap picture_;
    bool programmatic_ = false;
    bool selectionSignalled_ = false;  // itemClick already raised during this mouse press
    std::optional<ListItem> pressed_;  // the row under the pointer at the press, until the release
    QPoint pressOffset_;               // the scroll offsets at the press
    bool gridLines_ = false;
    QString typedAhead_;         // the text type-ahead looks for
    ulong keyTypedAt_ = 0;       // the timestamp of the key being handled; 0 when unknown
    ulong lastTypedAt_ = 0;      // of the last key type-ahead took
    QElapsedTimer lastHandled_;  // since that key was handled
};

}  // namespace platform
