// The button-link pairs and the enabled states of the list page's commands on
// a real main window: which half of each pair shows, and what the mode
// commands, the other-machine panels and the launch boxes are in every view,
// with the lists shown and while another page covers them.
#include "app/start_up.h"
#include "core/program.h"
#include "main_window_env.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Pair = std::pair<QWidget*, QWidget*>;

// The 33 pairs, button and link, as the window's design names them.
std::vector<Pair> Pairs(frmMain& f)
{
    std::vector<Pair> p = {
        {f.cmdMAMESettings, f.lblBLinks[0]}, {f.cmdMESSSettings, f.lblBLinks[1]},
        {f.cmdFind, f.lblBLinks[2]},         {f.cmdExit, f.lblBLinks[3]},
        {f.cmdStart, f.lblBLinks[4]},        {f.cmdVerify, f.lblBLinks[5]},
        {f.cmdInfo, f.lblBLinks[6]},         {f.cmdOK, f.lblBLinks[7]},
        {f.cmdRestore, f.lblBLinks[8]},      {f.cmdCancel, f.lblBLinks[9]},
        {f.cmdGameList2, f.lblBLinks[10]},   {f.cmdGameList, f.lblBLinks[11]},
        {f.cmdSelectAll[0], f.lblBLinks[12]}, {f.cmdOutputDirectories, f.lblBLinks[13]},
        {f.cmdSelectAll[1], f.lblBLinks[14]}, {f.cmdReports, f.lblBLinks[15]},
        {f.cmdROMs, f.lblBLinks[16]},        {f.cmdRemove, f.lblBLinks[26]},
        {f.cmdSelectHLSL, f.lblBLinks[19]},  {f.cmdHLSLDefaults, f.lblBLinks[20]},
        {f.cmdYIQDefaults, f.lblBLinks[21]}, {f.cmdVectorPostDefaults, f.lblBLinks[22]},
        {f.cmdBloomPostDefaults, f.lblBLinks[23]}, {f.cmdSelectControllerMap, f.lblSelectControllerMapBLink[0]},
    };
    for (int i = 0; i < 8; ++i) p.push_back({f.cmdSelectGLSL[i], f.lblGLSLBLinks[i]});
    p.push_back({f.cmdSelectBGFX, f.lblBLinks[24]});
    return p;
}

// Enabled as set on the control itself (a page's controls sit in a disabled frame).
bool OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

TEST(ApplyLinkStyle, ShowsOneHalfOfEveryPairAndKeepsEverythingElse)
{
    MainWindowEnv env;
    frmMain& f = *env.frm;
    const std::vector<Pair> pairs = Pairs(f);
    ASSERT_EQ(pairs.size(), 33u);
    // Controls outside the switch keep what the design gave them.
    const std::vector<QWidget*> outside = {f.lblBLinks[17], f.lblBLinks[18], f.lblBLinks[25], f.cmdLCD};
    std::vector<bool> outsideHidden;
    for (QWidget* w : outside) outsideHidden.push_back(w->isHidden());
    // A pattern of enabled states, both halves alike, as the enabling procedures leave them.
    for (size_t i = 0; i < pairs.size(); ++i) {
        pairs[i].first->setEnabled(i % 3 != 1);
        pairs[i].second->setEnabled(i % 3 != 1);
    }
    const QString startCaption = f.cmdStart->text(), exitLink = static_cast<QLabel*>(f.lblBLinks[3])->text();

    for (const bool links : {true, false, true}) {
        SCOPED_TRACE(links ? "Use Links on" : "Use Links off");
        env.prog.g.blnUseLinks = links;
        env.prog.shell().ApplyLinkStyle();
        for (size_t i = 0; i < pairs.size(); ++i) {
            SCOPED_TRACE(pairs[i].first->objectName().toStdString() + " / " + pairs[i].second->objectName().toStdString());
            EXPECT_EQ(pairs[i].first->isHidden(), links);
            EXPECT_EQ(pairs[i].second->isHidden(), !links);
            EXPECT_EQ(OwnEnabled(pairs[i].first), i % 3 != 1);
            EXPECT_EQ(OwnEnabled(pairs[i].second), i % 3 != 1);
        }
        for (size_t i = 0; i < outside.size(); ++i)
            EXPECT_EQ(outside[i]->isHidden(), outsideHidden[i]) << outside[i]->objectName().toStdString();
        EXPECT_EQ(f.cmdStart->text(), startCaption);
        EXPECT_EQ(static_cast<QLabel*>(f.lblBLinks[3])->text(), exitLink);
    }
}

// The view, as the view switches leave it.
struct View {
    const char* name;
    const char* listView;
    bool other;
    bool launchBoxes;  // the four launch boxes enabled on the list page
};
const View kViews[] = {
    {"All", "All Arcade Machines", false, true},
    {"Available", "Available Arcade Machines", false, true},
    {"Unavailable", "Unavailable Arcade Machines", false, false},
    {"Other", "", true, false},
    {"Other, software loaded", "Atari 2600 (NTSC)", true, false},
};

struct ModeControls {
    bool arcadeSettings, otherSettings, find;  // button and link alike
    bool panelsShown;
    bool launchBoxes;
};

ModeControls Read(frmMain& f)
{
    auto both = [](QWidget* b, QWidget* l) {
        EXPECT_EQ(b->isEnabled(), l->isEnabled()) << b->objectName().toStdString() << " and its link differ";
        return b->isEnabled();
    };
    EXPECT_EQ(f.picMESSStringEdit->isHidden(), f.picMESSSoftware->isHidden());
    bool launch = f.chkAutoSave->isEnabled();
    for (QCheckBox* b : {f.chkAutoRun, f.chkRecord, f.chkPlayback})
        EXPECT_EQ(b->isEnabled(), launch) << b->objectName().toStdString();
    return {both(f.cmdMAMESettings, f.lblBLinks[0]), both(f.cmdMESSSettings, f.lblBLinks[1]),
            both(f.cmdFind, f.lblBLinks[2]), !f.picMESSStringEdit->isHidden(), launch};
}

void SetAll(frmMain& f, bool enabled, bool panelsShown)
{
    for (QWidget* w : {static_cast<QWidget*>(f.cmdMAMESettings), static_cast<QWidget*>(f.lblBLinks[0]),
                       static_cast<QWidget*>(f.cmdMESSSettings), static_cast<QWidget*>(f.lblBLinks[1]),
                       static_cast<QWidget*>(f.cmdFind), static_cast<QWidget*>(f.lblBLinks[2]),
                       static_cast<QWidget*>(f.chkAutoSave), static_cast<QWidget*>(f.chkAutoRun),
                       static_cast<QWidget*>(f.chkRecord), static_cast<QWidget*>(f.chkPlayback)})
        w->setEnabled(enabled);
    f.picMESSStringEdit->setVisible(panelsShown);
    f.picMESSSoftware->setVisible(panelsShown);
}

TEST(ModeButtons, UpdateModeButtonsAndDisableFormButtonsByView)
{
    MainWindowEnv env;
    frmMain& f = *env.frm;
    shell::MainShell& s = env.prog.shell();
    f.show();
    for (const View& v : kViews) {
        // From every starting state: UpdateModeButtons sets the same, except the
        // panels, which it shows in the other-machines view and never hides.
        for (const bool startEnabled : {false, true})
            for (const bool startShown : {false, true}) {
                SCOPED_TRACE(std::string(v.name) + (startEnabled ? ", from enabled" : ", from disabled") +
                             (startShown ? ", panels shown" : ", panels hidden"));
                env.prog.g.strListView = v.listView;
                env.prog.g.blnMESSView = v.other;
                SetAll(f, startEnabled, startShown);
                // Ticks are left as they are.
                f.chkAutoSave->setChecked(true);
                f.chkRecord->setChecked(false);
                f.chkAutoRun->setChecked(startShown);

                s.UpdateModeButtons();
                const ModeControls up = Read(f);
                EXPECT_EQ(up.arcadeSettings, !v.other);
                EXPECT_EQ(up.otherSettings, v.other);
                EXPECT_TRUE(up.find);
                EXPECT_EQ(up.panelsShown, v.other || startShown);
                EXPECT_EQ(up.launchBoxes, v.launchBoxes);

                s.DisableFormButtons();
                const ModeControls down = Read(f);
                EXPECT_FALSE(down.arcadeSettings);
                EXPECT_FALSE(down.otherSettings);
                EXPECT_FALSE(down.find);
                EXPECT_FALSE(down.panelsShown);
                EXPECT_FALSE(down.launchBoxes);
                EXPECT_TRUE(f.cmdExit->isEnabled());
                EXPECT_TRUE(f.lblBLinks[3]->isEnabled());
                EXPECT_TRUE(f.chkAutoSave->isChecked());
                EXPECT_FALSE(f.chkRecord->isChecked());
                EXPECT_EQ(f.chkAutoRun->isChecked(), startShown);

                // The return to the lists undoes it for the view.
                s.UpdateModeButtons();
                const ModeControls back = Read(f);
                EXPECT_EQ(back.arcadeSettings, !v.other);
                EXPECT_EQ(back.otherSettings, v.other);
                EXPECT_TRUE(back.find);
                EXPECT_EQ(back.panelsShown, v.other);
                EXPECT_EQ(back.launchBoxes, v.launchBoxes);
            }
    }
}

}  // namespace
