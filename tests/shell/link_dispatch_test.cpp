#include "shell/link_dispatch.h"
#include "shell/link_label.h"

#include "app/start_up.h"
#include "shell/frm_main.h"

#include "loaded_window.h"
#include "main_window_env.h"
#include "stand_ins.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <utility>

using namespace shell;
using core::Op;
using core::OpCall;
using core::OpName;

namespace {


// A null label counts as not italic.
bool IsItalic(const QLabel* label) { return label && label->font().italic(); }

// Enables the control and every frame it sits in, so a click reaches it.
void Reachable(QWidget* w)
{
    // Walks up through every parent: a disabled ancestor leaves the widget effectively disabled,
    // and a click would then be ignored.
    for (; w; w = w->parentWidget()) w->setEnabled(true);
}

void ClickLink(LinkLabel* link)
{
    Reachable(link);
    testenv::leftClick(link, QRectF(link->rect()).center());
}

// A real main window whose operations are recorded instead of run.
struct RecordingWindow {
    RecordingWindow()
    {
        // The window is attached first, then the operations are replaced by the recorder whose
        // calls the click helpers return.
        env.prog.startUp().AttachWindow(*env.frm);
        ops = &standin::Install<standin::Operations>(env.prog);
    }
    std::vector<OpCall> clickButton(QPushButton* b)
    {
        // Clearing first means the returned vector holds only this click's calls.
        ops->calls.clear();
        Reachable(b);
        b->click();
        return ops->calls;
    }
    std::vector<OpCall> clickLink(int index)
    {
        ops->calls.clear();
        ClickLink(env.frm->lblBLinks[size_t(index)]);
        return ops->calls;
    }

    MainWindowEnv env;
    standin::Operations* ops = nullptr;
};

}  // namespace

// A click on a link label reaches the operation its twin button reaches, with
// the same argument, in the arcade and in the other-machines view.
TEST(LinkDispatch, EachLinkRunsWhatItsTwinButtonRuns)
{
    RecordingWindow w;
    frmMain& f = *w.env.frm;
    const std::pair<int, QPushButton*> twins[] = {
        {0, f.cmdMAMESettings},        {1, f.cmdMESSSettings},      {2, f.cmdFind},
        {3, f.cmdExit},                {4, f.cmdStart},             {5, f.cmdVerify},
        {7, f.cmdOK},                  {8, f.cmdRestore},           {9, f.cmdCancel},
        {10, f.cmdGameList2},          {11, f.cmdGameList},         {13, f.cmdOutputDirectories},
        {15, f.cmdReports},            {16, f.cmdROMs},             {17, f.cmdLCD},
        {19, f.cmdSelectHLSL},         {20, f.cmdHLSLDefaults},     {21, f.cmdYIQDefaults},
        {22, f.cmdVectorPostDefaults}, {23, f.cmdBloomPostDefaults}, {24, f.cmdSelectBGFX},
        {26, f.cmdRemove},
    };
    // Both views are run because the argument a button passes may depend on blnMESSView.
    for (bool mess : {false, true}) {
        w.env.prog.g.blnMESSView = mess;
        for (const auto& [index, button] : twins) {
            SCOPED_TRACE(button->objectName().toStdString() + (mess ? ", other machines" : ", arcade"));
            const std::vector<OpCall> byButton = w.clickButton(button);
            // Each button must produce exactly one call, giving the link one thing to match.
            ASSERT_EQ(byButton.size(), 1u);
            EXPECT_EQ(w.clickLink(index), byButton) << OpName(byButton[0].op);
        }
    }
    // The links without a button: "Screen Shots" does nothing, "List Slot Options" lists the slots.
    EXPECT_TRUE(w.clickLink(18).empty());
    EXPECT_EQ(w.clickLink(25), (std::vector<OpCall>{{Op::ListSlots, QString(), -1}}));
    // A disabled link does nothing.
    w.env.frm->lblBLinks[2]->setEnabled(false);
    w.ops->calls.clear();
    testenv::leftClick(w.env.frm->lblBLinks[2], QRectF(w.env.frm->lblBLinks[2]->rect()).center());
    EXPECT_TRUE(w.ops->calls.empty());
    // Indexes just outside 0..26 produce no calls.
    for (int index : {-1, 27}) EXPECT_TRUE(ButtonLinkCalls(index, false).empty()) << index;
}

// Where the button goes its own way (Information) or passes its own index
// (Select All), the link's effect on the window is compared with the button's.
TEST(LinkDispatch, InformationAndSelectAllLinksDoWhatTheirButtonsDo)
{
    struct Twin {
        const char* what;
        std::function<QPushButton*(frmMain&)> button;
        int link;
    } twins[] = {
        {"Information", [](frmMain& f) { return f.cmdInfo; }, 6},
        {"Select All, output folders", [](frmMain& f) { return f.cmdSelectAll[0]; }, 12},
        {"Select All, reports", [](frmMain& f) { return f.cmdSelectAll[1]; }, 14},
    };
    // What the click left on the window: the report page and the maintenance page's boxes.
    auto effect = [](MainWindowEnv& env) {
        // Collects the page caption, the report text, the shown page, the info list's size and the
        // state of every check box in sections 40 and 41.
        frmMain& f = *env.frm;
        QStringList seen{f.fraVerify->title(), f.rtfVerify->toPlainText(), QString::number(env.prog.g.intPageShown),
                         QString::number(f.lstInfo->count())};
        for (int section : {40, 41})
            for (const QCheckBox* box : f.Frame.at(section)->findChildren<QCheckBox*>())
                seen << box->objectName() + (box->isChecked() ? "=1" : "=0");
        return seen;
    };
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.what);
        // Lists with a selected machine: Information needs one.
        LoadedWindow buttonWindow, linkWindow;
        MainWindowEnv& byButton = buttonWindow.env;
        MainWindowEnv& byLink = linkWindow.env;
        for (MainWindowEnv* env : {&byButton, &byLink}) {
            env->prog.startUp().AttachWindow(*env->frm);
            testenv::writeAll(env->dir.path() + "/support/history.xml", "<history/>");
        }
        const QStringList before = effect(byButton);
        QPushButton* button = t.button(*byButton.frm);
        Reachable(button);
        button->click();
        ClickLink(byLink.frm->lblBLinks[size_t(t.link)]);
        // Requiring a change makes the equality below meaningful rather than two untouched windows
        // matching.
        EXPECT_NE(effect(byButton), before);
        EXPECT_EQ(effect(byLink), effect(byButton));
        EXPECT_TRUE(byButton.fakes.prompter.messages.empty());
        EXPECT_TRUE(byLink.fakes.prompter.messages.empty());
    }
}

TEST(LinkDispatch, EnterByTheFirstEnabledPage)
{
    struct Case {
        const char* what;
        bool links;
        int key;
        PageFrames pages;
        bool mess;
        Op want;
    };
    // The first enabled page, in order list, settings, report, maintenance, picks the operation.
    // The list page picks by view. Links off, no enabled page, or a key other than 13 gives None.
    const Case cases[] = {
        {"list page, arcade", true, 13, {true, false, false, false}, false, Op::PlayArcade},
        {"list page, other", true, 13, {true, true, true, true}, true, Op::PlayOther},
        {"settings page", true, 13, {false, true, true, true}, false, Op::OK},
        {"report page", true, 13, {false, false, true, true}, true, Op::ReturnList1},
        {"maintenance page", true, 13, {false, false, false, true}, false, Op::ReturnList2},
        {"no page enabled", true, 13, {false, false, false, false}, false, Op::None},
        {"links off", false, 13, {true, false, false, false}, false, Op::None},
        {"links off, settings page", false, 13, {false, true, false, false}, false, Op::None},
        {"another key", true, 32, {true, false, false, false}, false, Op::None},
    };
    for (const Case& c : cases) EXPECT_EQ(EnterKeyCall(c.links, c.key, c.pages, c.mess).op, c.want) << c.what;
}

TEST(LinkDispatch, HoverLooks)
{
    testenv::ensureApp();
    std::vector<std::unique_ptr<LinkLabel>> owned;
    std::vector<LinkLabel*> labels;
    for (int i = 0; i < 5; ++i) {
        owned.push_back(std::make_unique<LinkLabel>(QStringLiteral("x")));
        labels.push_back(owned.back().get());
    }
    auto italics = [&] {
        QString s;
        for (LinkLabel* l : labels) s += IsItalic(l) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    MenuLinkHover(labels, 1, false);
    EXPECT_EQ(italics(), QStringLiteral("01000"));
    // Moving on to the next label leaves only that one italic.
    MenuLinkHover(labels, 2, false);
    EXPECT_EQ(italics(), QStringLiteral("00100"));
    // While the hourglass shows, hovering changes nothing.
    MenuLinkHover(labels, 4, true);
    EXPECT_EQ(italics(), QStringLiteral("00100"));
    // Index 7 lies past the five labels and changes nothing.
    MenuLinkHover(labels, 7, false);
    EXPECT_EQ(italics(), QStringLiteral("00100"));
    // True clears the italic look, false sets it.
    LinkHover(labels[0], true);
    EXPECT_FALSE(IsItalic(labels[0]));
    LinkHover(labels[0], false);
    EXPECT_TRUE(IsItalic(labels[0]));
    ClearHover(labels);
    EXPECT_EQ(italics(), QStringLiteral("00000"));

    // HourglassShown follows the application's override cursor.
    EXPECT_FALSE(HourglassShown());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EXPECT_TRUE(HourglassShown());
    QApplication::restoreOverrideCursor();
}
