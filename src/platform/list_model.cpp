/*
 * Shows, as a Qt table model, a subset of the records of a RowStore that several models may share
 * through shareStore. Each model keeps order_, the ids of its rows by position, and member_, which
 * ids it holds. It also keeps posOf_, the position of each id, rebuilt only when asked for after a
 * change, and announced_, the number of leading rows of order_ the views have been told about.
 * Between beginBulk and endBulk rows are only appended; they are announced and sorted once when
 * the section ends. Whole sorts read their keys through SortKeys and reuse the store's cached
 * sorted order where it still fits.
 */
#include "platform/list_model.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace platform {

// A text longer than kShownChars keeps its first kShownChars units plus an ellipsis. It keeps one
// unit fewer when the last one would be the high half of a surrogate pair, so no pair is split.
QString ShownText(const QString& text)
{
    if (text.size() <= kShownChars) return text;
    qsizetype n = kShownChars;
    if (text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n) + QChar(0x2026);
}

namespace {
// Every add path reports a key this model already holds through this one message.
[[noreturn]] void ThrowDuplicate(const QString& key)
{
    throw std::runtime_error("Key is not unique in collection: " + key.toStdString());
}
}  // namespace

// --- Sorting ---

// The sort texts of the rows, read once for a whole sort. Texts compare as
// QString::compare without regard to case does; ASCII texts (nearly all) are
// compared as bytes, which gives the same order without decoding them.
class SortKeys {
public:
    // The vectors are sized by the whole store so they can be indexed by id, but only the ids
    // being sorted are filled, and bytes_ holds views of the store's bytes, not copies.
    SortKeys(const RowStore& store, int column, const std::vector<int>& ids)
    {
        const size_t n = static_cast<size_t>(store.size());
        bytes_.resize(n);
        prefix_.assign(n, 0);
        ascii_.assign(n, 0);
        for (int id : ids) {
            const size_t i = static_cast<size_t>(id);
            const QByteArrayView b = store.cellBytes(id, column);
            bytes_[i] = b;
            unsigned char high = 0;
            // Any byte with its top bit set makes the text non-ASCII.
            for (char c : b) high |= static_cast<unsigned char>(c);
            ascii_[i] = high < 0x80;
            // The first eight lowered bytes as one number: most comparisons end there.
            quint64 p = 0;
            // The bytes are packed highest first, so the numbers order as the bytes do, and a
            // shorter text pads with 0: "Ab" gives 0x6162000000000000, which is below
            // 0x6162630000000000 for "abc".
            for (qsizetype k = 0; k < 8; ++k) p = (p << 8) | (k < b.size() ? lower(b[k]) : 0);
            prefix_[i] = p;
        }
    }

    int compare(int a, int b)
    {
        const size_t x = static_cast<size_t>(a), y = static_cast<size_t>(b);
        if (ascii_[x] && ascii_[y]) {
            // Equal prefixes only mean that the first eight lowered bytes match; the full byte
            // loop below then decides.
            if (prefix_[x] != prefix_[y]) return prefix_[x] < prefix_[y] ? -1 : 1;
            const QByteArrayView p = bytes_[x], q = bytes_[y];
            const qsizetype n = std::min(p.size(), q.size());
            for (qsizetype i = 0; i < n; ++i) {
                // The difference is returned as it is; callers look only at its sign.
                const int d = static_cast<int>(lower(p[i])) - static_cast<int>(lower(q[i]));
                if (d) return d;
            }
            // One text is the start of the other, so the shorter one sorts first.
            return p.size() < q.size() ? -1 : (p.size() > q.size() ? 1 : 0);
        }
        // Unless both texts are ASCII, they are decoded, each once and cached in decoded_, and
        // compared as QString does without regard to case.
        return text(a).compare(text(b), Qt::CaseInsensitive);
    }

private:
    // Only the ASCII letters A to Z are lowered; all other bytes stay as they are.
    static unsigned lower(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
    }
    // By value: a reference into the hash would not outlive the next insertion.
    QString text(int id)
    {
        auto it = decoded_.constFind(id);
        if (it == decoded_.constEnd()) it = decoded_.insert(id, QString::fromUtf8(bytes_[static_cast<size_t>(id)]));
        return *it;
    }

    std::vector<QByteArrayView> bytes_;
    std::vector<quint64> prefix_;
    std::vector<char> ascii_;
    QHash<int, QString> decoded_;
};

// --- ListModel ---

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent), store_(std::make_shared<RowStore>())
{
    store_->attach(this);
}

ListModel::~ListModel()
{
    // Each row this model still holds is given back to the store as hidden before the model
    // detaches, so the store's count of views per record drops.
    for (int id : order_) store_->hidden(id);
    store_->detach(this);
}

void ListModel::shareStore(ListModel& other)
{
    // Ids of the old store mean nothing in the new one, so a model may take over a store only
    // while it is empty, and member_ and posOf_ are cleared.
    if (store_ == other.store_) return;
    if (count() > 0) throw std::runtime_error("A list that holds rows cannot take another list's rows");
    store_->detach(this);
    store_ = other.store_;
    store_->attach(this);
    member_.clear();
    posOf_.clear();
    posDirty_ = false;
}

int ListModel::addColumn(const QString& header)
{
    // The new column's index is the previous column count.
    const int c = columns();
    beginInsertColumns(QModelIndex(), c, c);
    headers_ << header;
    endInsertColumns();
    return c;
}

QString ListModel::columnHeader(int column) const { return headers_.value(column); }

bool ListModel::validId(int id) const { return member(id); }

// Case-insensitive text order, as a list control sorts its rows: numbers are text too.
bool ListModel::lessThan(int a, int b) const
{
    // Reads both cells as QString on each call, and descending order swaps the operands. Only
    // single-row placements use it; whole sorts go through SortKeys.
    const QString x = store_->cell(a, sortKey_);
    const QString y = store_->cell(b, sortKey_);
    const int r = sortOrder_ == 0 ? x.compare(y, Qt::CaseInsensitive) : y.compare(x, Qt::CaseInsensitive);
    return r < 0;
}

int ListModel::add(const QString& key, const QString& text)
{
    const QByteArray k = key.toUtf8();
    // A key this model already holds throws; a key the store lacks makes a new record whose only
    // cell is the text.
    int id = store_->find(k);
    if (id >= 0) {
        if (member(id)) ThrowDuplicate(key);
        // A record no view shows any more starts afresh; one a sharing view
        // shows is the same row.
        if (store_->views(id) == 0) store_->reset(id);
        if (store_->setCell(id, 0, text)) store_->notifyCell(id, 0);
    } else {
        const QByteArray t = text.toUtf8();
        const QByteArrayView cells[] = {t};
        id = store_->add(k, cells);
    }
    show(id);
    return id;
}

int ListModel::add(QByteArrayView keyUtf8, std::span<const QByteArrayView> cellsUtf8)
{
    // The same rules apply as for the QString add. For a known record only the given cells are
    // set, and each change is reported through the store.
    int id = store_->find(keyUtf8);
    if (id < 0) {
        id = store_->add(keyUtf8, cellsUtf8);
    } else {
        if (member(id)) ThrowDuplicate(QString::fromUtf8(keyUtf8));
        if (store_->views(id) == 0) store_->reset(id);
        for (size_t c = 0; c < cellsUtf8.size(); ++c)
            if (store_->setCell(id, static_cast<int>(c), QString::fromUtf8(cellsUtf8[c])))
                store_->notifyCell(id, static_cast<int>(c));
    }
    show(id);
    return id;
}

void ListModel::addExisting(int id)
{
    // Only a record that some view already shows can be added by id; an id out of range, or one
    // that no view shows, throws.
    if (id < 0 || id >= store_->size() || store_->views(id) == 0)
        throw std::runtime_error("Object variable or With block variable not set");
    if (member(id)) ThrowDuplicate(store_->key(id));
    show(id);
}

void ListModel::show(int id)
{
    // The store may have grown through another model sharing it, so member_ is first widened to
    // the store's size.
    if (member_.size() < static_cast<size_t>(store_->size())) member_.resize(static_cast<size_t>(store_->size()), false);
    member_[static_cast<size_t>(id)] = true;
    store_->shown(id);
    // Inside a bulk section the row only goes to the end of order_, and announced_ stays as it
    // was, so the views do not see the row yet.
    if (bulk_ > 0) {
        // Positions are settled when the bulk section ends.
        order_.push_back(id);
        posDirty_ = true;
        return;
    }
    int pos = count();
    // A sorted list inserts the row after every row with an equal key (upper_bound), so equal keys
    // stay in the order they were added.
    if (sorted_) {
        auto it = std::upper_bound(order_.begin(), order_.end(), id, [this](int a, int b) { return lessThan(a, b); });
        pos = static_cast<int>(it - order_.begin());
    }
    beginInsertRows(QModelIndex(), pos, pos);
    order_.insert(order_.begin() + pos, id);
    posDirty_ = true;
    // Outside a bulk section every row is announced, so announced_ equals count after the insert.
    announced_ = count();
    endInsertRows();
}

void ListModel::removeId(int id)
{
    if (!validId(id)) return;
    const int pos = positionOf(id);
    // Rows at or past announced_ were never reported to the views, so they leave without a remove
    // signal.
    const bool visible = pos < announced_;
    if (visible) beginRemoveRows(QModelIndex(), pos, pos);
    order_.erase(order_.begin() + pos);
    member_[static_cast<size_t>(id)] = false;
    store_->hidden(id);
    posDirty_ = true;
    if (visible) {
        --announced_;
        endRemoveRows();
    }
}

void ListModel::clear()
{
    beginResetModel();
    for (int id : order_) store_->hidden(id);
    order_.clear();
    member_.clear();
    posOf_.clear();
    announced_ = 0;
    posDirty_ = false;
    orderDirty_ = false;
    // The last view to let go of its rows lets the store start again.
    if (store_->shown_ == 0) store_->clearAll();
    endResetModel();
}

void ListModel::storeCleared()
{
    // Only membership and positions are forgotten here; nothing is signalled.
    member_.clear();
    posOf_.clear();
    posDirty_ = false;
}

void ListModel::rebuildPositions() const
{
    // Ids this model does not hold keep -1.
    posOf_.assign(static_cast<size_t>(store_->size()), -1);
    for (size_t p = 0; p < order_.size(); ++p) posOf_[static_cast<size_t>(order_[p])] = static_cast<int>(p);
    posDirty_ = false;
}

int ListModel::idAt(int position) const
{
    // A position out of range gives -1.
    if (position < 0 || position >= count()) return -1;
    return order_[static_cast<size_t>(position)];
}

int ListModel::positionOf(int id) const
{
    if (!validId(id)) return -1;
    // posOf_ is rebuilt when order_ has changed, or when the id lies past its end because the
    // store grew since the last build.
    if (posDirty_ || posOf_.size() <= static_cast<size_t>(id)) rebuildPositions();
    return posOf_[static_cast<size_t>(id)];
}

int ListModel::idOfKey(const QString& key) const
{
    const int id = store_->find(key.toUtf8());
    return member(id) ? id : -1;
}

QString ListModel::cell(int id, int column) const
{
    if (!validId(id)) return {};
    return store_->cell(id, column);
}

void ListModel::setCell(int id, int column, const QString& text)
{
    if (!validId(id) || column < 0) return;
    if (store_->setCell(id, column, text)) store_->notifyCell(id, column);
}

void ListModel::cellChanged(int id, int column)
{
    // Changes inside a bulk section are left to endBulk, which refreshes every row the views knew.
    // Rows that are not held or not yet announced have nothing to signal.
    if (bulk_ > 0 || !member(id)) return;
    const int pos = positionOf(id);
    if (pos < 0 || pos >= announced_) return;
    if (sorted_ && column == sortKey_) {
        // Keep the row in its sorted place.
        order_.erase(order_.begin() + pos);
        const auto it =
            std::upper_bound(order_.begin(), order_.end(), id, [this](int a, int b) { return lessThan(a, b); });
        const int target = static_cast<int>(it - order_.begin());
        // The row goes back to its old place so that order_ still matches the views when
        // beginMoveRows is called; the move itself follows.
        order_.insert(order_.begin() + pos, id);
        if (target != pos) {
            // Qt takes the destination as a position in the list before the move. A row at 1 whose
            // place in the list without it is 3 goes before old row 4, so target + 1 is passed
            // when a row moves down.
            beginMoveRows(QModelIndex(), pos, pos, QModelIndex(), target > pos ? target + 1 : target);
            order_.erase(order_.begin() + pos);
            order_.insert(order_.begin() + target, id);
            posDirty_ = true;
            endMoveRows();
            return;
        }
    }
    // The store may hold more cells than this model has columns; changes to those cells give no
    // signal.
    if (column >= columns()) return;
    const QModelIndex i = index(pos, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void ListModel::roleChanged(int id, int firstColumn, int lastColumn, int role)
{
    if (bulk_ > 0 || !member(id) || columns() == 0) return;
    // A last column past this model's columns, such as the numeric_limits maximum that
    // setAllSubItemColors passes, is clamped to the model's last column.
    lastColumn = std::min(lastColumn, columns() - 1);
    if (firstColumn > lastColumn) return;
    const int pos = positionOf(id);
    if (pos < 0 || pos >= announced_) return;
    emit dataChanged(index(pos, firstColumn), index(pos, lastColumn), {role});
}

void ListModel::setItemColor(int id, const QColor& c)
{
    if (!validId(id)) return;
    // Views hear of the change only when the store reports that the colour really changed.
    if (store_->setItemColor(id, c)) store_->notifyRole(id, 0, 0, Qt::ForegroundRole);
}

void ListModel::setSubItemColor(int id, int column, const QColor& c)
{
    // Column 0 is the item itself and goes through setItemColor; sub-items start at column 1.
    if (!validId(id) || column < 1) return;
    if (store_->setSubItemColor(id, column, c)) store_->notifyRole(id, column, column, Qt::ForegroundRole);
}

void ListModel::setAllSubItemColors(int id, const QColor& c)
{
    if (!validId(id)) return;
    if (store_->setAllSubItemColors(id, c))
        store_->notifyRole(id, 1, std::numeric_limits<int>::max(), Qt::ForegroundRole);
}

void ListModel::setSmallIcon(int id, const QString& iconKey)
{
    if (!validId(id)) return;
    if (store_->setSmallIcon(id, iconKey)) store_->notifyRole(id, 0, 0, Qt::DecorationRole);
}

void ListModel::setAvailability(int id, Availability a)
{
    // Nothing is signalled here; recolorByAvailability reads the value later.
    if (validId(id)) store_->setAvailability(id, a);
}

void ListModel::recolorByAvailability(const QColor& available, const QColor& unavailable)
{
    // Colours are set on the store with no notice per row, then one notifyColours covers them all.
    for (int id : order_) {
        const QColor& c = store_->availability(id) == Availability::Unavailable ? unavailable : available;
        store_->setItemColor(id, c);
        store_->setAllSubItemColors(id, c);
    }
    store_->notifyColours();
}

void ListModel::coloursChanged()
{
    // One dataChanged covers every announced cell.
    if (announced_ > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(announced_ - 1, columns() - 1), {Qt::ForegroundRole});
}

void ListModel::setSorted(bool on)
{
    if (sorted_ == on) return;
    sorted_ = on;
    if (on) sortNow();
}

void ListModel::setSortKey(int column)
{
    // A negative column means column 0.
    if (column < 0) column = 0;
    if (sortKey_ == column) return;
    sortKey_ = column;
    if (sorted_) sortNow();
}

void ListModel::setSortOrder(int order)
{
    // 1 means descending; any other value means ascending.
    order = order == 1 ? 1 : 0;
    if (sortOrder_ == order) return;
    sortOrder_ = order;
    if (sorted_) sortNow();
}

// Setting the column and the order together sorts once instead of twice.
void ListModel::setSort(int column, int order)
{
    column = column < 0 ? 0 : column;
    order = order == 1 ? 1 : 0;
    if (sortKey_ == column && sortOrder_ == order) return;
    sortKey_ = column;
    sortOrder_ = order;
    if (sorted_) sortNow();
}

void ListModel::orderRows()
{
    // Rows in the order they were added sort as the store's sorted order,
    // ties kept in that order: a view of some of the records takes its order
    // from the sort of a view of them all.
    const bool addedOrder = std::is_sorted(order_.begin(), order_.end());
    RowStore::SortedOrder& all = store_->sorted_;
    // The cached order fits only when it was made for this column and direction, and filtering it
    // by membership keeps that order.
    if (addedOrder && all.column == sortKey_ && all.order == sortOrder_) {
        std::vector<int> ordered;
        ordered.reserve(order_.size());
        for (int id : all.ids)
            if (member(id)) ordered.push_back(id);
        // A count short of order_ means records were added to the store after the cache was made,
        // so a real sort follows.
        if (ordered.size() == order_.size()) {
            order_ = std::move(ordered);
            rebuildPositions();
            return;
        }
    }
    SortKeys keys(*store_, sortKey_, order_);
    // For descending order the comparison takes b before a rather than negating the result, so
    // stable_sort still keeps equal keys in their earlier order.
    if (sortOrder_ == 0)
        std::stable_sort(order_.begin(), order_.end(), [&keys](int a, int b) { return keys.compare(a, b) < 0; });
    else
        std::stable_sort(order_.begin(), order_.end(), [&keys](int a, int b) { return keys.compare(b, a) < 0; });
    // The result is cached only when this model holds every record in added order, so the cache is
    // the whole store's order that other models may filter.
    if (addedOrder && count() == store_->size()) all = {sortKey_, sortOrder_, order_};
    rebuildPositions();
}

void ListModel::sortNow()
{
    if (bulk_ > 0) {
        orderDirty_ = true;
        return;
    }
    orderDirty_ = false;
    // Fewer than two rows have nothing to reorder.
    if (order_.size() < 2) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are tied to ids before the reorder and to those ids' new positions after
    // it; an index whose row held no id becomes invalid.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex& i : before) ids.push_back(i.isValid() ? idAt(i.row()) : -1);

    orderRows();

    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i)
        after << (ids[static_cast<size_t>(i)] >= 0 ? index(positionOf(ids[static_cast<size_t>(i)]), before[i].column())
                                                   : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::beginBulk() { ++bulk_; }

void ListModel::endBulk()
{
    // An unmatched endBulk is ignored, and nested sections take effect only when the outermost one
    // ends.
    if (bulk_ == 0) return;
    if (--bulk_ > 0) return;
    const int before = announced_;
    if (before == 0) {
        // The views know no row yet: order first, then announce once.
        if (sorted_ && order_.size() > 1) orderRows();
        orderDirty_ = false;
        announce();
        return;
    }
    // New rows are announced first, so the dataChanged and the sort that follow cover every row.
    announce();
    // Rows the views knew before the bulk section may have changed inside it.
    if (columns() > 0) emit dataChanged(index(0, 0), index(before - 1, columns() - 1));
    // Rows appended during the section sit unsorted at the end, so the whole list is sorted again
    // whenever sorted_ is set.
    if (sorted_) sortNow();
    orderDirty_ = false;
}

void ListModel::announce()
{
    const int n = count();
    if (n == announced_) return;
    // Growing from no rows sends a model reset; later growth is reported as rows inserted at the
    // end.
    if (announced_ == 0) {
        beginResetModel();
        announced_ = n;
        posDirty_ = true;
        endResetModel();
        return;
    }
    beginInsertRows(QModelIndex(), announced_, n - 1);
    announced_ = n;
    posDirty_ = true;
    endInsertRows();
}

void ListModel::setSmallIcons(const QHash<QString, QIcon>& icons)
{
    icons_ = icons;
    // Icons show only in column 0, so only that column is refreshed.
    if (announced_ > 0) emit dataChanged(index(0, 0), index(announced_ - 1, 0), {Qt::DecorationRole});
}

// Views see only the announced rows.
int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : announced_; }

int ListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns(); }

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= announced_) return {};
    const int id = order_[static_cast<size_t>(index.row())];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        // A cell longer than a list can show is decoded only as far as it is shown.
        QByteArrayView bytes = store_->cellBytes(id, c);
        // A UTF-8 character takes at most four bytes, so the cut keeps at least kShownChars
        // characters, and ShownText then drops the cut end.
        if (bytes.size() > 4 * kShownChars) bytes = bytes.first(4 * kShownChars);
        return ShownText(QString::fromUtf8(bytes));
    }
    case Qt::ForegroundRole: {
        const QColor colour = c == 0 ? store_->itemColor(id) : store_->subItemColor(id, c);
        // An invalid colour gives no value, so the view draws its own default colour.
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::DecorationRole:
        if (c == 0) {
            const QString key = store_->smallIcon(id);
            if (key.isEmpty()) return {};
            auto it = icons_.constFind(key);
            // A key that is not in icons_ shows no icon.
            if (it != icons_.constEnd()) return *it;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return headers_.value(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace platform
