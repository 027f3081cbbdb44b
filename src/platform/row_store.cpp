/*
 * Rows are kept as records whose key and cells are spans of UTF-8 bytes. A span whose offset has
 * the kOwn bit set lies in arena_; otherwise it is an offset into the adopted texts, counted
 * through them in turn. slots_ is an open-addressed table from key hash to row id, and it is
 * rebuilt whenever it grows. Colours live in record flags plus per-row column exceptions. Icons
 * are interned keys, and attached views hear of each change through the notify methods.
 */
#include "platform/row_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace platform {

namespace {
// Every size check in this file throws this when an offset would reach kOwn.
[[noreturn]] void ThrowFull() { throw std::runtime_error("Out of memory: the list holds more text than it can keep"); }
}  // namespace

RowStore::Span RowStore::put(QByteArrayView b)
{
    // Arena offsets must stay below kOwn so that the flag bit can mark them; the check throws
    // before anything is appended.
    if (arena_.size() + static_cast<size_t>(b.size()) >= kOwn) ThrowFull();
    Span s{static_cast<quint32>(arena_.size()) | kOwn, static_cast<quint32>(b.size())};
    arena_.insert(arena_.end(), b.data(), b.data() + b.size());
    return s;
}

QByteArrayView RowStore::bytes(Span s) const
{
    // A zero-length span reads as empty whatever its offset, so empty cells need no bytes.
    if (s.size == 0) return {};
    if (s.at & kOwn) return {arena_.data() + (s.at & ~kOwn), static_cast<qsizetype>(s.size)};
    // The adopted text that holds the span: nearly always the last one.
    size_t t = texts_.size() - 1;
    while (textBase_[t] > s.at) --t;
    // Example: texts of 100 and 50 bytes have bases 0 and 100; a span at 120 walks back to t = 1
    // and reads from offset 20 of the second text.
    return {texts_[t].constData() + (s.at - textBase_[t]), static_cast<qsizetype>(s.size)};
}

void RowStore::adopt(const QByteArray& text, std::shared_ptr<const void> memory)
{
    // An empty text adds nothing and takes no base.
    if (text.isEmpty()) return;
    // Adopted offsets are checked to stay below kOwn, so they never carry the arena flag.
    if (static_cast<quint64>(textEnd_) + static_cast<quint64>(text.size()) >= kOwn) ThrowFull();
    // When given, memory is held in textMemory_ until clearAll.
    if (memory) textMemory_.push_back(std::move(memory));
    texts_.push_back(text);
    textBase_.push_back(textEnd_);
    textEnd_ += static_cast<quint32>(text.size());
}

void RowStore::reserve(qsizetype bytes, int rows, int cellsPerRow)
{
    // Negative counts are taken as zero.
    cells_.reserve(cells_.size() + static_cast<size_t>(std::max(rows, 0)) * static_cast<size_t>(std::max(cellsPerRow, 0)));
    arena_.reserve(arena_.size() + static_cast<size_t>(std::max<qsizetype>(bytes, 0)));
    // The slot table is then grown to at least twice the record capacity, so adding up to the
    // reserved rows never rebuilds it.
    records_.reserve(records_.size() + static_cast<size_t>(std::max(rows, 0)));
    while (slots_.size() < 2 * records_.capacity()) growSlots();
}

void RowStore::growSlots()
{
    // The size starts at 64 and doubles, so it stays a power of two and masking a hash gives a
    // slot.
    const size_t n = slots_.empty() ? 64 : slots_.size() * 2;
    slots_.assign(n, -1);
    for (int id = 0; id < size(); ++id) insertSlot(id);
}

void RowStore::insertSlot(int id)
{
    const size_t mask = slots_.size() - 1;
    // Linear probing: a taken slot passes on to the next, wrapping at the end.
    size_t i = qHash(bytes(records_[idx(id)].key)) & mask;
    while (slots_[i] >= 0) i = (i + 1) & mask;
    slots_[i] = id;
}

int RowStore::find(QByteArrayView keyUtf8) const
{
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    // The probe ends at an empty slot. One always exists, because add and reserve keep at least
    // two slots per record.
    for (size_t i = qHash(keyUtf8) & mask;; i = (i + 1) & mask) {
        const qint32 id = slots_[i];
        if (id < 0) return -1;
        if (bytes(records_[idx(id)].key) == keyUtf8) return id;
    }
}

int RowStore::add(QByteArrayView keyUtf8, std::span<const QByteArrayView> cellsUtf8)
{
    // Throws when the cell count would not fit the record's 16-bit count.
    if (cellsUtf8.size() > std::numeric_limits<quint16>::max()) throw std::runtime_error("Too many columns");
    Record r;
    r.key = put(keyUtf8);
    r.firstCell = static_cast<quint32>(cells_.size());
    r.cellCount = static_cast<quint16>(cellsUtf8.size());
    // Cells that lie in the text adopted last are kept where they are; the
    // others are copied into the arena, all of the row's in one piece.
    const char* textBegin = texts_.empty() ? nullptr : texts_.back().constData();
    const char* textEnd = texts_.empty() ? nullptr : textBegin + texts_.back().size();
    // Only the text adopted last is checked; a cell lying in an earlier text is copied like any
    // other.
    auto inText = [&](QByteArrayView c) { return textBegin && c.data() >= textBegin && c.data() + c.size() <= textEnd; };
    size_t total = 0;
    for (QByteArrayView c : cellsUtf8)
        if (!inText(c)) total += static_cast<size_t>(c.size());
    // The arena bytes for all copied cells are checked and allocated in one resize, so the copies
    // below write into space already there.
    if (arena_.size() + total >= kOwn) ThrowFull();
    size_t at = arena_.size();
    arena_.resize(at + total);
    for (QByteArrayView c : cellsUtf8) {
        if (inText(c)) {
            // The cell's offset in adopted space is the last text's base plus its distance from
            // that text's start.
            cells_.push_back({textBase_.back() + static_cast<quint32>(c.data() - textBegin), static_cast<quint32>(c.size())});
            continue;
        }
        if (!c.isEmpty()) std::memcpy(arena_.data() + at, c.data(), static_cast<size_t>(c.size()));
        cells_.push_back({static_cast<quint32>(at) | kOwn, static_cast<quint32>(c.size())});
        at += static_cast<size_t>(c.size());
    }
    const int id = size();
    // Each change to rows or cells resets sorted_.column to -1, as reset and setCell do too.
    sorted_.column = -1;
    records_.push_back(r);
    // Keeps at least two slots per record: a grown table is rebuilt from every key; otherwise only
    // the new id is placed.
    if (slots_.size() < 2 * records_.size()) growSlots();
    else insertSlot(id);
    return id;
}

void RowStore::reset(int id)
{
    // Empties the row but keeps its key, so the id stays in slots_ and find still returns it.
    Record& r = records_[idx(id)];
    sorted_.column = -1;
    if (r.flags & SubExceptions) subColors_.remove(id);
    r.cellCount = 0;
    r.availability = 0;
    r.flags = 0;
    r.icon = 0;
    r.itemColor = r.subColor = 0;
}

QString RowStore::key(int id) const { return QString::fromUtf8(bytes(records_[idx(id)].key)); }

QByteArrayView RowStore::cellBytes(int id, int column) const
{
    const Record& r = records_[idx(id)];
    // A column past the row's cells reads as empty.
    if (column < 0 || column >= r.cellCount) return {};
    return bytes(cells_[r.firstCell + static_cast<quint32>(column)]);
}

QString RowStore::cell(int id, int column) const { return QString::fromUtf8(cellBytes(id, column)); }

bool RowStore::setCell(int id, int column, const QString& text)
{
    // column + 1 must fit the 16-bit cell count.
    if (column < 0 || column >= std::numeric_limits<quint16>::max()) return false;
    Record& r = records_[idx(id)];
    const QByteArray u = text.toUtf8();
    if (column >= r.cellCount) {
        if (u.isEmpty()) return false;  // an absent cell is empty already
        // The row's spans move to the end, grown to hold the column.
        const auto first = static_cast<quint32>(cells_.size());
        // Example: setting column 4 of a 2-cell row copies its 2 spans to the end of cells_ and
        // appends 3 empty arena spans, giving cellCount 5. The old spans stay unused where they
        // were.
        for (int i = 0; i < r.cellCount; ++i) cells_.push_back(cells_[r.firstCell + static_cast<quint32>(i)]);
        cells_.resize(cells_.size() + static_cast<size_t>(column + 1 - r.cellCount), Span{kOwn, 0});
        r.firstCell = first;
        r.cellCount = static_cast<quint16>(column + 1);
    }
    Span& s = cells_[r.firstCell + static_cast<quint32>(column)];
    // Setting the same text changes nothing and reports false.
    if (bytes(s) == QByteArrayView(u)) return false;
    sorted_.column = -1;
    // Only an arena span can be overwritten in place, and only by text no longer than it; adopted
    // or longer text gets fresh arena bytes.
    if ((s.at & kOwn) && static_cast<quint32>(u.size()) <= s.size) {
        if (!u.isEmpty()) std::memcpy(arena_.data() + (s.at & ~kOwn), u.constData(), static_cast<size_t>(u.size()));
        s.size = static_cast<quint32>(u.size());
    } else {
        s = put(u);
    }
    return true;
}

QColor RowStore::itemColor(int id) const
{
    const Record& r = records_[idx(id)];
    // An unset colour reads as an invalid QColor.
    return (r.flags & ItemColorSet) ? QColor::fromRgba(r.itemColor) : QColor();
}

QColor RowStore::subItemColor(int id, int column) const
{
    // Column 0 is the item itself. A subitem takes its row's exception for that column first, then
    // the row's shared sub colour.
    if (column < 1) return {};
    const Record& r = records_[idx(id)];
    if (r.flags & SubExceptions) {
        const auto row = subColors_.constFind(id);
        if (row != subColors_.constEnd()) {
            const auto c = row->constFind(column);
            if (c != row->constEnd()) return *c;
        }
    }
    return (r.flags & SubColorSet) ? QColor::fromRgba(r.subColor) : QColor();
}

bool RowStore::setItemColor(int id, const QColor& c)
{
    Record& r = records_[idx(id)];
    // Returns false when the colour is already the one shown, or when clearing one that was never
    // set.
    if (itemColor(id) == c || (!c.isValid() && !(r.flags & ItemColorSet))) return false;
    if (c.isValid()) {
        r.flags |= ItemColorSet;
        r.itemColor = c.rgba();
    } else {
        r.flags &= ~ItemColorSet;
    }
    return true;
}

bool RowStore::setSubItemColor(int id, int column, const QColor& c)
{
    if (column < 1) return false;
    const QColor now = subItemColor(id, column);
    if (now == c || (!now.isValid() && !c.isValid())) return false;
    Record& r = records_[idx(id)];
    const QColor base = (r.flags & SubColorSet) ? QColor::fromRgba(r.subColor) : QColor();
    // A colour equal to the row's shared one needs no exception: the column's entry is removed,
    // and the flag is cleared along with the row's last entry.
    if (c == base || (!c.isValid() && !base.isValid())) {
        if (r.flags & SubExceptions) {
            auto row = subColors_.find(id);
            if (row != subColors_.end()) {
                row->remove(column);
                if (row->isEmpty()) {
                    subColors_.erase(row);
                    r.flags &= ~SubExceptions;
                }
            }
        }
        return true;
    }
    // Any other colour becomes an exception for this column alone.
    subColors_[id].insert(column, c);
    r.flags |= SubExceptions;
    return true;
}

bool RowStore::setAllSubItemColors(int id, const QColor& c)
{
    Record& r = records_[idx(id)];
    const QColor base = (r.flags & SubColorSet) ? QColor::fromRgba(r.subColor) : QColor();
    // Nothing changes only when the row has no exceptions and its shared colour already matches.
    if (!(r.flags & SubExceptions) && (base == c || (!base.isValid() && !c.isValid()))) return false;
    if (r.flags & SubExceptions) {
        subColors_.remove(id);
        r.flags &= ~SubExceptions;
    }
    if (c.isValid()) {
        r.flags |= SubColorSet;
        r.subColor = c.rgba();
    } else {
        r.flags &= ~SubColorSet;
    }
    return true;
}

QString RowStore::smallIcon(int id) const
{
    const quint16 icon = records_[idx(id)].icon;
    // icon 0 means none; otherwise it is one past an index into iconKeys_.
    return icon == 0 ? QString() : iconKeys_.value(icon - 1);
}

bool RowStore::setSmallIcon(int id, const QString& iconKey)
{
    quint16 icon = 0;
    if (!iconKey.isEmpty()) {
        qsizetype at = iconKeys_.indexOf(iconKey);
        if (at < 0) {
            // Keys are interned once and kept until clearAll. The cap keeps index + 1 within
            // quint16 with 0 still free for none.
            if (iconKeys_.size() >= std::numeric_limits<quint16>::max() - 1) throw std::runtime_error("Too many icons");
            iconKeys_ << iconKey;
            at = iconKeys_.size() - 1;
        }
        icon = static_cast<quint16>(at + 1);
    }
    if (records_[idx(id)].icon == icon) return false;
    records_[idx(id)].icon = icon;
    return true;
}

void RowStore::attach(RowStoreView* view) { views_.push_back(view); }

// Removes every entry for the view.
void RowStore::detach(RowStoreView* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }

void RowStore::hidden(int id)
{
    // Counts one view fewer on the row and in shown_.
    --records_[idx(id)].views;
    --shown_;
}

void RowStore::clearAll()
{
    arena_.clear();
    texts_.clear();
    textMemory_.clear();
    textBase_.clear();
    textEnd_ = 0;
    cells_.clear();
    records_.clear();
    sorted_ = SortedOrder{};
    // The slot table keeps its size and is only emptied, so the two-slots-per-record rule still
    // holds.
    std::fill(slots_.begin(), slots_.end(), -1);
    iconKeys_.clear();
    subColors_.clear();
    shown_ = 0;
    // Views are told only after the store is empty.
    for (RowStoreView* v : views_) v->storeCleared();
}

void RowStore::notifyCell(int id, int column)
{
    // Each attached view is told, in the order they were attached.
    for (RowStoreView* v : views_) v->cellChanged(id, column);
}

void RowStore::notifyRole(int id, int firstColumn, int lastColumn, int role)
{
    for (RowStoreView* v : views_) v->roleChanged(id, firstColumn, lastColumn, role);
}

void RowStore::notifyColours()
{
    for (RowStoreView* v : views_) v->coloursChanged();
}

}  // namespace platform
