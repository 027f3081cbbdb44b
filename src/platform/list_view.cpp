#include "platform/list_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScrollBar>
#include <stdexcept>

namespace platform {

// --- ListItem ---

QString ListItem::key() const { return isNull() ? QString() : model_->key(id_); }

QString ListItem::subItem(int i) const { return isNull() ? QString() : model_->cell(id_, i); }

void ListItem::setSubItem(int i, const QString& t)
{
    if (!isNull()) model_->setCell(id_, i, t);
}

int ListItem::index() const { return isNull() ? -1 : model_->positionOf(id_); }

QColor ListItem::foreColor() const { return isNull() ? QColor() : model_->store().itemColor(id_); }

void ListItem::setForeColor(const QColor& c)
{
    if (!isNull()) model_->setItemColor(id_, c);
}

QColor ListItem::subItemForeColor(int i) const
{
    return isNull() ? QColor() : model_->store().subItemColor(id_, i);
}

void ListItem::setSubItemForeColor(int i, const QColor& c)
{
    if (!isNull()) model_->setSubItemColor(id_, i, c);
}

void ListItem::setAllSubItemsForeColor(const QColor& c)
{
    if (!isNull()) model_->setAllSubItemColors(id_, c);
}

Availability ListItem::availability() const
{
    return isNull() ? Availability::Unknown : model_->store().availability(id_);
}

void ListItem::setAvailability(Availability a)
{
    if (!isNull()) model_->setAvailability(id_, a);
}

void ListItem::setSmallIcon(const QString& iconKey)
{
    if (!isNull()) model_->setSmallIcon(id_, iconKey);
}

QString ListItem::smallIcon() const { return isNull() ? QString() : model_->store().smallIcon(id_); }

// --- ArrowHeader ---

ArrowHeader::ArrowHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ArrowHeader::setArrow(int column, int image)
{
    if (column < 0) return;
    if (static_cast<int>(arrows_.size()) <= column) arrows_.resize(static_cast<size_t>(column + 1), -1);
    if (arrows_[static_cast<size_t>(column)] == image) return;
    arrows_[static_cast<size_t>(column)] = image;
    if (viewport()) viewport()->update();
}

int ArrowHeader::arrow(int column) const
{
    return column >= 0 && column < static_cast<int>(arrows_.size()) ? arrows_[static_cast<size_t>(column)] : -1;
}

QSize ArrowHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
    return {s.width() + 14, s.height()};
}

void ArrowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const int image = arrow(logicalIndex);
    if (image < 0 || rect.width() < 16) return;
    // A small filled triangle at the right of the caption: up for ascending, down for descending.
    const int w = 9, h = 5;
    const int x = rect.right() - w - 5;
    const int y = rect.center().y() - h / 2;
    QPainterPath tri;
    if (image == 0) {
        tri.moveTo(x, y + h);
        tri.lineTo(x + w, y + h);
        tri.lineTo(x + w / 2.0, y);
    } else {
        tri.moveTo(x, y);
        tri.lineTo(x + w, y);
        tri.lineTo(x + w / 2.0, y + h);
    }
    tri.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(tri, palette().color(QPalette::ButtonText));
    painter->restore();
}

// --- ListView ---

ListView::ListView(QWidget* parent) : QTreeView(parent), model_(new ListModel(this)), header_(new ArrowHeader(this))
{
    setHeader(header_);
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    // Turning Qt's own sorting off also makes the header unclickable; our sort
    // runs from the header click, so it stays clickable.
    header_->setSectionsClickable(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header_->setSectionsMovable(false);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    connect(header_, &QHeaderView::sectionClicked, this, [this](int logical) { emit columnClick(logical + 1); });
    // The selection, not the current row: a mouse press moves the current row
    // before the selection, and the handlers read the selected row.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListView::onSelectionChanged);
}

int ListView::addColumn(const QString& header, int widthPx)
{
    const int c = model_->addColumn(header);
    setListColumnWidth(c, widthPx);
    return c;
}

void ListView::setListColumnWidth(int column, int widthPx)
{
    if (column < 0 || column >= columnCount()) return;
    if (widthPx <= 0) {
        setColumnHidden(column, true);
        return;
    }
    setColumnHidden(column, false);
    setColumnWidth(column, widthPx);
}

int ListView::listColumnWidth(int column) const
{
    if (column < 0 || column >= model_->columns() || isColumnHidden(column)) return 0;
    return columnWidth(column);
}

std::vector<int> ListView::columnOrder() const
{
    std::vector<int> order;
    for (int place = 0; place < model_->columns(); ++place) order.push_back(header_->logicalIndex(place));
    return order;
}

void ListView::setColumnOrder(const std::vector<int>& order)
{
    const int n = model_->columns();
    if (static_cast<int>(order.size()) != n) return;
    for (int place = 0; place < n; ++place) {
        const int from = header_->visualIndex(order[static_cast<size_t>(place)]);
        if (from >= 0 && from != place) header_->moveSection(from, place);
    }
    viewport()->update();
}

ListItem ListView::item(int position) const
{
    const int id = model_->idAt(position);
    return id < 0 ? ListItem() : ListItem(model_, id);
}

ListItem ListView::item(const QString& key) const
{
    const int id = model_->idOfKey(key);
    return id < 0 ? ListItem() : ListItem(model_, id);
}

ListItem ListView::add(const QString& key, const QString& text) { return {model_, model_->add(key, text)}; }

ListItem ListView::addShared(const ListItem& row)
{
    if (row.isNull()) throw std::runtime_error("Object variable or With block variable not set");
    if (!row.model()->sharesStoreWith(*model_)) throw std::runtime_error("The row belongs to a list that does not share its rows");
    model_->addExisting(row.id());
    return {model_, row.id()};
}

void ListView::remove(const ListItem& item)
{
    if (!item.isNull()) model_->removeId(item.id());
}

void ListView::clear() { model_->clear(); }

ListItem ListView::selectedItem() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return {};
    return item(rows.first().row());
}

void ListView::setSelectedItem(const ListItem& item)
{
    programmatic_ = true;
    const int pos = item.index();
    if (pos < 0 || pos >= model_->rowCount()) {
        selectionModel()->clearSelection();
    } else {
        const QModelIndex i = model_->index(pos, 0);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    programmatic_ = false;
}

void ListView::ensureVisible(const ListItem& item)
{
    const int pos = item.index();
    if (pos < 0 || pos >= model_->rowCount()) return;
    // Keep the horizontal scroll as it is, as a list control does.
    const int h = horizontalScrollBar()->value();
    scrollTo(model_->index(pos, 0), QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(h);
}

ListItem ListView::hitTest(const QPoint& viewportPos) const
{
    const QModelIndex i = indexAt(viewportPos);
    return i.isValid() ? item(i.row()) : ListItem();
}

ListItem ListView::pressedItem(const QPoint& viewportPos) const
{
    return pressed_ ? *pressed_ : hitTest(viewportPos);
}

void ListView::setHeaderArrow(int column, int image, bool show) { header_->setArrow(column, show ? image : -1); }

int ListView::headerArrow(int column) const { return header_->arrow(column); }

void ListView::setGridLines(bool on)
{
    gridLines_ = on;
    viewport()->update();
}

bool ListView::setFontPointSize(const QString& points)
{
    bool ok = false;
    const int size = points.trimmed().toInt(&ok);
    if (!ok || size < 6 || size > 72) return false;
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    return true;
}

void ListView::setForeColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, c);
    setPalette(p);
}

QColor ListView::foreColor() const { return palette().color(QPalette::Text); }

void ListView::setBackColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    if (!picture_.isNull()) p.setBrush(QPalette::Base, QBrush(picture_));
    setPalette(p);
}

QColor ListView::backColor() const { return palette().color(QPalette::Base); }

void ListView::setBackgroundPicture(const QPixmap& picture)
{
    picture_ = picture;
    QPalette p = palette();
    if (picture_.isNull())
        p.setBrush(QPalette::Base, QBrush(p.color(QPalette::Base)));
    else
        p.setBrush(QPalette::Base, QBrush(picture_));
    setPalette(p);
}

void ListView::onSelectionChanged()
{
    if (programmatic_) return;
    const ListItem row = selectedItem();
    if (row.isNull()) return;
    selectionSignalled_ = true;
    emit itemClick(row);
}

bool ListView::LostSelection(bool hadSelection, const QMouseEvent* e)
{
    if (!hadSelection || !selectedItem().isNull()) return false;
    // A right click on a row (Ctrl with the selected row) picks it for the
    // menu, which selects it again.
    if (!(e && e->button() == Qt::RightButton && indexAt(e->position().toPoint()).isValid())) emit selectionLost();
    return true;
}

void ListView::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    pressed_ = hitTest(at);
    pressOffset_ = {horizontalOffset(), verticalOffset()};
    {
        // A half-hidden row a handler selects would otherwise scroll into view,
        // and the list would take this same press for the row that moved under
        // the pointer.
        const bool scroll = hasAutoScroll();
        setAutoScroll(false);
        const auto restore = qScopeGuard([this, scroll] { setAutoScroll(scroll); });
        emit mouseDown(e->button(), e->modifiers(), at);
    }
    const QModelIndex before = currentIndex();
    const bool hadSelection = !selectedItem().isNull();
    selectionSignalled_ = false;
    QTreeView::mousePressEvent(e);
    if (LostSelection(hadSelection, e)) return;
    // A click on the row that is already current is an item click too.
    const QModelIndex hit = indexAt(e->position().toPoint());
    if (!selectionSignalled_ && hit.isValid() && before.isValid() && hit.row() == before.row()
        && currentIndex().row() == before.row())
        emit itemClick(item(hit.row()));
}

void ListView::mouseReleaseEvent(QMouseEvent* e)
{
    const bool hadSelection = !selectedItem().isNull();
    // Held on a half-hidden row, the button outlasts the list's scrolling of
    // that row into view; the release is read against the rows as they lay at
    // the press, or the list would select the row that moved under the pointer.
    const QPoint scrolled = QPoint(horizontalOffset(), verticalOffset()) - pressOffset_;
    const auto done = qScopeGuard([this] { pressed_.reset(); });
    if (pressed_ && !scrolled.isNull()) {
        QMouseEvent atPress(e->type(), e->position() - scrolled, e->globalPosition(), e->button(), e->buttons(),
                            e->modifiers(), e->pointingDevice());
        QTreeView::mouseReleaseEvent(&atPress);
        LostSelection(hadSelection, &atPress);
    } else {
        QTreeView::mouseReleaseEvent(e);
        LostSelection(hadSelection, e);
    }
    emit mouseUp(e->button(), e->modifiers(), e->position().toPoint());
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e)
{
    pressed_ = hitTest(e->position().toPoint());
    pressOffset_ = {horizontalOffset(), verticalOffset()};
    QTreeView::mouseDoubleClickEvent(e);
    emit dblClick();
}

void ListView::keyPressEvent(QKeyEvent* e)
{
    emit keyDown(e->key(), e->modifiers());
    const bool hadSelection = !selectedItem().isNull();
    keyTypedAt_ = e->timestamp();
    QTreeView::keyPressEvent(e);
    keyTypedAt_ = 0;
    LostSelection(hadSelection, nullptr);
}

// The tree view's own type-ahead, for a list, but for the pause between keys:
// it counts from when the last key was handled, so a key that waited behind a
// slow selection (a large snapshot decoded) began a new search in the middle of
// a name typed at a normal pace. The pause is taken between the keys' own
// timestamps; without them, between the moments they were handled, as before.
void ListView::keyboardSearch(const QString& search)
{
    const QModelIndex root = rootIndex();
    const int rows = model_->rowCount(root);
    if (rows == 0 || model_->columnCount(root) == 0) return;
    qint64 pause = -1;
    if (keyTypedAt_ != 0 && lastTypedAt_ != 0 && keyTypedAt_ >= lastTypedAt_)
        pause = qint64(keyTypedAt_ - lastTypedAt_);
    else if (lastHandled_.isValid())
        pause = lastHandled_.elapsed();
    lastTypedAt_ = keyTypedAt_;
    lastHandled_.start();
    const bool fresh = search.isEmpty() || pause < 0 || pause > QApplication::keyboardInputInterval();
    typedAhead_ = fresh ? search : typedAhead_ + search;
    // A new search starts below the current row, as does the same letter again,
    // which goes on to the next row it begins. The keys are matched against
    // the item text, whichever cell of the row was clicked last.
    const bool sameKey = typedAhead_.size() > 1 && typedAhead_.count(typedAhead_.back()) == typedAhead_.size();
    const QModelIndex current = currentIndex();
    int start = current.isValid() ? current.row() : 0;
    if ((fresh && current.isValid()) || sameKey) start = start + 1 < rows ? start + 1 : 0;
    const QModelIndexList found = model_->match(model_->index(start, 0, root), Qt::DisplayRole,
                                                sameKey ? QString(typedAhead_.front()) : typedAhead_);
    if (found.isEmpty()) return;
    // The row found is scrolled to up or down only: the list keeps its
    // horizontal place, as a list control does.
    const int h = horizontalScrollBar()->value();
    setCurrentIndex(found.front());
    horizontalScrollBar()->setValue(h);
}

void ListView::keyReleaseEvent(QKeyEvent* e)
{
    emit keyUp(e->key(), e->modifiers());
    QTreeView::keyReleaseEvent(e);
}

void ListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    if (!gridLines_) return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    const QRect r = option.rect;
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    for (int place = 0; place < header_->count(); ++place) {
        const int logical = header_->logicalIndex(place);
        if (header_->isSectionHidden(logical)) continue;
        const int x = header_->sectionViewportPosition(logical) + header_->sectionSize(logical) - 1;
        painter->drawLine(x, r.top(), x, r.bottom());
    }
    painter->restore();
}

}  // namespace platform
