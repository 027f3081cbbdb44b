// A list box whose entries are picked several at a time: a click or Space
// picks the current entry or drops it. Typing goes to the entry whose text
// begins with the keys, as in any list, and changes no choice (the item
// view's own type-ahead makes the entry it finds current with the selection
// command of a click, which in this mode picks or drops it). A space typed
// within a name ("Hide ...", within the keyboard input interval of the key
// before it) goes on with the search; only a space on its own picks.
#pragma once

#include <QElapsedTimer>
#include <QListWidget>

namespace platform {

class MultiSelectList : public QListWidget {
    Q_OBJECT
public:
    explicit MultiSelectList(QWidget* parent = nullptr);

    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    bool searching_ = false;     // a typed key is moving the current entry
    QElapsedTimer lastTyped_;    // since the last key of a name typed; invalid after a pick
};

}  // namespace platform
