// The three kinds of control that hold a setting on the settings page: a
// drop-down list that takes only one of its entries, a check box whose value is
// 0 (unticked), 1 (ticked) or 2 (greyed), and a free text box. Each is a
// SettingControl: the loaders, the savers and the defaults reach any setting's
// control through that one interface, with the setting's stored text.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QString>

namespace settings_page {

class SettingControl {
public:
    virtual ~SettingControl() = default;
    // The value as a settings file stores it: the list's or box's text, the
    // check box's value in decimal digits.
    virtual QString text() const = 0;
    // Gives the control a stored value; false when the control refuses it (a
    // text that is not one of the list's entries, a check-box text that is not
    // 0, 1 or 2). A refused value leaves the control as it was.
    virtual bool setText(const QString& value) = 0;
    // The name messages and the rebuild report use: a list's or text box's tag,
    // a check box's caption.
    virtual QString name() const = 0;
    virtual QWidget* widget() = 0;
};

// A drop-down list: no free text; its text is the selected entry, empty while
// none is selected. `changed` is raised whenever the selection changes, by the
// user or by code.
class ListBox : public QComboBox, public SettingControl {
    Q_OBJECT
public:
    ListBox(const QString& tag, QWidget* parent);

    QString text() const override { return currentText(); }
    bool setText(const QString& value) override;
    QString name() const override { return tag_; }
    QWidget* widget() override { return this; }

signals:
    void changed();

protected:
    // The wheel scrolls the page unless the list has the focus: passing over a
    // list never changes a setting.
    void wheelEvent(QWheelEvent* e) override;

private:
    QString tag_;
};

// A check box holding 0, 1 or 2 (greyed, as a hand-edited file may leave it).
// A click ticks a box that is not ticked and unticks a ticked one. `changed` is
// raised whenever the value changes, by the user or by code.
class OnOffBox : public QCheckBox, public SettingControl {
    Q_OBJECT
public:
    OnOffBox(const QString& caption, QWidget* parent);

    int value() const;
    // False (and nothing changed) for anything but 0, 1 and 2.
    bool setValue(int v);

    QString text() const override { return QString::number(value()); }
    bool setText(const QString& value) override;
    QString name() const override { return QCheckBox::text(); }
    QWidget* widget() override { return this; }

signals:
    void changed();

protected:
    void nextCheckState() override;
};

// A free text box: takes any text. `lostFocus` is raised when the focus leaves it.
class TextBox : public QLineEdit, public SettingControl {
    Q_OBJECT
public:
    TextBox(const QString& tag, QWidget* parent);

    QString text() const override { return QLineEdit::text(); }
    bool setText(const QString& value) override;
    QString name() const override { return tag_; }
    QWidget* widget() override { return this; }

signals:
    void lostFocus();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString tag_;
};

}  // namespace settings_page
