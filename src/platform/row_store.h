// The records of the report-style list views: per row a key, its cells and a
// few marks (colours, availability, small icon). Cells are UTF-8 bytes
// addressed by (offset, length) spans: a loader's cells stay in the file
// contents it read (adopted by the store), other text goes into one growing
// byte arena. So a row costs no allocation of its own and tens of thousands
// load in a blink. Several list views (platform/list_model.h) may share one
// store: a machine shown in both the All and the Available arcade lists is one
// record.
#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include "platform/large_memory.h"

#include <memory>
#include <span>
#include <vector>

namespace platform {

// Whether the machine on a row can be started. Kept as data so that a theme
// can recolour the rows without the program reading colours back.
enum class Availability : quint8 { Unknown, Available, Unavailable };

// What a view of the store is told when records change.
class RowStoreView {
public:
    // A cell or a mark of a record changed.
    virtual void cellChanged(int id, int column) = 0;
    virtual void roleChanged(int id, int firstColumn, int lastColumn, int role) = 0;
    virtual void storeCleared() = 0;
    // The text colour of every row changed.
    virtual void coloursChanged() = 0;

protected:
    ~RowStoreView() = default;
};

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
    // `memory`, when given, holds the bytes `text` views, and is kept with it.
    void adopt(const QByteArray& text, std::shared_ptr<const void> memory = {});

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
    void attach(RowStoreView* view);
    void detach(RowStoreView* view);
    void shown(int id) { ++records_[idx(id)].views; ++shown_; }
    void hidden(int id);
    void clearAll();
    void notifyCell(int id, int column);
    void notifyRole(int id, int firstColumn, int lastColumn, int role);
    void notifyColours();

    // The order of every record by one column, ties in the order they were
    // added, as the last sort of a view showing them all left it: a view of a
    // part of the records in the order they were added takes its order from
    // it instead of sorting again (the Available and Unavailable arcade lists
    // after the All list). Any change of the records forgets it.
    struct SortedOrder {
        int column = -1;
        int order = 0;
        std::vector<int> ids;
    };
    SortedOrder sorted_;

    std::vector<char> arena_;
    std::vector<QByteArray> texts_;  // adopted file contents
    std::vector<std::shared_ptr<const void>> textMemory_;  // what they view, where it is not their own
    std::vector<quint32> textBase_;  // where each begins, laid end to end
    quint32 textEnd_ = 0;
    std::vector<Span, LargeAllocator<Span>> cells_;
    std::vector<Record> records_;
    std::vector<qint32> slots_;  // open addressing over record ids, -1 free
    QStringList iconKeys_;
    QHash<int, QHash<int, QColor>> subColors_;  // by id, column: sub-item colours that differ from the row's
    std::vector<RowStoreView*> views_;
    qint64 shown_ = 0;  // records shown, counted once per view
};

}  // namespace platform
