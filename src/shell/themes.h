// The colour themes of the main window and SetTheme, which applies the current
// one to every control at once.
#pragma once

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace core { class Program; }
class QPixmap;
class QWidget;

namespace shell {

// The colours of the other-machines list's items and of the rich text boxes.
enum class ThemeGroup { Light, Dark, Jewel };

// Colours are stored values: RGB with red in the low byte, or a system colour
// code 0x80000000 + n. The Options dialog's list sample shows a theme's back
// and text colours.
struct Theme {
    const char* name;
    const char* titleKey;
    qint32 back;
    qint32 text;
    qint32 version;
    qint32 menuLinks;
    qint32 buttonLinks;
    ThemeGroup group;
    // The sample's text colour when its star field is switched off.
    qint32 sampleTextNoStars;
};

// The theme of that exact name (letter case included); nothing for any other name.
std::optional<Theme> FindTheme(const QString& name);
// The fourteen theme names, in the order of the table.
QStringList ThemeNames();

// Item colours of the other-machines list for the theme's group.
struct ThemeItemColours {
    QColor unavailable;
    QColor other;
    QColor listText;
};
std::optional<ThemeItemColours> FindThemeItemColours(const QString& name);

// Text colour of the two rich text boxes (#000000 for unlisted names).
QColor RichTextColour(const QString& name);

// Link colours; an unlisted name gives #0000FF to both.
qint32 MenuLinkColour(const QString& name);
qint32 ButtonLinkColour(const QString& name);


// Applies g.strTheme to the main window. Never reports an error.
void SetTheme(core::Program& prog);
// Controls placed on the window after the theme was applied (the settings
// page's, built when first needed) take the colours SetTheme gave the others.
void ThemeAddedControls(core::Program& prog, const std::vector<QWidget*>& controls);
// The title picture of a theme ("Title<theme>"), made and put into the window's
// image list when first asked for (a start draws only its own theme's); null
// for a name that is no theme.
const QPixmap* TitlePicture(QHash<QString, QPixmap>& images, const QString& theme);

}  // namespace shell
