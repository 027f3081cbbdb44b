// The rows of the report-style list views, as Qt's model/view intends: one
// record store, and views over it.
//
// A RowStore holds the records: per row a key, its cells and a few marks
// (colours, availability, small icon). Cells are UTF-8 bytes addressed by
// (offset, length) spans: a loader's cells stay in the file contents it read
// (adopted by the store), other text goes into one growing byte arena. So a
// row costs no allocation of its own and tens of thousands load in a blink. Several list
// views may share one store: a machine shown in both the All and the Available
// arcade lists is one record.
//
// A ListModel is one view: which records it shows (each id at most once) and in
// which order. Ids stay valid for a record's whole life in a view (handles stay
// valid across sorting); the display order is a separate vector of ids, so a
// sort moves integers, not rows. Large loads run in a bulk section that
// announces all new rows to the views at once.
#pragma once

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <vector>

namespace platform {

// Whether the machine on a row can be started. Kept as data so that a theme
// can recolour the rows without the program reading colours back.
enum class Availability : quint8 { Unknown, Available, Unavailable };

// A cell as a list shows it: a text longer than a list can show (a damaged
// database may hold megabytes in one field) is cut, and "…" marks the cut.
inline constexpr qsizetype kShownChars = 1000;
QString ShownText(const QString& text);

class ListModel;

class RowStore {
public:
    RowStore() = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    int size() const { return static_cast<int>(records_.size()); }
    // The record with this key; -1 when there is none.
    int find(QByteArrayView keyUtf8) const;
    // A new record with these cells (cell 0 the item text); the key must not be in the store.
    int add(QByteArrayView keyUtf8, std::span<const QByteArrayView> cellsUtf8);
    // Room for `rows` more records of `cellsPerRow` cells and `bytes` of arena text.
    void reserve(qsizetype bytes, int rows, int cellsPerRow);
    // Empties a record that no view shows any more, before it is shown again.
    void reset(int id);
    // Keeps `text` (a file's contents) as it is: cells given to add() that lie
    // in the text adopted last are kept there instead of being copied.
    void adopt(const QByteArray& text);

    QString key(int id) const;
    QString cell(int id, int column) const;
    QByteArrayView cellBytes(int id, int column) const;
    // False when the cell already held this text.
    bool setCell(int id, int column, const QString& text);

    QColor itemColor(int id) const;
    QColor subItemColor(int id, int column) const;
    // The setters say whether anything changed.
    bool setItemColor(int id, const QColor& c);
    bool setSubItemColor(int id, int column, const QColor& c);
    // One colour for every sub-item of the row (column 1 and up).
    bool setAllSubItemColors(int id, const QColor& c);
    Availability availability(int id) const { return static_cast<Availability>(records_[idx(id)].availability); }
    void setAvailability(int id, Availability a) { records_[idx(id)].availability = static_cast<quint8>(a); }
    QString smallIcon(int id) const;
    bool setSmallIcon(int id, const QString& iconKey);

    // How many views show the record.
    int views(int id) const { return records_[idx(id)].views; }

private:
    friend class ListModel;
    struct Span {
        quint32 at = 0;
        quint32 size = 0;
    };
    struct Record {
        Span key;
        quint32 firstCell = 0;  // into cells_
        quint16 cellCount = 0;
        quint8 availability = 0;
        quint8 flags = 0;
        quint16 views = 0;
        quint16 icon = 0;  // 0 none, else 1 + index into iconKeys_
        QRgb itemColor = 0;
        QRgb subColor = 0;
    };
    enum : quint8 { ItemColorSet = 1, SubColorSet = 2, SubExceptions = 4 };

    static size_t idx(int id) { return static_cast<size_t>(id); }
    // A span's `at` with this bit set is in the arena; without it, at the
    // offset in the adopted texts laid end to end.
    static constexpr quint32 kOwn = 0x80000000u;
    Span put(QByteArrayView bytes);
    QByteArrayView bytes(Span s) const;
    void growSlots();
    void insertSlot(int id);

    // Views keep the store informed; when no view shows a record any more the
    // arena can start again.
    void attach(ListModel* view);
    void detach(ListModel* view);
    void shown(int id) { ++records_[idx(id)].views; ++shown_; }
    void hidden(int id);
    void clearAll();
    void notifyCell(int id, int column);
    void notifyRole(int id, int firstColumn, int lastColumn, int role);

    std::vector<char> arena_;
    std::vector<QByteArray> texts_;  // adopted file contents
    std::vector<quint32> textBase_;  // where each begins, laid end to end
    quint32 textEnd_ = 0;
    std::vector<Span> cells_;
    std::vector<Record> records_;
    std::vector<qint32> slots_;  // open addressing over record ids, -1 free
    QStringList iconKeys_;
    QHash<int, QHash<int, QColor>> subColors_;  // by id, column: sub-item colours that differ from the row's
    std::vector<ListModel*> views_;
    qint64 shown_ = 0;  // records shown, counted once per view
};

class ListModel : public QAbstractTableModel {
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
    void cellChanged(int id, int column);
    void roleChanged(int id, int firstColumn, int lastColumn, int role);
    void storeCleared();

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
