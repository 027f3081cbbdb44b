// The colour themes on the real main window.
#include "platform/system_colours.h"
#include "shell/gradient.h"
#include "shell/themes.h"

#include "appearance_env.h"

#include <gtest/gtest.h>
#include <ostream>

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using core::Globals;

using namespace shell;

namespace {


// Whether a control has the three-dimensional look (the launch boxes and the
// software choice are flat outside the Gallivex theme).
bool Is3D(const QWidget* w) { return w && w->property("Appearance").toInt() != 0; }

// Splits a 0xRRGGBB value into its three bytes, so hex(0x9B111E) gives red 155, green 17 and blue
// 30, with alpha left fully opaque.
QColor hex(quint32 rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
// Fixed RGB values that expectations compare against wherever the theme table or a fixed control
// uses a system colour; the theme code must resolve those colours to exactly these values.
const QColor kSys2(153, 180, 209);
const QColor kSys5(255, 255, 255);
const QColor kSys15(240, 240, 240);

// Reads the Active group, the colour shown while the window is active, so entries in the Disabled
// or Inactive groups cannot satisfy or break the check.
QColor windowText(QWidget* w) { return w->palette().color(QPalette::Active, QPalette::WindowText); }
// Label links are checked through the Link role, not WindowText, because the button links colour
// their anchors rather than their plain text.
QColor link(QLabel* l) { return l->palette().color(QPalette::Active, QPalette::Link); }

// One expected colour per group of controls: back is the ground of the window, buttons, frames and
// lists; text is button, frame and check box text; version is the version label; menuLinks and
// buttonLinks are the two link label arrays; otherListText is the other-machines list foreground;
// rich is the text colour of the rich text boxes.
struct ThemeCase {
    const char* name;
    const char* titleKey;
    QColor back, text, version, menuLinks, buttonLinks;
    QColor otherListText, rich;
};
// Failure messages name the case rather than dump its bytes.
void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }

// A few rows of the theme table, one for each kind of look: the system
// colours of the default theme, each item-colour group, a version in a system
// colour, in black, and links in blue.
const ThemeCase kCases[] = {
    {"Gallivex", "TitleGallivex", kSys15, hex(0x000000), kSys2, hex(0xFFFF00), hex(0x0000FF), hex(0x000000), hex(0x000000)},
    {"Amethyst", "TitleAmethyst", hex(0x9966CC), hex(0xFFFFFF), hex(0xFFFFFF), hex(0xFFFF00), hex(0xFFFF00), hex(0xFFFFFF), hex(0xFFFFFF)},
    {"Black", "TitleBlack", hex(0x000000), hex(0xFFFFFF), hex(0xFFFFFF), hex(0xFFFFFF), hex(0xFFFFFF), hex(0xFFFFFF), hex(0xFFFFFF)},
    {"Gold", "TitleGold", hex(0xFFD700), hex(0x000000), hex(0xFFFFFF), hex(0x0000FF), hex(0x0000FF), hex(0x000000), hex(0x000000)},
    {"Ruby", "TitleRuby", hex(0x9B111E), hex(0xFFFFFF), kSys2, hex(0xFFFF00), hex(0xFFFF00), hex(0xFFFFFF), hex(0xFFFFFF)},
    {"Windows 11 Light", "TitleLight", hex(0xF3F3F3), hex(0x000000), hex(0x000000), hex(0x0000FF), hex(0x0000FF), hex(0x000000), hex(0x000000)},
};

// The order is checked as well as the contents, since the theme list is shown to the user in this
// order.
TEST(Themes, FourteenNamesInTheirOrder)
{
    EXPECT_EQ(ThemeNames(), (QStringList{"Gallivex", "Amethyst", "Black", "Bronze", "Emerald", "Gold", "Onyx",
                                         "Pearl", "Ruby", "Sapphire", "Silver", "White", "Windows 11 Dark",
                                         "Windows 11 Light"}));
    EXPECT_EQ(ThemeNames().size(), 14);
    // Every listed name must resolve, so a name added to the list without a theme entry fails
    // here.
    for (const QString& name : ThemeNames()) EXPECT_TRUE(FindTheme(name)) << name.toStdString();
    // Lookup is exact: only the letter case differs from "Windows 11 Dark", and it still finds
    // nothing.
    EXPECT_FALSE(FindTheme(QStringLiteral("Windows 11 dark")));
}

// Empty fixture: it exists only so TEST_P can receive one ThemeCase row per instance.
class ThemeTable : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(ThemeTable, AppliesItsColoursToTheWholeWindow)
{
    const ThemeCase& c = GetParam();
    AppearanceEnv env;
    frmMain& f = *env.frm;
    Globals& g = env.prog.g;
    // Zero is also what the arcade-list test treats as "no choice", so the Gallivex branch below
    // must show black text, not the theme's.
    g.lngListFontColor = 0;  // no list text override
    // A colour no theme uses, so reading back QColor(1, 2, 3) proves the user's list ground was
    // applied rather than a theme colour.
    g.lngListBackColor = platform::ColourValue(1, 2, 3);
    // Snapshots are taken before SetTheme so the loop below can show that these two palettes came
    // through the theme change unchanged.
    const QPalette textBox = f.txtOtherCommands->palette();
    const QPalette combo = f.cboSettings->palette();
    // SetTheme takes the theme from g.strTheme, so the name must be stored before the call.
    g.strTheme = QString::fromLatin1(c.name);
    SetTheme(env.prog);

    const bool gallivex = QLatin1String(c.name) == QLatin1String("Gallivex");
    // Compares cache keys, so the window picture must be the very pixmap stored under the title
    // key, not merely an equal-looking copy.
    EXPECT_EQ(WindowPicture(f).cacheKey(), f.imgList[0].value(QString::fromLatin1(c.titleKey)).cacheKey());
    EXPECT_EQ(f.palette().color(QPalette::Window), c.back);
    // The window gradient is set up only for Gallivex; any other theme must leave its rectangle
    // invalid.
    EXPECT_EQ(WindowGradient(f).rect.isValid(), gallivex);

    // Themed controls of every page and the side column.
    EXPECT_EQ(f.cmdStart->palette().color(QPalette::Button), c.back);
    EXPECT_EQ(f.cmdStart->palette().color(QPalette::Active, QPalette::ButtonText), c.text);
    EXPECT_EQ(f.fraDefaults->palette().color(QPalette::Window), c.back);
    EXPECT_EQ(windowText(f.Frame.at(8)), c.text);
    EXPECT_EQ(windowText(f.chkMESSRunNoSoftware), c.text);
    EXPECT_EQ(f.lstInfo->palette().color(QPalette::Base), c.back);

    // Text and combo boxes keep their colours.
    for (auto role : {QPalette::Base, QPalette::Text, QPalette::Button, QPalette::ButtonText, QPalette::Window}) {
        EXPECT_EQ(f.txtOtherCommands->palette().color(role), textBox.color(role));
        EXPECT_EQ(f.cboSettings->palette().color(role), combo.color(role));
    }

    // List views: the user's list colours in the Gallivex theme, else the theme's.
    if (gallivex) {
        // In Gallivex the arcade list shows the user's colours: ColourValue(1, 2, 3) reads back as
        // QColor(1, 2, 3), and the zero font colour as black.
        EXPECT_EQ(f.lvAll->backColor(), QColor(1, 2, 3));
        EXPECT_EQ(f.lvAll->foreColor(), QColor(0, 0, 0));
        // The verify box keeps kSys5 in Gallivex instead of taking the window ground.
        EXPECT_EQ(f.rtfVerify->palette().color(QPalette::Base), kSys5);
    } else {
        EXPECT_EQ(f.lvAll->backColor(), c.back);
        EXPECT_EQ(f.lvAll->foreColor(), c.text);
        EXPECT_EQ(f.lvMESSMachine->backColor(), c.back);
        EXPECT_EQ(f.rtfVerify->palette().color(QPalette::Base), c.back);
    }
    // Checked outside the branch: the other-machines list text comes from the row's own group
    // colour in every theme, Gallivex included.
    EXPECT_EQ(f.lvMESSMachine->foreColor(), c.otherListText);

    EXPECT_EQ(windowText(f.lblVersion), c.version);
    // ASSERT rather than EXPECT, so a change in the number of link labels stops the test instead
    // of letting the loop silently check fewer labels.
    ASSERT_EQ(f.lblMLinks.size(), 5u);
    for (QLabel* l : f.lblMLinks) EXPECT_EQ(windowText(l), c.menuLinks);
    ASSERT_EQ(f.lblBLinks.size(), 27u);
    for (QLabel* l : f.lblBLinks) EXPECT_EQ(link(l), c.buttonLinks);
    // This link label sits outside lblBLinks, so it is checked separately against the same colour.
    EXPECT_EQ(link(f.lblSelectControllerMapBLink[0]), c.buttonLinks);

    // Rich text boxes: emptied, the next text in the theme's colour.
    for (QTextEdit* rtf : {f.rtfVerify, f.rtfListSlots}) {
        // Applying a theme empties both rich text boxes; only the colour for the next text is
        // checked.
        EXPECT_TRUE(rtf->toPlainText().isEmpty());
        EXPECT_EQ(rtf->palette().color(QPalette::Active, QPalette::Text), c.rich);
    }

    // Fixed look and fixed colours.
    for (QWidget* w : {static_cast<QWidget*>(f.optMESSSoftware[0]), static_cast<QWidget*>(f.optMESSSoftware[1]),
                       static_cast<QWidget*>(f.chkAutoSave), static_cast<QWidget*>(f.chkAutoRun),
                       static_cast<QWidget*>(f.chkRecord), static_cast<QWidget*>(f.chkPlayback)})
        EXPECT_EQ(Is3D(w), gallivex) << w->objectName().toStdString();
    // The gradient label is enabled only in Gallivex, matching the valid gradient rectangle
    // checked above.
    EXPECT_EQ(f.lblGradient->isEnabled(), gallivex);
    for (QLabel* l : f.lblPanel) EXPECT_EQ(l->autoFillBackground(), gallivex);
    // These three colours are fixed: they are the same in every row, whatever the theme's back and
    // text.
    EXPECT_EQ(windowText(f.lblArtwork), hex(0xFFFFFF));
    EXPECT_EQ(f.picIcon->palette().color(QPalette::Window), hex(0x000000));
    EXPECT_EQ(windowText(f.lblShots), kSys2);
}

// Test names may hold only letters, digits and underscores, so spaces are removed: "Windows 11
// Light" becomes Rows/ThemeTable.AppliesItsColoursToTheWholeWindow/Windows11Light.
INSTANTIATE_TEST_SUITE_P(Rows, ThemeTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return QString::fromLatin1(info.param.name).remove(' ').toStdString(); });

// Contrast of two colours as screen-reading guidelines measure it (1 to 21).
double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        // Turns a 0 to 1 gamma-encoded channel into linear light: values at or below 0.03928 scale
        // linearly, larger ones follow the power curve.
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        // Weighted sum of the linear channels, green counting most; white gives 1.0 and black
        // gives 0.0.
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Taking max over min makes the ratio symmetric and never below 1; white on black gives (1 +
    // 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Disabled commands stay readable on every theme's ground and still look
// disabled: the Start link, "Other Settings..." (link and button) and the
// launch boxes.
TEST(Themes, DisabledCommandsStayReadableInEveryTheme)
{
    // Each theme gets a fresh environment, so no colour left by an earlier theme can make a later
    // one pass.
    for (const QString& name : ThemeNames()) {
        AppearanceEnv env;
        frmMain& f = *env.frm;
        env.prog.g.strTheme = name;
        SetTheme(env.prog);
        const QColor ground = f.palette().color(QPalette::Window);
        // role is the text colour read from the widget; groundRole says which ground it is drawn
        // on, Window meaning the window's own ground rather than the widget's.
        struct Shown {
            QWidget* w;
            QPalette::ColorRole role, groundRole;
        };
        const Shown shown[] = {
            {f.lblBLinks[4], QPalette::Link, QPalette::Window},
            {f.lblBLinks[1], QPalette::Link, QPalette::Window},
            {f.cmdMESSSettings, QPalette::ButtonText, QPalette::Button},
            {f.chkAutoSave, QPalette::WindowText, QPalette::Window},
            {f.chkPlayback, QPalette::WindowText, QPalette::Window},
        };
        for (const Shown& s : shown) {
            // Disabled first, as it would be in use, before its palette is read.
            s.w->setEnabled(false);
            const QColor disabled = s.w->palette().color(QPalette::Disabled, s.role);
            // A Button ground is read from the widget itself, since a button paints its own face;
            // other grounds come from the window.
            const QColor back = s.groundRole == QPalette::Window ? ground : s.w->palette().color(s.groundRole);
            const std::string what = name.toStdString() + " " + s.w->objectName().toStdString();
            // A ratio of at least 2.0 is required; the printed colour helps tell which disabled
            // shade failed on which theme.
            EXPECT_GE(contrast(disabled, back), 2.0) << what << " " << ::testing::PrintToString(disabled);
            // Readable is not enough: the disabled colour must also differ from the active one, or
            // the control would not look disabled.
            EXPECT_NE(disabled, s.w->palette().color(QPalette::Active, s.role)) << what;
        }
    }
}

TEST(Themes, UnlistedNameLeavesColoursAndGivesTheDefaults)
{
    AppearanceEnv env;
    frmMain& f = *env.frm;
    // Black is applied first so that every value checked after the unknown name can be traced to
    // Black rather than to the window's initial state.
    env.prog.g.strTheme = QStringLiteral("Black");
    SetTheme(env.prog);
    const qint64 picture = WindowPicture(f).cacheKey();

    env.prog.g.strTheme = QStringLiteral("gallivex");  // letter case counts
    SetTheme(env.prog);
    // The title picture is not replaced, so its cache key is the one Black set.
    EXPECT_EQ(WindowPicture(f).cacheKey(), picture);
    EXPECT_EQ(f.palette().color(QPalette::Window), hex(0x000000));
    EXPECT_EQ(f.cmdStart->palette().color(QPalette::Button), hex(0x000000));
    // These values hold even though Black was applied first: the gradient stays off, the links
    // blue, the launch boxes flat and the rich text black.
    EXPECT_FALSE(WindowGradient(f).rect.isValid());
    EXPECT_EQ(windowText(f.lblMLinks[0]), hex(0x0000FF));
    EXPECT_EQ(link(f.lblBLinks[0]), hex(0x0000FF));
    EXPECT_FALSE(Is3D(f.chkAutoSave));
    EXPECT_FALSE(f.lblGradient->isEnabled());
    EXPECT_EQ(f.rtfVerify->palette().color(QPalette::Active, QPalette::Text), hex(0x000000));
    // The other-machines list keeps the group colour it had.
    EXPECT_EQ(f.lvMESSMachine->foreColor(), hex(0xFFFFFF));
}

// Only lvAll, lvAvailable and lvUnavailable are checked; the other-machines list keeps its group
// colours, as the theme table test shows.
TEST(Themes, ChosenListTextColourWinsOnTheArcadeListsOnly)
{
    struct Case {
        const char* theme;
        qint32 font;
        QColor arcade;
    };
    const Case cases[] = {
        {"Black", platform::ColourValue(255, 255, 255), hex(0xFFFFFF)},
        {"Pearl", platform::ColourValue(255, 255, 255), hex(0xFFFFFF)},
        {"Pearl", 0, hex(0x000000)},                                  // black does not count
        {"Amethyst", 0, hex(0xFFFFFF)},                               // the theme's text stays
        {"Amethyst", platform::SystemColourCode(8), hex(0xFFFFFF)},   // nor does a system colour
        {"Gallivex", platform::SystemColourCode(14), QColor(255, 255, 255)},  // the preference itself, resolved
        {"Gallivex", platform::ColourValue(0, 128, 0), QColor(0, 128, 0)},
    };
    // A fresh environment per case, so each theme starts from the window's initial colours.
    for (const Case& c : cases) {
        AppearanceEnv env;
        frmMain& f = *env.frm;
        env.prog.g.strTheme = QString::fromLatin1(c.theme);
        env.prog.g.lngListFontColor = c.font;
        SetTheme(env.prog);
        // In the non-Gallivex rows a white choice replaces the theme's text, while zero and
        // system-colour codes leave it; in Gallivex the preference itself is resolved, a system
        // code as much as a plain colour.
        for (auto* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable})
            EXPECT_EQ(lv->foreColor(), c.arcade) << c.theme << " " << c.font;
    }
}

// Checks that unavailable rows take the unavailable colour of each theme and the other rows the
// theme's text, across several switches in both directions.
TEST(Themes, OtherMachineRowsFollowTheirAvailabilityThroughThemeChanges)
{
    AppearanceEnv env;
    frmMain& f = *env.frm;
    platform::ListView& lv = *f.lvMESSMachine;
    // Columns are added up to three so the sub-item colour set at index 1 has a column to live in.
    if (lv.columnCount() < 3)
        for (int i = lv.columnCount(); i < 3; ++i) lv.addColumn(QStringLiteral("c%1").arg(i));
    // Three rows: one marked unavailable, one marked available, and one never marked whose only
    // sign is its colour.
    platform::ListItem out = lv.add(QStringLiteral("k.a"), QStringLiteral("A"));
    out.setForeColor(hex(0xFF0000));
    out.setSubItemForeColor(1, hex(0xFF0000));
    out.setAvailability(platform::Availability::Unavailable);
    platform::ListItem in = lv.add(QStringLiteral("k.b"), QStringLiteral("B"));
    in.setForeColor(hex(0x000000));
    in.setAvailability(platform::Availability::Available);
    platform::ListItem unknown = lv.add(QStringLiteral("k.c"), QStringLiteral("C"));
    unknown.setForeColor(hex(0x800000));  // marked only by its colour

    struct Step {
        const char* theme;
        QColor unavailable, other;
    };
    // Amethyst comes back after Black, so colours are checked after returning to a theme as well
    // as on the way there.
    const Step steps[] = {{"Amethyst", hex(0x800000), hex(0xFFFFFF)},
                          {"Black", hex(0xFF0000), hex(0x00FF00)},
                          {"Amethyst", hex(0x800000), hex(0xFFFFFF)},
                          {"White", hex(0xFF0000), hex(0x000000)}};
    for (const Step& s : steps) {
        env.prog.g.strTheme = QString::fromLatin1(s.theme);
        SetTheme(env.prog);
        EXPECT_EQ(out.foreColor(), s.unavailable) << s.theme;
        EXPECT_EQ(out.subItemForeColor(1), s.unavailable) << s.theme;
        // The unmarked row must follow the unavailable colour like the marked one.
        EXPECT_EQ(unknown.foreColor(), s.unavailable) << s.theme;
        EXPECT_EQ(in.foreColor(), s.other) << s.theme;
    }
    // The marking is data: it stays whatever the colours.
    EXPECT_EQ(out.availability(), platform::Availability::Unavailable);
}

// A second SetTheme with the same theme must not drift: palettes are compared whole, every group
// and role.
TEST(Themes, AppliedTwiceGivesTheSameResult)
{
    AppearanceEnv env;
    frmMain& f = *env.frm;
    env.prog.g.strTheme = QStringLiteral("Ruby");
    SetTheme(env.prog);
    const QPalette once = f.cmdStart->palette();
    const QPalette textBox = f.txtOtherCommands->palette();
    SetTheme(env.prog);
    EXPECT_EQ(f.cmdStart->palette(), once);
    EXPECT_EQ(f.txtOtherCommands->palette(), textBox);
}

}  // namespace
