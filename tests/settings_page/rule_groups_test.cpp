// Each dependent-control rule switches exactly its own group, every member of
// it, and only while the boxes it reads allow: a page opened on a settings file
// and then the user's own ticks.
#include "page_flow_env.h"

#include "settings_page/page_controls.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The members of a group by the names the page's tables spell.
QStringList Named(const char* base, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i) names << QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
    return names;
}

// The members whose enabled state differs from `on`, by name.
QStringList NotInState(PageFlowEnv& e, const QStringList& names, bool on)
{
    QStringList wrong;
    for (const QString& n : names) {
        const QWidget* w = e.c().find(n);
        if (!w || w->isEnabled() != on) wrong << n;
    }
    return wrong;
}

// Opens the raster class page on a raster.cfg holding `file`.
void OpenRaster(PageFlowEnv& e, const QByteArray& file)
{
    e.arcade(QStringLiteral("pong"), QStringLiteral("Raster"));
    e.writeSettings(QStringLiteral("raster"), file);
    e.page().SettingsArcade();
    ASSERT_EQ(e.caption(), "Raster Settings");
    ASSERT_TRUE(e.fakes.prompter.messages.empty()) << e.fakes.prompter.texts().join(" | ").toStdString();
}

// A group that follows one box of the HLSL section, and only while HLSL is ticked.
struct HlslBoxCase {
    const char* name;
    const char* line;  // the box ticked in the file, as "[Section]\r\nKey=1\r\n"
    QStringList group;
};

std::vector<HlslBoxCase> HlslBoxCases()
{
    return {
        {"YIQ", "[NTSC Post-Processing Options]\r\nYIQ=1\r\n",
         Named("txtYIQ", 0, 11) + Named("lblYIQ", 0, 11) + QStringList{"cmdYIQDefaults", "lblBLinks(21)"}},
        {"LUT", "[Bloom Post-Processing Options]\r\nLUT=1\r\n", {"lblBloomPost(12)", "txtBloomPost(12)"}},
        {"UILUT", "[Bloom Post-Processing Options]\r\nUI LUT=1\r\n", {"lblBloomPost(13)", "txtBloomPost(13)"}},
    };
}

}  // namespace

TEST(RuleGroups, AGroupUnderHLSLStaysDisabledWhileHLSLIsOffWhateverItsOwnBoxSays)
{
    for (const HlslBoxCase& t : HlslBoxCases()) {
        for (const int hlsl : {0, 1}) {
            SCOPED_TRACE(std::string(t.name) + (hlsl ? " with HLSL" : " without HLSL"));
            PageFlowEnv e;
            OpenRaster(e, "[OSD Video Options]\r\nVideo=D3D\r\n[Direct3D Post-Processing Options]\r\nHLSL=" +
                              QByteArray::number(hlsl) + "\r\n" + t.line);
            EXPECT_EQ(NotInState(e, t.group, hlsl == 1), QStringList());
        }
    }
}

TEST(RuleGroups, EachLookUpTextureBoxTicksOnlyItsOwnTexture)
{
    const struct {
        const char* box;
        QStringList own, other;
    } cases[] = {
        {"chkBloomLUT", {"lblBloomPost(12)", "txtBloomPost(12)"}, {"lblBloomPost(13)", "txtBloomPost(13)"}},
        {"chkBloomUILUT", {"lblBloomPost(13)", "txtBloomPost(13)"}, {"lblBloomPost(12)", "txtBloomPost(12)"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.box);
        PageFlowEnv e;
        OpenRaster(e, "[OSD Video Options]\r\nVideo=D3D\r\n[Direct3D Post-Processing Options]\r\nHLSL=1\r\n");
        auto* box = qobject_cast<QAbstractButton*>(e.c().find(QString::fromLatin1(t.box)));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isEnabled());
        ASSERT_EQ(NotInState(e, t.own + t.other, false), QStringList());
        box->click();  // the user ticks it
        EXPECT_EQ(NotInState(e, t.own, true), QStringList());
        EXPECT_EQ(NotInState(e, t.other, false), QStringList());
        box->click();  // and unticks it
        EXPECT_EQ(NotInState(e, t.own + t.other, false), QStringList());
    }
}

TEST(RuleGroups, OneBoxRulesSwitchEveryMemberOfTheirGroup)
{
    const struct {
        const char* section;
        const char* key;
        const char* box;
        QStringList group;
        bool enabledWhenTicked;
    } cases[] = {
        {"Scripting Options", "Plugins", "chkPlugins",
         {"lblSetting(46)", "lblSetting(47)", "txtPluginEnable", "txtPluginDisable"}, true},
        {"Core Input Options", "Joystick", "chkJoystick",
         {"lblSetting(28)", "cboDeadzone", "lblSetting(8)", "cboSaturation", "lblSetting(74)", "cboThreshold"}, true},
        {"Core Performance Options", "Throttle", "chkThrottle", {"chkSleep"}, true},
        {"Core Render Options", "Auto Stretch XY", "chkAutoStretchXY", {"chkUnevenStretchX", "chkUnevenStretchY"},
         false},
    };
    for (const auto& t : cases) {
        for (const int ticked : {0, 1}) {
            SCOPED_TRACE(std::string(t.key) + "=" + std::to_string(ticked));
            PageFlowEnv e;
            OpenRaster(e, QByteArray("[") + t.section + "]\r\n" + t.key + "=" + QByteArray::number(ticked) + "\r\n");
            ASSERT_EQ(e.value(t.box), QString::number(ticked));
            const bool on = (ticked == 1) == t.enabledWhenTicked;
            EXPECT_EQ(NotInState(e, t.group, on), QStringList());
            // The user's click turns the whole group over.
            qobject_cast<QAbstractButton*>(e.c().find(QString::fromLatin1(t.box)))->click();
            EXPECT_EQ(NotInState(e, t.group, !on), QStringList());
        }
    }
    // The plugin group's captions are the ones the user reads.
    PageFlowEnv e;
    EXPECT_EQ(qobject_cast<QLabel*>(e.c().find("lblSetting(46)"))->text(), "Plugins To Enable:");
    EXPECT_EQ(qobject_cast<QLabel*>(e.c().find("lblSetting(47)"))->text(), "Plugins To Disable:");
}
