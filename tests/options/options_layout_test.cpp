#include "options/options_layout.h"

#include "frm_options_env.h"
#include "options/frm_options.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QComboBox>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <span>
#include <vector>

using options::ComputeOptionsLayout;
using options::OptionsLayoutInput;

// The positions follow from the design heights of the groups alone.
TEST(OptionsLayout, StacksTheGroupsFramesAndRowsFromTheDesignHeights)
{
    const options::OptionsLayout l = ComputeOptionsLayout(OptionsLayoutInput{});
    const int groupTops[] = {375, 2422, 5174, 7926, 10183};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(l.groups[size_t(k)].Top, groupTops[k]) << "group " << k;
        EXPECT_EQ(l.groups[size_t(k)].Left, 180);
    }
    EXPECT_EQ(l.fraPreferences, (options::TwipsRect{150, 120, 9630, 13043}));
    EXPECT_EQ(l.fraSearchPaths.Top, 13523);
    EXPECT_EQ(l.fraSearchPaths.Height, 4545);
    EXPECT_EQ(l.lblMultiplePathsAllowed.Top, 18128);
    EXPECT_EQ(l.fraOutputDirectories.Top, 18668);
    EXPECT_EQ(l.fraOutputDirectories.Height, 2670);
    EXPECT_EQ(l.picOptionsInsert.Height, 21488);
    EXPECT_EQ(l.picOptionsInsert.Left, 15);

    // No gaps for the hidden rows: Samples is the sixth row, Language the eleventh.
    ASSERT_EQ(l.searchRows.size(), 11u);
    EXPECT_EQ(l.searchRows[5].label.Top, 2250);
    EXPECT_EQ(l.searchRows[10].label.Top, 4125);
    EXPECT_EQ(l.searchRows[10].box.Top, 4065);
    EXPECT_EQ(l.searchRows[10].button.Top, 4050);
    EXPECT_EQ(l.searchRows[0].box, (options::TwipsRect{2070, 315, 6930, 360}));
    EXPECT_EQ(l.searchRows[0].button, (options::TwipsRect{9060, 300, 405, 360}));
    ASSERT_EQ(l.outputRows.size(), 6u);
    EXPECT_EQ(l.outputRows[5].label.Top, 2250);

    // The scroll bar at the viewport's right edge; its range counts pixels.
    EXPECT_EQ(l.VScroll, (options::TwipsRect{9960, 0, 255, 9105}));
    EXPECT_TRUE(l.scrolls);
    EXPECT_EQ(l.vscrollMax, 826);  // (21488 - 9105) / 15 = 825.53
    EXPECT_EQ(options::ScrolledTop(100), -1500);
    EXPECT_EQ(options::kScrollSmallChange, 15);
    EXPECT_EQ(options::kScrollLargeChange, 240);
}

TEST(OptionsLayout, ContentThatFitsDoesNotScroll)
{
    OptionsLayoutInput in;
    in.picOptions.Height = 30000;
    in.viewportInnerHeight = 29970;
    const options::OptionsLayout l = ComputeOptionsLayout(in);
    EXPECT_FALSE(l.scrolls);
    EXPECT_LT(l.vscrollMax, 0);
    // The range is rounded to the nearest pixel.
    in.viewportInnerHeight = 21488 - 15 * 10 - 7;  // 10.47
    EXPECT_EQ(ComputeOptionsLayout(in).vscrollMax, 10);
    in.viewportInnerHeight = 21488 - 15 * 10 - 8;  // 10.53
    EXPECT_EQ(ComputeOptionsLayout(in).vscrollMax, 11);
}

TEST(OptionsLayout, TheDialogPlacesItsControlsAndScrollsTheContent)
{
    OptionsEnv env;
    frmOptions f(env.prog);
    auto twips = [](const QWidget* w) { return w->y() * options::kTwipsPerPixel; };
    // 375 and 13523 twips fall on whole pixels; the others round to the nearest.
    EXPECT_EQ(twips(f.fraPreferencesInsert[0]), 375);
    EXPECT_NEAR(twips(f.fraPreferencesInsert[4]), 10183, 7);
    EXPECT_NEAR(twips(f.fraSearchPaths), 13523, 7);
    EXPECT_EQ(f.picOptionsInsert->height(), 1433);  // 21488 twips
    EXPECT_EQ(f.Label[8]->text(), "Samples:");
    EXPECT_EQ(twips(f.Label[8]), 2250);
    EXPECT_EQ(f.Label[16]->text(), "Language:");
    EXPECT_EQ(twips(f.Label[16]), 4125);
    EXPECT_EQ(f.Label[5]->text(), "         Hash:");
    EXPECT_TRUE(f.Label[3]->isHidden());
    EXPECT_EQ(f.txtSamPath->parentWidget(), f.fraSearchPaths);
    EXPECT_EQ(f.txtDiffPath->parentWidget(), f.fraOutputDirectories);

    EXPECT_EQ(f.VScroll->value(), 0);
    EXPECT_EQ(f.VScroll->maximum(), 826);
    EXPECT_EQ(f.VScroll->singleStep(), 15);
    EXPECT_EQ(f.VScroll->pageStep(), 240);
    const int border = f.picOptions->contentsRect().top();
    EXPECT_EQ(f.picOptionsInsert->y(), border);

    f.VScroll->setValue(100);
    EXPECT_EQ(f.contentTop(), -1500);
    EXPECT_EQ(f.picOptionsInsert->y(), border - 100);
    // An arrow click and a click in the track, as the user gives them.
    f.VScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f.contentTop(), -(115 * 15));
    f.VScroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(f.contentTop(), -(355 * 15));
    // The wheel over the content moves the scroll bar too.
    QWheelEvent wheel(QPointF(50, 50), f.picOptions->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.picOptions, &wheel);
    EXPECT_GT(f.VScroll->value(), 355);

    // The wheel over a list without the focus scrolls the dialog and leaves the
    // list's choice alone; once the list has the focus, the wheel is the list's.
    ASSERT_GT(f.cboTheme->count(), 2);
    f.cboTheme->setCurrentIndex(1);
    const int before = f.VScroll->value();
    QWheelEvent overList(QPointF(5, 5), f.cboTheme->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.cboTheme, &overList);
    EXPECT_EQ(f.cboTheme->currentIndex(), 1);
    EXPECT_GT(f.VScroll->value(), before);
    EXPECT_EQ(f.cboTheme->focusPolicy(), Qt::StrongFocus);

    // The dialog's own size plays no part; the content stays where it was scrolled.
    const int scrolledTop = f.contentTop();
    const QRect search = f.fraSearchPaths->geometry();
    f.resize(900, 500);
    f.Form_Resize();
    EXPECT_EQ(f.fraSearchPaths->geometry(), search);
    EXPECT_EQ(f.contentTop(), scrolledTop);
    EXPECT_EQ(f.VScroll->maximum(), 826);

    // The buttons and the caption strip lie outside the viewport and never move.
    EXPECT_NE(f.cmdOK->parentWidget(), f.picOptionsInsert);
    EXPECT_EQ(f.cmdOK->parentWidget(), &f);
    EXPECT_EQ(f.cmdReset->text(), "Defaults");
}

// The sample's layers: the back colour at the bottom, the grid lines on top.
TEST(OptionsLayout, SampleLayersStackInOrder)
{
    OptionsEnv env;
    frmOptions f(env.prog);
    const QObjectList kids = f.lblListBack->parentWidget()->children();
    auto at = [&kids](const QObject* o) { return kids.indexOf(const_cast<QObject*>(o)); };
    EXPECT_LT(at(f.lblListBack), at(f.imgStarfield));
    EXPECT_LT(at(f.imgStarfield), at(f.lblListText));
    EXPECT_LT(at(f.lblListText), at(f.lLine[0]));
    EXPECT_LT(at(f.lLine[0]), at(f.lLine[1]));
}

// Every Left and Width the layout gives (the frames, the note, the content and
// each part of every folder row), in the layout and on the dialog's controls.
TEST(OptionsLayout, LeftsAndWidthsOfTheFramesTheNoteAndEveryRow)
{
    const options::OptionsLayout l = ComputeOptionsLayout(OptionsLayoutInput{});
    OptionsEnv env;
    frmOptions f(env.prog);
    struct Case {
        QString what;
        options::TwipsRect place;
        const QWidget* control;
        int left, width;
    };
    std::vector<Case> cases = {
        {"fraPreferences", l.fraPreferences, f.fraPreferences, 150, 9630},
        {"fraSearchPaths", l.fraSearchPaths, f.fraSearchPaths, 150, 9630},
        {"lblMultiplePathsAllowed", l.lblMultiplePathsAllowed, f.lblMultiplePathsAllowed, 150, 5775},
        {"fraOutputDirectories", l.fraOutputDirectories, f.fraOutputDirectories, 150, 9630},
    };
    for (size_t k = 0; k < l.groups.size(); ++k)
        cases.push_back({QString("group %1").arg(k), l.groups[k], f.fraPreferencesInsert[k], 180, 9280});
    struct Row {
        int label;
        const QWidget* box;
        const QWidget* button;
    };
    const Row search[] = {{1, f.txtMAMEPath, f.cmdSelectMAME},         {2, f.txtArcadeROMPath, f.cmdSelectArcadeROM},
                          {4, f.txtMESSROMPath, f.cmdSelectMESSROM},   {5, f.txtMESSHashPath, f.cmdSelectMESSHash},
                          {6, f.txtMESSSoftwarePath, f.cmdSelectMESSSoftware}, {8, f.txtSamPath, f.cmdSelectSam},
                          {9, f.txtArtworkPath, f.cmdSelectArtwork},   {10, f.txtCtrlrPath, f.cmdSelectCtrlr},
                          {13, f.txtCheatPath, f.cmdSelectCheat},      {15, f.txtPluginsPath, f.cmdSelectPlugins},
                          {16, f.txtLanguagePath, f.cmdSelectLanguage}};
    const Row output[] = {{17, f.txtCfgPath, f.cmdSelectCfg},     {18, f.txtNvramPath, f.cmdSelectNvram},
                          {19, f.txtInpPath, f.cmdSelectInp},     {20, f.txtStatePath, f.cmdSelectState},
                          {21, f.txtSnapPath, f.cmdSelectSnap},   {22, f.txtDiffPath, f.cmdSelectDiff}};
    auto addRows = [&](const std::vector<options::PathRowPlace>& places, std::span<const Row> rows) {
        ASSERT_EQ(places.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const QString name = f.Label.at(rows[i].label)->text().trimmed();
            cases.push_back({name + " label", places[i].label, f.Label.at(rows[i].label), 150, 1860});
            cases.push_back({name + " box", places[i].box, rows[i].box, 2070, 6930});
            cases.push_back({name + " button", places[i].button, rows[i].button, 9060, 405});
        }
    };
    addRows(l.searchRows, search);
    addRows(l.outputRows, output);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        EXPECT_EQ(c.place.Left, c.left);
        EXPECT_EQ(c.place.Width, c.width);
        // Both edges to the nearest pixel.
        EXPECT_NEAR(c.control->x() * options::kTwipsPerPixel, c.left, 7);
        EXPECT_NEAR((c.control->x() + c.control->width()) * options::kTwipsPerPixel, c.left + c.width, 7);
    }
    // The content sits 15 twips inside the viewport's border.
    EXPECT_EQ(l.picOptionsInsert.Left, 15);
    EXPECT_EQ(l.picOptionsInsert.Width, 9870);
    EXPECT_EQ((f.picOptionsInsert->x() - f.picOptions->contentsRect().left()) * options::kTwipsPerPixel, 15);
    EXPECT_EQ(f.picOptionsInsert->width() * options::kTwipsPerPixel, 9870);
}
