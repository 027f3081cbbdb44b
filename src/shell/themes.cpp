/*
 * Holds a fixed table of fourteen themes and applies the one named by g.strTheme to the main
 * window's controls. Every lookup (theme, link colours, item colours, rich text colour) matches
 * the table by exact name, and unlisted names fall back to fixed defaults. When the name is a
 * theme, SetTheme first freezes the palettes of controls a theme leaves alone. It then sets flat
 * or sunken indicators, the window picture and palette, and each control's back, text and disabled
 * text colours. Links, the other-machines list's item colours, the rich text boxes and a few
 * colours fixed for every theme follow. ThemeAddedControls repeats the per-control colouring for
 * controls built later, and TitlePicture draws each title strip once and caches it.
 */
#include "shell/themes.h"

#include "core/program.h"
#include "platform/list_view.h"
#include "platform/system_colours.h"
#include "shell/frm_main.h"
#include "shell/gradient.h"
#include "shell/window_controls.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextEdit>

using core::Globals;
using core::Program;

namespace shell {

namespace {

using platform::SystemColourCode;

// #RRGGBB as the program stores it (red in the low byte).
constexpr qint32 rgb(quint32 hex) { return qint32(((hex >> 16) & 0xFF) | (hex & 0xFF00) | ((hex & 0xFF) << 16)); }

// System colour codes are stored as codes and resolved only by colour() at the moment a theme is
// applied.
constexpr qint32 kSys2 = SystemColourCode(2);
constexpr qint32 kSys15 = SystemColourCode(15);

using G = ThemeGroup;
// rgb swaps the outer bytes, so #0000FF is stored as 0xFF0000; black and white come out the same
// either way.
constexpr qint32 kBlack = rgb(0x000000);
constexpr qint32 kWhite = rgb(0xFFFFFF);

// Each row gives name, title key, back, text, version label colour, menu links, button links,
// group and the sample's text colour. Row order is the order ThemeNames returns, and FindTheme
// returns the first row whose name matches.
constexpr Theme kThemes[] = {
    {"Gallivex", "TitleGallivex", kSys15, kBlack, kSys2, rgb(0xFFFF00), rgb(0x0000FF), G::Light, kBlack},
    {"Amethyst", "TitleAmethyst", rgb(0x9966CC), kWhite, kWhite, rgb(0xFFFF00), rgb(0xFFFF00), G::Jewel, kWhite},
    {"Black", "TitleBlack", kBlack, kWhite, kWhite, kWhite, kWhite, G::Dark, kWhite},
    {"Bronze", "TitleBronze", rgb(0xCD7F32), kBlack, kWhite, rgb(0xFFFF00), rgb(0xFFFF00), G::Light, kBlack},
    {"Emerald", "TitleEmerald", rgb(0x287233), kBlack, kWhite, rgb(0xFFFF00), rgb(0xFFFF00), G::Light, kBlack},
    {"Gold", "TitleGold", rgb(0xFFD700), kBlack, kWhite, rgb(0x0000FF), rgb(0x0000FF), G::Light, kBlack},
    {"Onyx", "TitleOnyx", rgb(0x353839), kWhite, kWhite, kWhite, kWhite, G::Dark, kWhite},
    {"Pearl", "TitlePearl", rgb(0xEAE0C8), kBlack, kWhite, rgb(0x0000FF), rgb(0x0000FF), G::Light, kBlack},
    {"Ruby", "TitleRuby", rgb(0x9B111E), kWhite, kSys2, rgb(0xFFFF00), rgb(0xFFFF00), G::Jewel, kBlack},
    {"Sapphire", "TitleSapphire", rgb(0x0F52BA), kWhite, kSys2, rgb(0xFFFF00), rgb(0xFFFF00), G::Jewel, kBlack},
    {"Silver", "TitleSilver", rgb(0xC0C0C0), kBlack, kWhite, rgb(0x0000FF), rgb(0x0000FF), G::Light, kBlack},
    {"White", "TitleWhite", kWhite, kBlack, kSys2, rgb(0x0000FF), rgb(0x0000FF), G::Light, kBlack},
    {"Windows 11 Dark", "TitleDark", rgb(0x202020), kWhite, kWhite, kWhite, kWhite, G::Dark, kWhite},
    {"Windows 11 Light", "TitleLight", rgb(0xF3F3F3), kBlack, kBlack, rgb(0x0000FF), rgb(0x0000FF), G::Light,
     kBlack},
};

// Every stored value, RGB or system code, becomes a QColor only here.
QColor colour(qint32 value) { return platform::ResolveColour(value); }

// These two foreground colours mark unavailable machines; SetTheme also reads them back to judge
// rows whose availability is unknown.
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kMaroon(0x80, 0x00, 0x00);

// Check boxes and option buttons drawn flat: a plain box with a one-pixel
// border instead of the sunken three-dimensional well.
class FlatIndicatorStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        // Only check box and radio indicators are redrawn; every other element goes to the base
        // style unchanged.
        if (pe != PE_IndicatorCheckBox && pe != PE_IndicatorRadioButton) {
            QProxyStyle::drawPrimitive(pe, opt, p, w);
            return;
        }
        p->save();
        // Shrunk by one pixel on the right and bottom so the one-pixel border stays inside
        // opt->rect.
        const QRect r = opt->rect.adjusted(0, 0, -1, -1);
        // The mark is drawn in Text, the border in WindowText and the fill in Base, so the
        // indicator follows the palette the theme set on the widget.
        const QColor ink = opt->palette.color(QPalette::Text);
        p->setPen(opt->palette.color(QPalette::WindowText));
        p->setBrush(opt->palette.color(QPalette::Base));
        if (pe == PE_IndicatorRadioButton) {
            p->setRenderHint(QPainter::Antialiasing);
            p->drawEllipse(r);
            if (opt->state & State_On) {
                p->setPen(Qt::NoPen);
                p->setBrush(ink);
                // Insetting by 30% of the size on each side leaves a dot covering the middle 40%
                // of the circle.
                p->drawEllipse(QRectF(r).adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3));
            }
        } else {
            p->drawRect(r);
            if (opt->state & State_On) {
                p->setRenderHint(QPainter::Antialiasing);
                p->setPen(QPen(ink, 1.6));
                const QRectF in = QRectF(r).adjusted(2.5, 2.5, -2.5, -2.5);
                // The tick runs from the middle of the left edge, down to the bottom at 40% of the
                // width, then up to the top-right corner of the box inset by 2.5 pixels.
                const QPointF pts[3] = {{in.left(), in.center().y()},
                                        {in.left() + in.width() * 0.4, in.bottom()},
                                        {in.right(), in.top()}};
                p->drawPolyline(pts, 3);
            } else if (opt->state & State_NoChange) {
                // A partly checked box shows a small filled square in the disabled text colour.
                p->fillRect(r.adjusted(3, 3, -2, -2), opt->palette.color(QPalette::Disabled, QPalette::Text));
            }
        }
        p->restore();
    }
};

QStyle* flatStyle()
{
    // Lives as long as the application; widgets only borrow it.
    static QPointer<QStyle> style;
    // QPointer turns null if the style is ever deleted, and a new one is made then; parenting it
    // to qApp ties its deletion to the application.
    if (!style) {
        style = new FlatIndicatorStyle;
        style->setParent(qApp);
    }
    return style;
}

void setAppearance(QWidget* w, bool threeD)
{
    if (!w) return;
    // A null style returns the widget to the application's style, which gives the sunken look; the
    // property records the mode as 1 or 0.
    w->setStyle(threeD ? nullptr : flatStyle());
    w->setProperty("Appearance", threeD ? 1 : 0);
    w->update();
}

// A control left alone keeps the colours it has now (or `own`), whatever its containers take.
void keepOwnColours(QWidget* w, const QPalette* own = nullptr)
{
    // The flag makes this run once per widget, so a later call never replaces the colours frozen
    // the first time. Setting every brush explicitly marks each role as set on the widget itself,
    // so later changes to its parents' palettes no longer reach it.
    if (w->property("gxOwnColours").toBool()) return;
    QPalette p = own ? *own : w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            if (role != QPalette::NoRole)
                p.setBrush(group, QPalette::ColorRole(role), p.brush(group, QPalette::ColorRole(role)));
    w->setPalette(p);
    w->setProperty("gxOwnColours", true);
}

void setBackColour(QWidget* w, const QColor& c)
{
    // A list view takes its colours through its own setters rather than its palette.
    if (auto* lv = qobject_cast<platform::ListView*>(w)) {
        lv->setBackColor(c);
        return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    // Item views and rich text boxes paint their content on Base; other widgets use Window and
    // Button.
    if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w)) p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// Text colours of the enabled states.
void setTextColour(QWidget* w, const QColor& c)
{
    // Only the Active and Inactive groups change; setDisabledTextColour sets the Disabled group.
    if (auto* lv = qobject_cast<platform::ListView*>(w)) {
        lv->setForeColor(c);
        return;
    }
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, c);
        p.setColor(group, QPalette::ButtonText, c);
        if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w)) p.setColor(group, QPalette::Text, c);
    }
    w->setPalette(p);
}

// Disabled text lies between the theme's text and back colours, nearer the
// text: greyed, yet readable on every theme's ground (Qt's own grey vanishes
// on Silver and Gold).
QColor disabledTextColour(const QColor& text, const QColor& back)
{
    // Weighted 3:2 toward the text, with rounding: white text on black gives (765 + 0 + 2) / 5 =
    // 153 per channel, and black on white gives (0 + 510 + 2) / 5 = 102.
    auto mix = [](int t, int b) { return (3 * t + 2 * b + 2) / 5; };
    return QColor(mix(text.red(), back.red()), mix(text.green(), back.green()), mix(text.blue(), back.blue()));
}

void setDisabledTextColour(QWidget* w, const QColor& c)
{
    // List views get no disabled text colour here.
    if (qobject_cast<platform::ListView*>(w)) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Disabled, QPalette::WindowText, c);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c);
    if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w)) p.setColor(QPalette::Disabled, QPalette::Text, c);
    w->setPalette(p);
}

void setLinkColour(QLabel* l, const QColor& c)
{
    if (!l) return;
    QPalette p = l->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, c);
        p.setColor(group, QPalette::Link, c);
    }
    // A disabled link is greyed like any disabled label, not drawn in a link colour.
    p.setColor(QPalette::Disabled, QPalette::Link, p.color(QPalette::Disabled, QPalette::WindowText));
    l->setPalette(p);
}

// The object name's prefix stands for a kind of control, so any widget named with that prefix
// counts.
bool nameStarts(const QWidget* w, const char* prefix) { return w->objectName().startsWith(QLatin1String(prefix)); }

// Kinds that have neither a back nor a text colour.
bool hasNoColours(const QWidget* w)
{
    // UCMenu is matched by class name through inherits.
    return qobject_cast<const QScrollBar*>(w) || qobject_cast<const QProgressBar*>(w) || w->inherits("UCMenu") ||
           nameStarts(w, "img");
}

bool isTextOrComboBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Controls a theme leaves alone: they keep their own colours.
bool keepsOwnColours(const QWidget* w, bool gallivex)
{
    // Text and combo boxes are always left alone; list views are left alone only when gallivex is
    // true, where SetTheme gives the lists the user's list colours instead.
    return isTextOrComboBox(w) || (gallivex && qobject_cast<const platform::ListView*>(w));
}

// A control of the window in the theme's back, text and disabled text colours.
void colourControl(const frmMain& f, QWidget* w, const Theme& theme, bool gallivex)
{
    // Skipped controls keep the palette frozen earlier. Shapes and lvMESSMachine get only the back
    // colour; the latter's text colour comes from the item colours later in SetTheme.
    if (hasNoColours(w) || keepsOwnColours(w, gallivex)) return;
    const QColor back = colour(theme.back);
    const QColor text = colour(theme.text);
    setBackColour(w, back);
    if (nameStarts(w, "shp")) return;  // a shape has no text colour
    if (w == f.lvMESSMachine) return;
    setTextColour(w, text);
    setDisabledTextColour(w, disabledTextColour(text, back));
}

// The rich text box is emptied so that the next text loaded into it takes the colour.
void resetRichText(QTextEdit* rtf, const QColor& c)
{
    if (!rtf) return;
    QPalette p = rtf->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) p.setColor(group, QPalette::Text, c);
    rtf->setPalette(p);
    rtf->setTextColor(c);
    rtf->insertPlainText(QStringLiteral("."));
    rtf->clear();
    // The colour is set again after clear(), so it holds for the text loaded next, whatever clear
    // left in the current format.
    rtf->setTextColor(c);
    rtf->update();
}

// The word mark of a title picture, in the given colour.
void drawWordMark(QPainter& p, const QRect& r, const QColor& ink, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size keeps the mark's height fixed in the strip's pixels, whatever the screen's
    // resolution.
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Gallivex"));
}

// The Gallivex theme's strip: a dark band under the menu-bar labels, 3840 x 60.
QPixmap gallivexTitle()
{
    QPixmap pm(3840, 60);
    QPainter p(&pm);
    QLinearGradient band(0, 0, 0, 60);
    band.setColorAt(0, QColor(0x1E, 0x3A, 0x66));
    band.setColorAt(1, QColor(0x0C, 0x1A, 0x33));
    // A vertical gradient fills the band; the word mark sits in its upper part, and a two-pixel
    // line fills rows 58 and 59 at the bottom.
    p.fillRect(pm.rect(), band);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawWordMark(p, QRect(12, 2, 400, 34), QColor(0xFF, 0xFF, 0xFF), 24);
    p.fillRect(QRect(0, 58, 3840, 2), QColor(0x99, 0xB4, 0xD1));
    return pm;
}

// The other themes' strip: the word mark on a band of the theme's colours, 230 x 40.
QPixmap themeTitle(const Theme& t)
{
    const QColor back = platform::ResolveColour(t.back);
    const QColor text = platform::ResolveColour(t.text);
    QPixmap pm(230, 40);
    QPainter p(&pm);
    // The edge shade moves away from the back colour. Backs lighter than 128 are darkened by a
    // factor of 1.15 and others lightened by 1.4, so the horizontal fade stays visible on every
    // theme.
    const QColor edge = back.lightness() > 128 ? back.darker(115) : back.lighter(140);
    QLinearGradient band(0, 0, 230, 0);
    band.setColorAt(0, edge);
    band.setColorAt(1, back);
    p.fillRect(pm.rect(), band);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawWordMark(p, QRect(12, 0, 218, 40), text, 22);
    return pm;
}

}  // namespace

std::optional<Theme> FindTheme(const QString& name)
{
    // Case-sensitive comparison; the first row with that name wins.
    for (const Theme& t : kThemes)
        if (name == QLatin1String(t.name)) return t;
    return std::nullopt;
}

QStringList ThemeNames()
{
    QStringList out;
    for (const Theme& t : kThemes) out << QString::fromLatin1(t.name);
    return out;
}

std::optional<ThemeItemColours> FindThemeItemColours(const QString& name)
{
    const auto t = FindTheme(name);
    if (!t) return std::nullopt;
    // Light themes mark unavailable rows red with black text elsewhere; Dark themes use red, green
    // other rows and white list text; Jewel themes use maroon with white.
    switch (t->group) {
    case ThemeGroup::Light: return ThemeItemColours{kRed, QColor(0, 0, 0), QColor(0, 0, 0)};
    case ThemeGroup::Dark: return ThemeItemColours{kRed, QColor(0, 0xFF, 0), QColor(0xFF, 0xFF, 0xFF)};
    case ThemeGroup::Jewel: return ThemeItemColours{kMaroon, QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xFF)};
    }
    return std::nullopt;
}

QColor RichTextColour(const QString& name)
{
    const auto t = FindTheme(name);
    // Only Light themes and unlisted names give black; Dark and Jewel themes give white.
    return t && t->group != ThemeGroup::Light ? QColor(0xFF, 0xFF, 0xFF) : QColor(0, 0, 0);
}

qint32 MenuLinkColour(const QString& name)
{
    const auto t = FindTheme(name);
    // An unlisted name gets the stored value of #0000FF.
    return t ? t->menuLinks : rgb(0x0000FF);
}

qint32 ButtonLinkColour(const QString& name)
{
    const auto t = FindTheme(name);
    return t ? t->buttonLinks : rgb(0x0000FF);
}


void SetTheme(Program& prog)
{
    // Without a main window there is nothing to colour.
    if (!prog.mainWindow) return;
    frmMain& f = prog.form();
    const Globals& g = prog.g;
    const QString& name = g.strTheme;
    // The flag follows the exact name, so a name that is no theme leaves both the flag false and
    // the theme empty.
    const bool gallivex = name == QLatin1String("Gallivex");
    const std::optional<Theme> theme = FindTheme(name);
    const std::vector<QWidget*> controls = WindowControls(f);

    // Controls left alone keep the colours they have before anything around them changes.
    if (theme)
        for (QWidget* w : controls)
            if (keepsOwnColours(w, gallivex)) keepOwnColours(w);

    // Fixed look by theme.
    for (QWidget* w : {static_cast<QWidget*>(f.optMESSSoftware[0]), static_cast<QWidget*>(f.optMESSSoftware[1]),
                       static_cast<QWidget*>(f.chkAutoSave), static_cast<QWidget*>(f.chkAutoRun),
                       static_cast<QWidget*>(f.chkRecord), static_cast<QWidget*>(f.chkPlayback)})
        setAppearance(w, gallivex);
    // The gradient label is enabled, and the panel labels fill their backgrounds, only when
    // gallivex is true.
    if (f.lblGradient) f.lblGradient->setEnabled(gallivex);
    for (QLabel* l : f.lblPanel)
        if (l) l->setAutoFillBackground(gallivex);

    // The theme's own colours.
    if (theme) {
        const QColor back = colour(theme->back);
        // The title picture is drawn on first use and cached in imgList[0].
        if (const QPixmap* picture = TitlePicture(f.imgList[0], name)) SetWindowPicture(f, *picture);
        // The form's own Window colour is set here; controls are coloured one by one next, because
        // those with their own palettes would not follow it.
        QPalette wp = f.palette();
        wp.setColor(QPalette::Window, back);
        f.setPalette(wp);
        // SetGradient runs only when gallivex is true.
        if (gallivex) SetGradient(prog);

        for (QWidget* w : controls) colourControl(f, w, *theme, gallivex);

        if (gallivex) {
            // When gallivex is true, the rich text boxes get a system-colour back, and the five
            // list views take the user's list colours instead of the theme's.
            const QColor window = colour(SystemColourCode(5));
            for (QTextEdit* rtf : {f.rtfVerify, f.rtfListSlots})
                if (rtf) setBackColour(rtf, window);
            for (platform::ListView* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSMachine, f.lvMESSSoftware}) {
                if (!lv) continue;
                lv->setForeColor(colour(g.lngListFontColor));
                lv->setBackColor(colour(g.lngListBackColor));
            }
        }
        // The version label alone takes the theme's version colour, after the general colouring
        // has run.
        if (f.lblVersion) setTextColour(f.lblVersion, colour(theme->version));
    }

    // A chosen list text colour wins over the theme on the arcade lists (black
    // and system colours do not count).
    if (g.lngListFontColor > 0)
        for (platform::ListView* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable})
            if (lv) lv->setForeColor(colour(g.lngListFontColor));

    // Links.
    for (QLabel* l : f.lblMLinks) setLinkColour(l, colour(MenuLinkColour(name)));
    // Every button link, including the controller-map one, uses the same button colour; an
    // unlisted name gives blue to both kinds of link.
    for (QLabel* l : f.lblBLinks) setLinkColour(l, colour(ButtonLinkColour(name)));
    setLinkColour(f.lblSelectControllerMapBLink[0], colour(ButtonLinkColour(name)));

    // Other-machines list: rows keep their availability as data, so the marking
    // survives every change of theme.
    if (const auto items = FindThemeItemColours(name); items && f.lvMESSMachine) {
        // The loop needs the item colours and the list to exist; an unlisted theme name leaves the
        // rows as they are.
        platform::ListView& lv = *f.lvMESSMachine;
        for (int i = 0; i < lv.count(); ++i) {
            platform::ListItem item = lv.item(i);
            bool unavailable = item.availability() == platform::Availability::Unavailable;
            // Rows whose availability is Unknown are judged by their current colour: red or maroon
            // counts as unavailable, so a mark set only by colour survives every theme change.
            if (item.availability() == platform::Availability::Unknown) {
                const QColor c = item.foreColor();
                unavailable = c == kRed || c == kMaroon;
            }
            item.setForeColor(unavailable ? items->unavailable : items->other);
            // Columns from 1 onward are sub-items; column 0 took the item's colour just above.
            if (unavailable)
                for (int s = 1; s < lv.columnCount(); ++s) item.setSubItemForeColor(s, items->unavailable);
        }
        lv.setForeColor(items->listText);
    }

    // Rich text boxes: the next text loaded takes the theme's colour.
    const QColor rich = RichTextColour(name);
    // Both boxes are reset even for an unlisted name, which gives black.
    resetRichText(f.rtfVerify, rich);
    resetRichText(f.rtfListSlots, rich);

    // Fixed colours in every theme.
    if (f.lblArtwork) setTextColour(f.lblArtwork, QColor(0xFF, 0xFF, 0xFF));
    if (f.picIcon) {
        // Auto-fill is needed for the palette's Window colour to be painted as the icon's black
        // background.
        f.picIcon->setAutoFillBackground(true);
        setBackColour(f.picIcon, QColor(0, 0, 0));
    }
    if (f.lblShots) setTextColour(f.lblShots, colour(SystemColourCode(2)));
}

void ThemeAddedControls(Program& prog, const std::vector<QWidget*>& controls)
{
    if (!prog.mainWindow) return;
    frmMain& f = prog.form();
    const QString& name = prog.g.strTheme;
    const bool gallivex = name == QLatin1String("Gallivex");
    const std::optional<Theme> theme = FindTheme(name);
    // Those that keep their own colours keep the ones they had before any theme,
    // as the window's own text box did when a theme first came.
    if (f.txtOtherCommands && f.txtOtherCommands->property("gxOwnColours").toBool())
        for (QWidget* w : controls)
            if (keepsOwnColours(w, gallivex)) {
                // QApplication::palette(w) is the default palette for the widget's class, so new
                // controls freeze the colours they would have without any theme. This runs only
                // once txtOtherCommands has been frozen, which happens when SetTheme has applied a
                // theme.
                const QPalette own = QApplication::palette(w);
                keepOwnColours(w, &own);
            }
    // Only the per-control colours are given; window-wide settings stay with SetTheme.
    if (theme)
        for (QWidget* w : controls) colourControl(f, w, *theme, gallivex);
}

const QPixmap* TitlePicture(QHash<QString, QPixmap>& images, const QString& theme)
{
    const std::optional<Theme> t = FindTheme(theme);
    // A name that is no theme gets null and adds nothing to the hash.
    if (!t) return nullptr;
    const QString key = QString::fromLatin1(t->titleKey);
    auto it = images.find(key);
    // A picture is drawn only for a missing key; later calls for the same theme return the cached
    // one.
    if (it == images.end())
        it = images.insert(key, theme == QLatin1String("Gallivex") ? gallivexTitle() : themeTitle(*t));
    // The pointer points into the hash and becomes invalid once the hash changes again.
    return &*it;
}

}  // namespace shell
