/*
 * Gives each setting control its way of taking a stored value, refusing one it cannot hold, and
 * signalling a change.
 */
#include "settings_page/setting_controls.h"

#include <QFocusEvent>
#include <QWheelEvent>

namespace settings_page {

ListBox::ListBox(const QString& tag, QWidget* parent) : QComboBox(parent), tag_(tag)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tag);
    // The index signal also fires for changes made in code, so setText raises changed as well.
    connect(this, &QComboBox::currentIndexChanged, this, &ListBox::changed);
}

bool ListBox::setText(const QString& value)
{
    // The match is exact and case-sensitive: "on" does not select "On", and a refused value leaves
    // the selection as it was.
    const int i = findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return false;
    setCurrentIndex(i);
    return true;
}

void ListBox::wheelEvent(QWheelEvent* e)
{
    // An ignored wheel event passes up to the parent widgets, where the page's scroll handling
    // takes it.
    if (hasFocus())
        QComboBox::wheelEvent(e);
    else
        e->ignore();
}

OnOffBox::OnOffBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::stateChanged, this, &OnOffBox::changed);
}

int OnOffBox::value() const
{
    switch (checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    return 0;
}

bool OnOffBox::setValue(int v)
{
    switch (v) {
    case 0: setCheckState(Qt::Unchecked); return true;
    case 1: setCheckState(Qt::Checked); return true;
    case 2: setCheckState(Qt::PartiallyChecked); return true;
    default: return false;
    }
}

bool OnOffBox::setText(const QString& value)
{
    bool ok = false;
    // Surrounding spaces are allowed, so " 1 " is taken, while "1.0" and an empty text are
    // refused.
    const int v = value.trimmed().toInt(&ok);
    return ok && setValue(v);
}

void OnOffBox::nextCheckState()
{
    // A greyed box becomes ticked on a click, so a click never produces 2; only a stored value can
    // set that state.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

TextBox::TextBox(const QString& tag, QWidget* parent) : QLineEdit(parent), tag_(tag)
{
    setAccessibleName(tag);
}

bool TextBox::setText(const QString& value)
{
    QLineEdit::setText(value);
    setCursorPosition(0);  // a long value shows its beginning
    return true;
}

void TextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Raised after the line edit's own handling of losing the focus.
    emit lostFocus();
}

}  // namespace settings_page
