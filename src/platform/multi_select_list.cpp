#include "platform/multi_select_list.h"

#include <QScopedValueRollback>

namespace platform {

MultiSelectList::MultiSelectList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::MultiSelection);
}

void MultiSelectList::keyboardSearch(const QString& search)
{
    const QScopedValueRollback<bool> searching(searching_, true);
    QListWidget::keyboardSearch(search);
}

QItemSelectionModel::SelectionFlags MultiSelectList::selectionCommand(const QModelIndex& index,
                                                                      const QEvent* event) const
{
    return searching_ ? QItemSelectionModel::NoUpdate : QListWidget::selectionCommand(index, event);
}

}  // namespace platform
