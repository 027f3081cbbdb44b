// The GUI font on the real main window.
#include "settings_page/settings_page.h"
#include "shell/gui_font.h"
#include "shell/main_shell.h"
#include "shell/window_controls.h"

#include "appearance_env.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

using namespace shell;

namespace {

TEST(GUIFont, EveryTextControlTakesTheFontAtTenPointsButTheFixedOnes)
{
    for (const char* family : {"Arial", "Cambria", "Verdana"}) {
        AppearanceEnv env;
        frmMain& f = *env.frm;
        QFont italic = f.lblMLinks[2]->font();
        italic.setItalic(true);
        f.lblMLinks[2]->setFont(italic);  // a hover look stays
        env.prog.g.strGUIFont = QString::fromLatin1(family);
        SetGUIFont(env.prog);

        for (QWidget* w : {static_cast<QWidget*>(f.cmdStart), static_cast<QWidget*>(f.lblMLinks[0]),
                           static_cast<QWidget*>(f.fraList), static_cast<QWidget*>(f.Frame.at(3)),
                           static_cast<QWidget*>(f.chkAutoRun), static_cast<QWidget*>(f.txtOtherCommands),
                           static_cast<QWidget*>(f.lvAll), static_cast<QWidget*>(f.lblBLinks[26]),
                           static_cast<QWidget*>(f.lblPanel[1]), static_cast<QWidget*>(f.lvMESSMachine)}) {
            EXPECT_EQ(w->font().family(), QString::fromLatin1(family)) << w->objectName().toStdString();
            EXPECT_EQ(w->font().pointSize(), 10) << w->objectName().toStdString();
        }
        EXPECT_TRUE(f.lblMLinks[2]->font().italic());
        // Scroll bars, progress bars, images and shapes are given no font of their own.
        for (QWidget* w : {static_cast<QWidget*>(f.VScroll[0]), static_cast<QWidget*>(f.ProgressBar.at(1)),
                           static_cast<QWidget*>(f.imgCabinet), static_cast<QWidget*>(f.shpBorder)})
            EXPECT_FALSE(w->testAttribute(Qt::WA_SetFont)) << w->objectName().toStdString();

        EXPECT_EQ(f.cmdDebug->font().family(), QString::fromLatin1(family));
        EXPECT_EQ(f.cmdDebug->font().pointSize(), 8);
        EXPECT_EQ(f.lblArtwork->font().family(), QStringLiteral("MS Serif"));
        EXPECT_EQ(f.lblArtwork->font().pointSize(), 6);
        EXPECT_EQ(f.lblShots->font().family(), QStringLiteral("Comic Sans MS"));
        EXPECT_EQ(f.lblShots->font().pointSize(), 16);
        EXPECT_EQ(f.lblToggle->font().family(), QStringLiteral("Wingdings"));
        EXPECT_EQ(f.lblToggle->font().pointSize(), 9);
        EXPECT_EQ(f.lblToggle->text(), WingdingsW());

        // The next report and slot list come in their fonts.
        EXPECT_TRUE(f.rtfVerify->toPlainText().isEmpty());
        f.rtfVerify->setPlainText(QStringLiteral("report"));
        EXPECT_EQ(f.rtfVerify->document()->defaultFont().family(), QString::fromLatin1(family));
        f.rtfListSlots->setPlainText(QStringLiteral("slots"));
        EXPECT_EQ(f.rtfListSlots->document()->defaultFont().family(), QStringLiteral("Lucida Console"));
    }
}

// Every widget of the window, inner parts included, ends with the very font
// (attributes and which of them are its own) it has when the controls take the
// face one at a time in window order, parents before children.
TEST(GUIFont, SameFontsAsControlByControlInWindowOrder)
{
    AppearanceEnv fast, reference;
    for (AppearanceEnv* env : {&fast, &reference}) {
        ASSERT_NE(env->prog.settingsPage().controls(), nullptr);  // the settings page's controls too
        QFont bold = env->frm->fraList->font();
        bold.setBold(true);
        env->frm->fraList->setFont(bold);  // a parent with a look of its own
        env->prog.g.strGUIFont = QStringLiteral("Georgia");
    }
    SetGUIFont(fast.prog);

    for (QWidget* w : WindowControls(*reference.frm)) {
        const QString name = w->objectName();
        if (qobject_cast<QScrollBar*>(w) || qobject_cast<QProgressBar*>(w) || w->inherits("UCMenu") ||
            name.startsWith(QLatin1String("img")) || name.startsWith(QLatin1String("shp")))
            continue;
        QFont font = w->font();
        font.setFamily(QStringLiteral("Georgia"));
        font.setPointSize(10);
        w->setFont(font);
    }
    SetGUIFont(reference.prog);  // the fixed fonts; the rest already holds the face

    const QList<QWidget*> a = fast.frm->findChildren<QWidget*>();
    const QList<QWidget*> b = reference.frm->findChildren<QWidget*>();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 500);
    for (qsizetype i = 0; i < a.size(); ++i) {
        const std::string name = b[i]->objectName().toStdString() + " of " +
                                 (b[i]->parent() ? b[i]->parent()->objectName().toStdString() : std::string());
        EXPECT_EQ(a[i]->font(), b[i]->font()) << name;
        EXPECT_EQ(a[i]->font().resolveMask(), b[i]->font().resolveMask()) << name;
        EXPECT_EQ(a[i]->testAttribute(Qt::WA_SetFont), b[i]->testAttribute(Qt::WA_SetFont)) << name;
    }
}

// A new face on a window already shown: the link labels fit their captions
// again at once, not only after the next resize.
TEST(GUIFont, LinkLabelsOfAShownWindowFitTheirCaptions)
{
    AppearanceEnv env;
    frmMain& f = *env.frm;
    f.show();
    env.prog.shell().Form_Resize();
    for (QLabel* l : {f.lblBLinks[2], f.lblBLinks[6]}) l->resize(5, l->height());  // widths of the old face

    env.prog.g.strGUIFont = QStringLiteral("Georgia");
    SetGUIFont(env.prog);
    for (QLabel* l : {f.lblBLinks[2], f.lblBLinks[6]})
        EXPECT_EQ(l->width(), l->sizeHint().width()) << l->text().toStdString();
}

}  // namespace
