/*
 * Keeps type-ahead from changing the choice. keyboardSearch raises searching_ for the length of
 * its call, and during that time selectionCommand answers NoUpdate. keyPressEvent hands a
 * soon-following space to keyboardSearch, so it goes on with the search.
 */
#include "platform/multi_select_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace platform {

MultiSelectList::MultiSelectList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::MultiSelection);
}

void MultiSelectList::keyboardSearch(const QString& search)
{
    // The rollback lowers searching_ again when the call returns, even if it returns by an
    // exception.
    const QScopedValueRollback<bool> searching(searching_, true);
    lastTyped_.start();
    QListWidget::keyboardSearch(search);
}

void MultiSelectList::keyPressEvent(QKeyEvent* e)
{
    const bool space =
        e->key() == Qt::Key_Space && !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    // Example: with an interval of 400 ms, a space 300 ms after "H" searches on with "H "; at 500
    // ms it goes to the list and picks.
    if (space && lastTyped_.isValid() && lastTyped_.elapsed() <= QApplication::keyboardInputInterval()) {
        keyboardSearch(e->text());
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
    // A space that picked starts no name: a space right after it picks again.
    if (space) lastTyped_.invalidate();
}

QItemSelectionModel::SelectionFlags MultiSelectList::selectionCommand(const QModelIndex& index,
                                                                      const QEvent* event) const
{
    // Any other selection command, a click or Space, keeps the list's own toggling.
    return searching_ ? QItemSelectionModel::NoUpdate : QListWidget::selectionCommand(index, event);
}

}  // namespace platform
