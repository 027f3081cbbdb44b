/*
 * Builds a colour drop-down whose entries each carry a swatch icon, the stored colour value under
 * one item role and the caller's three numbers under another. Every change of the current entry is
 * passed on as Click, except while AddSystemColours refills the list. toQColor turns a stored
 * value into a QColor and takes system colours from systemDefault.
 */
#include "platform/colour_combo.h"

#include "platform/system_colours.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace platform {

namespace {

constexpr int kColourRole = Qt::UserRole;
constexpr int kNumbersRole = Qt::UserRole + 1;

// The control's own list. The two border colours at positions 8 and 9 are the
// ones the Options dialog removes, and the window background comes last, so
// that after that removal and the three gradient entries the dialog inserts it
// is entry 25, the dialog's default.
struct NamedSystemColour {
    const char* name;
    // The system colour index the entry stands for, stored as systemColour(index).
    int index;
};
constexpr NamedSystemColour kSystemList[] = {
    {"ScrollBars", 0},        {"Desktop", 1},           {"ActiveTitleBar", 2},
    {"InactiveTitleBar", 3},  {"MenuBar", 4},           {"WindowFrame", 6},
    {"MenuText", 7},          {"WindowText", 8},        {"ActiveBorder", 10},
    {"InactiveBorder", 11},   {"TitleBarText", 9},      {"ApplicationWorkspace", 12},
    {"Highlight", 13},        {"HighlightText", 14},    {"ButtonFace", 15},
    {"ButtonShadow", 16},     {"GrayText", 17},         {"ButtonText", 18},
    {"InactiveTitleBarText", 19}, {"ButtonHighlight", 20}, {"ButtonDarkShadow", 21},
    {"ButtonLight", 22},      {"ToolTipText", 23},      {"ToolTipBackground", 24},
    {"WindowBackground", 5},
};

QIcon swatch(qint32 value)
{
    // The filled square is one pixel smaller than the pixmap each way, so its black outline stays
    // inside the pixmap.
    QPixmap pm(24, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(QRect(0, 0, 23, 13), ColourCombo::toQColor(value));
    p.setPen(Qt::black);
    p.drawRect(QRect(0, 0, 23, 13));
    return QIcon(pm);
}

}  // namespace

ColourCombo::ColourCombo(QWidget* parent, bool systemColours) : QComboBox(parent)
{
    setIconSize(QSize(24, 14));
    connect(this, &QComboBox::currentIndexChanged, this, &ColourCombo::emitClick);
    if (systemColours) AddSystemColours();
}

void ColourCombo::emitClick(int) { emit Click(); }

void ColourCombo::AddSystemColours()
{
    // The blocker keeps the refill from emitting Click, and the list ends with no entry selected.
    const QSignalBlocker block(this);
    clear();
    for (const auto& c : kSystemList) AddItem(QString::fromLatin1(c.name), -1, 0, 0, 0, systemColour(c.index));
    setCurrentIndex(-1);
}

void ColourCombo::AddItem(const QString& text, int insertAt, int n2, int n3, int n4, qint32 colour)
{
    // With 5 entries, an insertAt of -1 or of 9 puts the new entry at 5, the end.
    const int pos = (insertAt < 0 || insertAt > count()) ? count() : insertAt;
    insertItem(pos, swatch(colour), text);
    setItemData(pos, colour, kColourRole);
    setItemData(pos, QVariantList{n2, n3, n4}, kNumbersRole);
}

void ColourCombo::RemoveItem(int position)
{
    if (position >= 0 && position < count()) removeItem(position);
}

qint32 ColourCombo::ItemColour(int position) const
{
    // An entry with no colour data gives 0.
    return qint32(itemData(position, kColourRole).toInt());
}

void ColourCombo::setListIndex(int position) { setCurrentIndex(position); }

qint32 ColourCombo::systemDefault(int index) { return platform::GetSysColor(index); }

QColor ColourCombo::toQColor(qint32 value)
{
    quint32 v = quint32(value);
    // For systemColour(5), which is 0x80000005, the low byte 5 picks systemDefault(5).
    if (v & 0x80000000u) v = quint32(systemDefault(int(v & 0xFFu)));
    // 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 ColourCombo::fromQColor(const QColor& c)
{
    // The top byte stays 0, so the result never reads as a system colour.
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace platform
