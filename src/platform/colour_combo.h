// A drop-down list of named colours, each entry drawn with a swatch of its
// colour. Colour values are the program's stored form: a signed 32-bit number
// with red in the low byte, then green, then blue; a value with the top bit set
// names a system colour by its index in the low byte and is drawn from the fixed
// table of the Windows default colours.
//
// The Options dialog (list back colour) and the gradient colour dialog use it.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QString>
#include <array>

namespace platform {

class ColourCombo : public QComboBox {
    Q_OBJECT
public:
    // With `systemColours` the list starts with the system colours by name.
    explicit ColourCombo(QWidget* parent = nullptr, bool systemColours = true);

    // Adds an entry. `insertAt` is the position the entry takes (-1 or a
    // position past the end: at the end); the other three numbers are kept
    // with the entry for the caller.
    void AddItem(const QString& text, int insertAt, int n2, int n3, int n4, qint32 colour);
    void RemoveItem(int position);
    int ListCount() const { return count(); }
    qint32 ItemColour(int position) const;
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int position);

    // Refills the list with the system colours (see the .cpp for the order).
    void AddSystemColours();

    // The colour a stored value stands for; system colours from the fixed table.
    static QColor toQColor(qint32 value);
    // The stored form of a plain colour (never a system colour).
    static qint32 fromQColor(const QColor& c);
    static constexpr qint32 systemColour(int index) { return qint32(0x80000000u | unsigned(index)); }
    // The Windows default colour of system colour `index` (0..30), as a plain value.
    static qint32 systemDefault(int index);

signals:
    // The selected entry changed (by the user or by code).
    void Click();

private:
    void emitClick(int);
};

}  // namespace platform
