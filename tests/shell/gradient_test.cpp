// The background gradient on a grab of the main window, and its colour dialog.
#include "platform/colour_combo.h"
#include "platform/system_colours.h"
#include "shell/frm_gradient.h"
#include "shell/gradient.h"
#include "shell/themes.h"

#include "appearance_env.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>

using namespace shell;

namespace {

// Twips map to pixels at 15 per pixel, with remainders dropped: 4500 x 3000 gives 300 x 200, so
// the fill runs from row 66 to row 199; 4514 x 3014 gives the same rectangle, and 15360 x 11520
// gives 1024 x 768.
TEST(Gradient, SpansRow66ToTheClientHeightInPixels)
{
    struct Case {
        int widthTwips, heightTwips;
        QRect rect;
    };
    const Case cases[] = {
        {4500, 3000, QRect(QPoint(0, 66), QPoint(299, 199))},   // rows 66 to 200
        {15360, 11520, QRect(QPoint(0, 66), QPoint(1023, 767))},
        {4514, 3014, QRect(QPoint(0, 66), QPoint(299, 199))},   // remainders dropped
    };
    for (const Case& c : cases) {
        // SystemColourCode(16), the 3DShadow entry of the dialog below, resolves to a bottom of
        // 160 grey, and every case starts from the same 240 grey top.
        const GradientFill g = ComputeGradient(platform::SystemColourCode(16), c.widthTwips, c.heightTwips);
        EXPECT_EQ(g.rect, c.rect) << c.heightTwips;
        EXPECT_EQ(g.top, QColor(240, 240, 240));
        EXPECT_EQ(g.bottom, QColor(160, 160, 160));
    }
    // A plain RGB value becomes the bottom colour unchanged, whatever the size.
    EXPECT_EQ(ComputeGradient(platform::ColourValue(10, 20, 30), 1500, 1500).bottom, QColor(10, 20, 30));
}

// The window alone, without its controls, as it is drawn now.
QImage grabBackground(frmMain& f)
{
    // Every child widget that is not a window of its own is hidden and stays hidden, so later
    // grabs of the same window also show only the background.
    for (QObject* o : f.children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) w->hide();
    // Converting to RGB32 drops alpha, so pixelColor compares opaque colours against the QColor
    // literals.
    return f.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Gradient, PaintedRowsOnAGrabOfTheWindow)
{
    AppearanceEnv env;
    frmMain& f = *env.frm;
    f.resize(300, 200);
    env.prog.g.strTheme = QStringLiteral("Gallivex");
    env.prog.g.lngGradientColor = platform::ColourValue(0, 0, 255);
    SetTheme(env.prog);
    SetGradient(env.prog);
    const QImage img = grabBackground(f);
    ASSERT_EQ(img.size(), QSize(300, 200));

    // The top of the grab must match the theme's title picture, taken from the first image list
    // under its theme key.
    const QImage title = f.imgList[0].value(QStringLiteral("TitleGallivex")).toImage();
    EXPECT_EQ(img.pixelColor(5, 5), title.pixelColor(5, 5));
    EXPECT_EQ(img.pixelColor(150, 30), title.pixelColor(150, 30));
    // Rows 63 and 66 both hold the 240 grey: row 63 lies in the gap below the title, and row 66 is
    // the first gradient row, still at the top colour.
    EXPECT_EQ(img.pixelColor(10, 63), QColor(240, 240, 240));  // back colour between title and gradient
    EXPECT_EQ(img.pixelColor(10, 66), QColor(240, 240, 240));
    EXPECT_EQ(img.pixelColor(10, 199), QColor(0, 0, 255));
    // Constant across each row, darker in red from row to row.
    int previousRed = 256;
    // Sampling every tenth row from 66 checks that each row is flat and that red falls from row to
    // row towards the blue bottom.
    for (int y = 66; y < 200; y += 10) {
        const QColor left = img.pixelColor(0, y);
        EXPECT_EQ(left, img.pixelColor(299, y)) << y;
        EXPECT_LT(left.red(), previousRed) << y;
        previousRed = left.red();
    }
}

TEST(Gradient, ButtonFaceGivesNoVisibleGradientAndOtherThemesNone)
{
    AppearanceEnv env;
    frmMain& f = *env.frm;
    f.resize(200, 150);
    // SystemColourCode(15), the 3DFace entry, fills rows 60 to 149 with the same 240 grey as the
    // back colour.
    env.prog.g.lngGradientColor = platform::SystemColourCode(15);
    env.prog.g.strTheme = QStringLiteral("Gallivex");
    SetTheme(env.prog);
    QImage img = grabBackground(f);
    for (int y = 60; y < 150; y += 7) EXPECT_EQ(img.pixelColor(100, y), QColor(240, 240, 240)) << y;

    env.prog.g.lngGradientColor = platform::ColourValue(0, 0, 0);
    // Under Emerald the bottom row keeps the theme's own colour even with black chosen, so no
    // gradient is drawn.
    env.prog.g.strTheme = QStringLiteral("Emerald");
    SetTheme(env.prog);
    img = grabBackground(f);
    EXPECT_EQ(img.pixelColor(100, 149), QColor(0x28, 0x72, 0x33));
}

// Each dialog test starts from a Gallivex window at 300 x 200 pixels; the dialog's message title
// and WindowGradient are then read from that window.
struct DialogEnv : AppearanceEnv {
    DialogEnv() { env_theme(); }
    void env_theme()
    {
        prog.g.strTheme = QStringLiteral("Gallivex");
        frm->resize(300, 200);
        SetTheme(prog);
    }
};

TEST(GradientDialog, DefaultColourIsFoundWithoutAMessage)
{
    DialogEnv env;
    EXPECT_EQ(env.frm->lblGradient->toolTip(), QStringLiteral("Click Here To Select Gradient Color"));
    frmGradient dlg(env.prog);
    ASSERT_TRUE(dlg.Form_Load());
    EXPECT_TRUE(env.fakes.prompter.messages.empty());
    EXPECT_EQ(dlg.odclSysCol->currentText(), QStringLiteral("3DShadow"));
    EXPECT_EQ(dlg.odclSysCol->ItemColour(dlg.odclSysCol->ListIndex()), platform::SystemColourCode(16));
}

TEST(GradientDialog, CurrentGradientCaptionColourIsFound)
{
    DialogEnv env;
    // A resolved colour matching an entry's colour selects that entry by itself, and no message is
    // shown.
    env.prog.g.lngGradientColor = platform::GetSysColor(27);
    frmGradient dlg(env.prog);
    ASSERT_TRUE(dlg.Form_Load());
    EXPECT_TRUE(env.fakes.prompter.messages.empty());
    EXPECT_EQ(dlg.odclSysCol->currentText(), QStringLiteral("ActiveTitleBarGradient"));
}

TEST(GradientDialog, UnknownColourRevertsToEntryFourWithTheMessage)
{
    DialogEnv env;
    // A colour matching no entry shows one Information message, selects entry 4, stores its colour
    // as the gradient colour and repaints the window's gradient with it.
    env.prog.g.lngGradientColor = platform::ColourValue(1, 2, 3);
    frmGradient dlg(env.prog);
    ASSERT_TRUE(dlg.Form_Load());
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
    const platform::Message& m = env.fakes.prompter.messages.front();
    EXPECT_EQ(m.text, QStringLiteral("Problem getting color.  Reverting to default setting."));
    EXPECT_EQ(m.icon, platform::Icon::Information);
    EXPECT_EQ(m.title, QStringLiteral("Gallivex"));
    EXPECT_EQ(dlg.odclSysCol->ListIndex(), 4);
    EXPECT_EQ(env.prog.g.lngGradientColor, dlg.odclSysCol->ItemColour(4));
    EXPECT_EQ(WindowGradient(*env.frm).bottom, platform::ResolveColour(dlg.odclSysCol->ItemColour(4)));
}

TEST(GradientDialog, ChoicePreviewsAtOnceAndOnlyOkSaves)
{
    DialogEnv env;
    const QString ini = env.prog.g.strOptionsIni;
    // The ini file is written with CRLF lines so that the expected text after OK can be compared
    // byte for byte.
    testenv::writeAll(ini, "[Preferences Other]\r\nTheme=Gallivex\r\n[View]\r\nSnapshots=True\r\n");
    {
        frmGradient dlg(env.prog);
        ASSERT_TRUE(dlg.Form_Load());
        const int highlight = dlg.odclSysCol->findText(QStringLiteral("Highlight"));
        ASSERT_GE(highlight, 0);
        // Choosing an entry sets the gradient colour and repaints the window at once, before OK or
        // close.
        dlg.odclSysCol->setListIndex(highlight);
        EXPECT_EQ(env.prog.g.lngGradientColor, platform::SystemColourCode(13));
        EXPECT_EQ(WindowGradient(*env.frm).bottom, QColor(0, 120, 215));
        dlg.close();  // no OK: nothing saved, the preview stays
    }
    EXPECT_FALSE(testenv::readAll(ini).contains("GradientColor"));
    EXPECT_EQ(env.prog.g.lngGradientColor, platform::SystemColourCode(13));

    // OK writes the gradient colour into [Preferences Other] after Theme, as -2147483632, the
    // stored form of SystemColourCode(16), and adds a blank line before [View].
    env.prog.g.lngGradientColor = platform::SystemColourCode(16);
    frmGradient dlg(env.prog);
    ASSERT_TRUE(dlg.Form_Load());
    dlg.cmdOK->click();
    EXPECT_EQ(testenv::readAll(ini),
              QByteArray("[Preferences Other]\r\nTheme=Gallivex\r\nGradientColor=-2147483632\r\n\r\n"
                         "[View]\r\nSnapshots=True\r\n"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The hint names two entries and what each gives, one a line, whatever the
// GUI font the link gives the dialog.
TEST(GradientDialog, HintBreaksBetweenItsTwoEntries)
{
    for (const char* family : {"Verdana", "Arial", "DejaVu Sans"}) {
        DialogEnv env;
        frmGradient dlg(env.prog);
        QFont font{QString::fromLatin1(family)};
        font.setPointSize(10);
        // Setting the font on every child of the dialog stands in for the GUI font the link gives
        // it; each family checks that the fixed two-line hint still fits without wrapping.
        for (QWidget* w : dlg.findChildren<QWidget*>()) w->setFont(font);
        const QStringList lines = dlg.lblHint->text().split(QLatin1Char('\n'));
        ASSERT_EQ(lines, QStringList({"3DShadow: Gallivex Default", "3DFace    : None"})) << family;
        EXPECT_FALSE(dlg.lblHint->wordWrap());
        const QFontMetrics fm(dlg.lblHint->font());
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), dlg.lblHint->width()) << family << ": " << line.toStdString();
        EXPECT_LE(2 * fm.height(), dlg.lblHint->height()) << family;
        EXPECT_LE(dlg.lblHint->geometry().right(), dlg.width()) << family;
    }
}

}  // namespace
