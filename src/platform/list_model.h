// The rows of the report-style list views, as Qt's model/view intends: one
// record store (platform/row_store.h), and views over it.
//
// A ListModel is one view: which records it shows (each id at most once) and in
// which order. Ids stay valid for a record's whole life in a view (handles stay
// valid across sorting); the display order is a separate vector of ids, so a
// sort moves integers, not rows. Large loads run in a bulk section that
// announces all new rows to the views at once.
#pragma once

#include "platform/row_store.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <memory>

namespace platform {

// A cell as a list shows it: a text longer than a list can show (a damaged
// database may hold megabytes in one field) is cut, and "…" marks the cut.
inline constexpr qsizetype kShownChars = 1000;
QString ShownText(const QString& text);

class ListModel : public QAbstractTableModel, private RowStoreView {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    RowStore& store() { return *store_; }
    const RowStore& store() const { return *store_; }
    // Shows the rows of `other`'s store from now on (this view must be empty);
    // a record then appears in both views under one id.
    void shareStore(ListModel& other);
    bool sharesStoreWith(const ListModel& other) const { return store_ == other.store_; }

    // --- Columns ---
    int addColumn(const QString& header);
    QString columnHeader(int column) const;
    int columns() const { return static_cast<int>(headers_.size()); }

    // --- Rows, by display position (0 = first) or by stable id ---
    int count() const { return static_cast<int>(order_.size()); }
    // Adds a row and returns its id; throws std::runtime_error when the key is
    // already in this list (keys are unique, as a collection's keys are). A
    // key that a sharing view shows is the same record.
    int add(const QString& key, const QString& text);
    // Adds a record with all its cells at once (the loaders' way).
    int add(QByteArrayView keyUtf8, std::span<const QByteArrayView> cellsUtf8);
    // Shows a record of the store in this list as well; throws when it is already shown.
    void addExisting(int id);
    void removeId(int id);
    void clear();
    int idAt(int position) const;     // -1 when out of range
    int positionOf(int id) const;     // -1 when the row is not in the list
    int idOfKey(const QString& key) const;  // -1 when absent
    bool containsKey(QByteArrayView keyUtf8) const { return member(store_->find(keyUtf8)); }
    bool validId(int id) const;

    QString key(int id) const { return validId(id) ? store_->key(id) : QString(); }
    QString cell(int id, int column) const;
    void setCell(int id, int column, const QString& text);
    void setItemColor(int id, const QColor& c);
    void setSubItemColor(int id, int column, const QColor& c);
    void setAllSubItemColors(int id, const QColor& c);
    void setSmallIcon(int id, const QString& iconKey);
    void setAvailability(int id, Availability a);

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
    friend class RowStore;
    bool member(int id) const { return id >= 0 && static_cast<size_t>(id) < member_.size() && member_[static_cast<size_t>(id)]; }
    void show(int id);
    void sortNow();
    void orderRows();  // orders order_ by the sort column, telling no view
    void rebuildPositions() const;
    void announce();
    bool lessThan(int a, int b) const;
    // From the store: a cell or a mark of a record changed.
    void cellChanged(int id, int column) override;
    void roleChanged(int id, int firstColumn, int lastColumn, int role) override;
    void storeCleared() override;
    void coloursChanged() override;

    std::shared_ptr<RowStore> store_;
    QStringList headers_;
    std::vector<bool> member_;        // by id: shown in this view
    std::vector<int> order_;          // display order of ids
    mutable std::vector<int> posOf_;  // id -> position, rebuilt lazily
    mutable bool posDirty_ = false;
    QHash<QString, QIcon> icons_;
    int announced_ = 0;  // rows the views know of
    int bulk_ = 0;
    bool sorted_ = false;
    bool orderDirty_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
};

}  // namespace platform
