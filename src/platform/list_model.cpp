#include "platform/list_model.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ListModel::addColumn(const QString& header)
{
    const int c = columns();
    beginInsertColumns(QModelIndex(), c, c);
    headers_ << header;
    endInsertColumns();
    return c;
}

QString ListModel::columnHeader(int column) const { return headers_.value(column); }

bool ListModel::validId(int id) const
{
    return id >= 0 && id < static_cast<int>(rows_.size()) && !rows_[static_cast<size_t>(id)].removed;
}

// Case-insensitive text order, as a list control sorts its rows: numbers are text too.
bool ListModel::lessThan(int a, int b) const
{
    const QString& x = rows_[static_cast<size_t>(a)].cells.value(sortKey_);
    const QString& y = rows_[static_cast<size_t>(b)].cells.value(sortKey_);
    const int r = sortOrder_ == 0 ? x.compare(y, Qt::CaseInsensitive) : y.compare(x, Qt::CaseInsensitive);
    return r < 0;
}

int ListModel::add(const QString& key, const QString& text)
{
    if (keyToId_.contains(key))
        throw std::runtime_error("Key is not unique in collection: " + key.toStdString());
    const int id = static_cast<int>(rows_.size());
    ListRow r;
    r.key = key;
    r.cells.reserve(columns() > 0 ? columns() : 1);
    r.cells << text;
    rows_.push_back(std::move(r));
    keyToId_.insert(key, id);

    if (bulk_ > 0) {
        // Positions are settled when the bulk section ends.
        order_.push_back(id);
        posDirty_ = true;
        return id;
    }
    int pos = count();
    if (sorted_) {
        auto it = std::upper_bound(order_.begin(), order_.end(), id,
                                   [this](int a, int b) { return lessThan(a, b); });
        pos = static_cast<int>(it - order_.begin());
    }
    beginInsertRows(QModelIndex(), pos, pos);
    order_.insert(order_.begin() + pos, id);
    posDirty_ = true;
    announced_ = count();
    endInsertRows();
    return id;
}

void ListModel::removeId(int id)
{
    if (!validId(id)) return;
    const int pos = positionOf(id);
    const bool visible = pos < announced_;
    if (visible) beginRemoveRows(QModelIndex(), pos, pos);
    order_.erase(order_.begin() + pos);
    keyToId_.remove(rows_[static_cast<size_t>(id)].key);
    rows_[static_cast<size_t>(id)].removed = true;
    rows_[static_cast<size_t>(id)].cells.clear();
    posDirty_ = true;
    if (visible) {
        --announced_;
        endRemoveRows();
    }
}

void ListModel::clear()
{
    beginResetModel();
    rows_.clear();
    order_.clear();
    posOf_.clear();
    keyToId_.clear();
    announced_ = 0;
    posDirty_ = false;
    orderDirty_ = false;
    endResetModel();
}

void ListModel::rebuildPositions() const
{
    posOf_.assign(rows_.size(), -1);
    for (size_t p = 0; p < order_.size(); ++p) posOf_[static_cast<size_t>(order_[p])] = static_cast<int>(p);
    posDirty_ = false;
}

int ListModel::idAt(int position) const
{
    if (position < 0 || position >= count()) return -1;
    return order_[static_cast<size_t>(position)];
}

int ListModel::positionOf(int id) const
{
    if (!validId(id)) return -1;
    if (posDirty_ || posOf_.size() != rows_.size()) rebuildPositions();
    return posOf_[static_cast<size_t>(id)];
}

int ListModel::idOfKey(const QString& key) const { return keyToId_.value(key, -1); }

QString ListModel::cell(int id, int column) const
{
    if (!validId(id)) return {};
    return rows_[static_cast<size_t>(id)].cells.value(column);
}

void ListModel::setCell(int id, int column, const QString& text)
{
    if (!validId(id) || column < 0) return;
    QStringList& cells = rows_[static_cast<size_t>(id)].cells;
    while (cells.size() <= column) cells << QString();
    cells[column] = text;
    if (bulk_ > 0) return;
    const int pos = positionOf(id);
    if (pos >= announced_) return;
    if (sorted_ && column == sortKey_) {
        // Keep the row in its sorted place.
        order_.erase(order_.begin() + pos);
        auto it = std::upper_bound(order_.begin(), order_.end(), id,
                                   [this](int a, int b) { return lessThan(a, b); });
        const int target = static_cast<int>(it - order_.begin());
        order_.insert(it, id);
        posDirty_ = true;
        if (target != pos) {
            // Undo, then move through the model so the views follow.
            order_.erase(order_.begin() + target);
            order_.insert(order_.begin() + pos, id);
            beginMoveRows(QModelIndex(), pos, pos, QModelIndex(), target > pos ? target + 1 : target);
            order_.erase(order_.begin() + pos);
            order_.insert(order_.begin() + target, id);
            posDirty_ = true;
            endMoveRows();
            return;
        }
    }
    const QModelIndex i = index(pos, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void ListModel::setItemColor(int id, const QColor& c)
{
    if (!validId(id)) return;
    rows_[static_cast<size_t>(id)].itemColor = c;
    const int pos = positionOf(id);
    if (bulk_ == 0 && pos < announced_) emit dataChanged(index(pos, 0), index(pos, 0), {Qt::ForegroundRole});
}

void ListModel::setSubItemColor(int id, int column, const QColor& c)
{
    if (!validId(id) || column < 1) return;
    auto& sc = rows_[static_cast<size_t>(id)].subColors;
    if (static_cast<int>(sc.size()) <= column) sc.resize(static_cast<size_t>(std::max(columns(), column + 1)));
    sc[static_cast<size_t>(column)] = c;
    const int pos = positionOf(id);
    if (bulk_ == 0 && pos < announced_)
        emit dataChanged(index(pos, column), index(pos, column), {Qt::ForegroundRole});
}

void ListModel::setSmallIcon(int id, const QString& iconKey)
{
    if (!validId(id)) return;
    rows_[static_cast<size_t>(id)].smallIcon = iconKey;
    const int pos = positionOf(id);
    if (bulk_ == 0 && pos < announced_) emit dataChanged(index(pos, 0), index(pos, 0), {Qt::DecorationRole});
}

void ListModel::recolorByAvailability(const QColor& available, const QColor& unavailable)
{
    for (ListRow& r : rows_) {
        if (r.removed) continue;
        const QColor& c = r.availability == Availability::Unavailable ? unavailable : available;
        r.itemColor = c;
        r.subColors.assign(static_cast<size_t>(columns()), c);
    }
    if (announced_ > 0)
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
    if (column < 0) column = 0;
    if (sortKey_ == column) return;
    sortKey_ = column;
    if (sorted_) sortNow();
}

void ListModel::setSortOrder(int order)
{
    order = order == 1 ? 1 : 0;
    if (sortOrder_ == order) return;
    sortOrder_ = order;
    if (sorted_) sortNow();
}

void ListModel::setSort(int column, int order)
{
    column = column < 0 ? 0 : column;
    order = order == 1 ? 1 : 0;
    if (sortKey_ == column && sortOrder_ == order) return;
    sortKey_ = column;
    sortOrder_ = order;
    if (sorted_) sortNow();
}

void ListModel::sortNow()
{
    if (bulk_ > 0) {
        orderDirty_ = true;
        return;
    }
    orderDirty_ = false;
    if (order_.size() < 2) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex& i : before) ids.push_back(i.isValid() ? idAt(i.row()) : -1);

    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) { return lessThan(a, b); });
    rebuildPositions();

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
    if (bulk_ == 0) return;
    if (--bulk_ > 0) return;
    announce();
    if (sorted_ || orderDirty_) {
        if (sorted_) sortNow();
        orderDirty_ = false;
    }
}

void ListModel::announce()
{
    const int n = count();
    if (n == announced_) return;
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
    if (announced_ > 0) emit dataChanged(index(0, 0), index(announced_ - 1, 0), {Qt::DecorationRole});
}

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : announced_; }

int ListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns(); }

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= announced_) return {};
    const ListRow& r = rows_[static_cast<size_t>(order_[static_cast<size_t>(index.row())])];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return r.cells.value(c);
    case Qt::ForegroundRole:
        if (c == 0) return r.itemColor.isValid() ? QVariant(r.itemColor) : QVariant();
        if (c < static_cast<int>(r.subColors.size()) && r.subColors[static_cast<size_t>(c)].isValid())
            return r.subColors[static_cast<size_t>(c)];
        return {};
    case Qt::DecorationRole:
        if (c == 0 && !r.smallIcon.isEmpty()) {
            auto it = icons_.constFind(r.smallIcon);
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
