// The page's controls: one per setting of the table, of its kind, named as the
// Parts name them, each inside its section and clear of the others.
#include "settings_page_env.h"

#include "settings/settings_table.h"
#include "settings_page/page_geometry.h"
#include "shell/main_shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace settings_page;

// Checks the settings page's widgets against the settings table and against each other. One test
// walks every setting in file order and requires a list box, on-off box or line edit matching its
// kind. Lists and on-off boxes must be named by the setting's label, and every widget must be
// found by its control name; the kinds are counted. Another test pins the captions that messages
// and rules refer to. The last test applies the GUI font and, frame by frame, checks that each
// child lies inside its frame below the caption row and that labels and check boxes are as wide as
// their text needs. It also checks that no two children overlap, except a push button sharing its
// place with its link.
TEST(PageControls, EverySettingHasAControlOfItsKindNamedByItsLabel)
{
    SettingsPageEnv e;
    int lists = 0, boxes = 0, texts = 0;
    for (const settings::Setting& s : settings::SettingsFileOrder()) {
        SettingControl& c = e.c().control(s);
        const QString what = QString::fromLatin1(s.Control);
        if (s.Kind == settings::SettingKind::List) {
            ++lists;
            ASSERT_NE(qobject_cast<ListBox*>(c.widget()), nullptr) << what.toStdString();
            EXPECT_EQ(c.name(), s.label()) << what.toStdString();
        } else if (s.Kind == settings::SettingKind::OnOff) {
            ++boxes;
            ASSERT_NE(qobject_cast<OnOffBox*>(c.widget()), nullptr) << what.toStdString();
            EXPECT_EQ(c.name(), s.label()) << what.toStdString();
        } else {
            ++texts;
            ASSERT_NE(qobject_cast<QLineEdit*>(c.widget()), nullptr) << what.toStdString();
        }
        // Looking up the control name must return the same widget that the setting maps to.
        EXPECT_EQ(e.c().find(what), c.widget()) << what.toStdString();
    }
    EXPECT_EQ(lists, 52);
    EXPECT_EQ(boxes, 46);
    EXPECT_EQ(texts, 112);
    // Tags and captions the messages use.
    EXPECT_EQ(e.c().cboBIOS->name(), "BIOS");
    EXPECT_EQ(e.c().txtHLSL[0]->name(), "HLSL Path");
    EXPECT_EQ(e.c().chkWaitVSync->name(), "Wait Vertical Sync");
    EXPECT_EQ(e.c().chkForcePow2Texture->name(), "Power 2 Texture");
    // Lookup by section and key reaches the Other Commands box that sits on the window itself.
    EXPECT_EQ(e.c().control(*settings::FindSetting(u"Miscellaneous", u"Other Commands")).widget(),
              e.frm->txtOtherCommands);
}

TEST(PageControls, CaptionsTheRulesNameCarryTheirWording)
{
    SettingsPageEnv e;
    // Each key is an index into lblSetting and must be present before its caption is compared.
    const std::pair<int, const char*> settingLabels[] = {
        {8, "Joystick Saturation:"}, {9, "Full Screen Gamma:"}, {15, "Number Of Processors:"},
        {19, "Full Screen Brightness:"}, {20, "Full Screen Contrast:"}, {22, "Beam Width Minimum:"},
        {23, "Flicker:"}, {24, "Sample Rate:"}, {25, "Audio Latency:"}, {26, "Volume Attenuation:"},
        {28, "Joystick Deadzone:"}, {36, "Beam Width Maximum:"}, {37, "Beam Intensity Weight:"},
        {38, "UI Mode Key:"}, {46, "Plugins To Enable:"}, {47, "Plugins To Disable:"},
        {51, "Monitor For Screen 0:"}, {52, "Screen 0 Aspect Ratio:"}, {53, "Screen 0 Resolution:"},
        {54, "Screen 0 View:"}, {63, "Monitor For Screen 3:"}, {66, "Screen 3 View:"}, {73, "Beam Dot Size:"},
        {74, "Joystick Threshold:"}, {75, "Controller Map:"}};
    for (const auto& [i, text] : settingLabels) {
        ASSERT_TRUE(e.c().lblSetting.count(i)) << i;
        EXPECT_EQ(e.c().lblSetting.at(i)->text(), text) << i;
    }
    const char* bgfx[] = {"BGFX Path:", "BGFX Screen Chains:", "BGFX Backend:", "BGFX Shadow Mask:", "BGFX LUT:",
                          "BGFX AVI Name:"};
    // The BGFX captions follow array order, from index 0 to 5.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(e.c().lblBGFX[i]->text(), bgfx[i]);
    EXPECT_EQ(e.c().lblGLSL[0]->text(), "GLSL Shader MAME 0:");
    EXPECT_EQ(e.c().lblGLSL[7]->text(), "GLSL Shader Screen 3:");
    EXPECT_EQ(e.c().lblBloomPost[12]->text(), "LUT Texture:");
    EXPECT_EQ(e.c().lblBloomPost[13]->text(), "UI LUT Texture:");
    EXPECT_EQ(e.frm->lblOtherCommands->text(), "Other MAME Options:");
    EXPECT_EQ(e.frm->lblListSlots->text(),
              "Click The Link To List Slot Devices For This Machine That Can Be Added To Other MAME Options. E.G. "
              "-[Slot Name] [Slot Option]");
}

// In the window's own font every caption is whole, every control lies inside
// its section frame, and no two overlap (a button and its link share a place).
TEST(PageControls, EveryCaptionFitsAndNothingOverlapsInItsSection)
{
    SettingsPageEnv e;
    // Widths are measured in this font, so it is applied before any check.
    e.prog.g.strGUIFont = QStringLiteral("Verdana");
    e.prog.shell().SetGUIFont();
    for (int n = 1; n <= 29; ++n) {
        QGroupBox* frame = e.frm->Frame.at(n);
        std::vector<QWidget*> kids;
        // Only widget children count; a top-level window parented to the frame is left out.
        for (QObject* o : frame->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) kids.push_back(w);
        // Frame 21 must hold no controls at all.
        if (n == 21) {
            EXPECT_TRUE(kids.empty());
            continue;
        }
        // The caption row of the frame ends above the first row of controls.
        const int captionBottom = frame->fontMetrics().height();
        for (size_t i = 0; i < kids.size(); ++i) {
            QWidget* a = kids[i];
            const std::string name = a->objectName().toStdString() + " in frame " + std::to_string(n);
            EXPECT_TRUE(frame->rect().contains(a->geometry())) << name;
            EXPECT_GE(a->y(), captionBottom) << name;
            if (auto* l = qobject_cast<QLabel*>(a)) {
                // A label or check box narrower than its size hint would cut off its text.
                EXPECT_GE(l->width(), l->sizeHint().width()) << name;
            }
            if (auto* b = qobject_cast<QCheckBox*>(a)) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << name;
            }
            for (size_t j = i + 1; j < kids.size(); ++j) {
                QWidget* b = kids[j];
                // A push button and another widget with exactly the same geometry are a button and
                // its link sharing one place, so they may overlap.
                const bool twins = a->geometry() == b->geometry() &&
                                   (qobject_cast<QPushButton*>(a) || qobject_cast<QPushButton*>(b));
                if (!twins) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << name << " overlaps " << b->objectName().toStdString();
                }
            }
        }
    }
}
