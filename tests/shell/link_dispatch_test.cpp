#include "shell/link_dispatch.h"
#include "shell/link_label.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <memory>

using namespace shell;

TEST(LinkDispatch, ButtonLinksByIndexAndView)
{
    struct Case {
        int index;
        Op arcade;
        Op other;
        int number = -1;
    };
    const Case cases[] = {
        {0, Op::SettingsArcade, Op::SettingsArcade}, {1, Op::SettingsOther, Op::SettingsOther},
        {2, Op::Find, Op::Find},                     {3, Op::Exit, Op::Exit},
        {4, Op::PlayArcade, Op::PlayOther},          {5, Op::AuditArcade, Op::AuditOther},
        {6, Op::Info, Op::Info},                     {7, Op::OK, Op::OK},
        {8, Op::Restore, Op::Restore},               {9, Op::Cancel, Op::Cancel},
        {10, Op::ReturnList2, Op::ReturnList2},      {11, Op::ReturnList1, Op::ReturnList1},
        {12, Op::SelectAll, Op::SelectAll, 12},      {13, Op::CleanOutputDirectories, Op::CleanOutputDirectories},
        {14, Op::SelectAll, Op::SelectAll, 14},      {15, Op::CleanReports, Op::CleanReports},
        {16, Op::UnneededFileSearch, Op::UnneededFileSearch}, {17, Op::LCDSettings, Op::LCDSettings},
        {19, Op::HLSLPath, Op::HLSLPath},            {20, Op::SetDefaultsHLSL, Op::SetDefaultsHLSL},
        {21, Op::SetDefaultsYIQ, Op::SetDefaultsYIQ}, {22, Op::SetDefaultsVectorPost, Op::SetDefaultsVectorPost},
        {23, Op::SetDefaultsBloomPost, Op::SetDefaultsBloomPost}, {24, Op::BGFXPath, Op::BGFXPath},
        {25, Op::ListSlots, Op::ListSlots},          {26, Op::UnneededFileRemove, Op::UnneededFileRemove},
    };
    for (const Case& c : cases) {
        for (bool mess : {false, true}) {
            const auto calls = ButtonLinkCalls(c.index, mess);
            ASSERT_EQ(calls.size(), 1u) << c.index;
            EXPECT_EQ(calls[0].op, mess ? c.other : c.arcade) << c.index;
            EXPECT_EQ(calls[0].number, c.number) << c.index;
        }
    }
    // "Screen Shots" and indices outside the array do nothing.
    for (int index : {18, -1, 27}) EXPECT_TRUE(ButtonLinkCalls(index, false).empty()) << index;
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
    MenuLinkHover(labels, 7, false);
    EXPECT_EQ(italics(), QStringLiteral("00100"));
    LinkHover(labels[0], true);
    EXPECT_FALSE(IsItalic(labels[0]));
    LinkHover(labels[0], false);
    EXPECT_TRUE(IsItalic(labels[0]));
    ClearHover(labels);
    EXPECT_EQ(italics(), QStringLiteral("00000"));

    EXPECT_FALSE(HourglassShown());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EXPECT_TRUE(HourglassShown());
    QApplication::restoreOverrideCursor();
}
