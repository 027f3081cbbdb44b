// The rows of a report-style list view as a Qt table model over a flat row
// vector. Rows keep a stable id for their whole life in the list (handles stay
// valid across sorting); the display order is a separate vector of ids, so a
// sort moves integers, not rows. Large loads run in a bulk section that
// announces all new rows to the views at once.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// Whether the machine on a row can be started. Kept as data so that a theme
// can recolour the rows without the program reading colours back.
enum class Availability : quint8 { Unknown, Available, Unavailable };

struct ListRow {
    QString key;
    QStringList cells;            // cell 0 is the item text, cell i sub-item i
    QColor itemColor;             // invalid: the list's text colour
    std::vector<QColor> subColors;  // per column; empty or invalid: the list's text colour
    QString smallIcon;            // key into the list's small icons; empty: none
    Availability availability = Availability::Unknown;
    bool removed = false;
};

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);

    // --- Columns ---
    int addColumn(const QString& header);
    QString columnHeader(int column) const;
    int columns() const { return static_cast<int>(headers_.size()); }

    // --- Rows, by display position (0 = first) or by stable id ---
    int count() const { return static_cast<int>(order_.size()); }
    // Adds a row and returns its id; throws std::runtime_error when the key is
    // already in the list (keys are unique, as a collection's keys are).
    int add(const QString& key, const QString& text);
    void removeId(int id);
    void clear();
    int idAt(int position) const;     // -1 when out of range
    int positionOf(int id) const;     // -1 when the row is not in the list
    int idOfKey(const QString& key) const;  // -1 when absent
    bool validId(int id) const;

    const ListRow& row(int id) const { return rows_[static_cast<size_t>(id)]; }
    QString cell(int id, int column) const;
    void setCell(int id, int column, const QString& text);
    void setItemColor(int id, const QColor& c);
    void setSubItemColor(int id, int column, const QColor& c);
    void setSmallIcon(int id, const QString& iconKey);
    void setAvailability(int id, Availability a) { rows_[static_cast<size_t>(id)].availability = a; }

    // Gives every row its availability colour on the item and all its
    // sub-items: the unavailable colour for rows marked unavailable, the
    // available colour for every other row.
    void recolorByAvailability(const QColor& available, const QColor& unavailable);

    // --- Order ---
    void setSorted(bool on);
    bool sorted() const { return sorted_; }
    void setSortKey(int column);
    int sortKey() const { return sortKey_; }
    void setSortOrder(int order);  // 0 ascending, 1 descending
    int sortOrder() const { return sortOrder_; }
    void setSort(int column, int order);

    // --- Bulk loading: rows added between these two reach the views at the end ---
    void beginBulk();
    void endBulk();
    bool inBulk() const { return bulk_ > 0; }

    void setSmallIcons(const QHash<QString, QIcon>& icons);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void sortNow();
    void rebuildPositions() const;
    void announce();
    bool lessThan(int a, int b) const;

    QStringList headers_;
    std::vector<ListRow> rows_;      // by id
    std::vector<int> order_;         // display order of ids
    mutable std::vector<int> posOf_;  // id -> position, rebuilt lazily
    mutable bool posDirty_ = false;
    QHash<QString, int> keyToId_;
    QHash<QString, QIcon> icons_;
    int announced_ = 0;  // rows the views know of
    int bulk_ = 0;
    bool sorted_ = false;
    bool orderDirty_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
};

}  // namespace platform
