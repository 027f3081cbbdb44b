// The settings page's change handlers: each control a rule reads applies that
// rule when it changes (not while the page is being filled); the beam-width
// lists keep minimum and maximum in order; the joystick provider decides
// whether a controller map can be chosen.
#include "core/error_message.h"
#include "core/program.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"
#include "shell/themes.h"
#include "shell/window_controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <set>
#include <utility>
#include <vector>

namespace settings_page {

namespace {

// The leading decimal number of a text, "." as the decimal point; 0 without one.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
    while (end < t.size() && t[end].isDigit()) ++end;
    if (end < t.size() && t[end] == u'.') ++end;
    while (end < t.size() && t[end].isDigit()) ++end;
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0.0;
}

}  // namespace

void SettingsPage::Attach(frmMain& f)
{
    form_ = &f;
    // The window's own controls below the sections.
    f.lblOtherCommands->setText(QStringLiteral("Other MAME Options:"));
    f.lblOtherCommands->setBuddy(f.txtOtherCommands);
    f.lblListSlots->setText(
        QStringLiteral("Click The Link To List Slot Devices For This Machine That Can Be Added To Other MAME "
                       "Options. E.G. -[Slot Name] [Slot Option]"));
    connectScrolling();
    connectButtons();
}

PageControls* SettingsPage::controls()
{
    if (!controls_ && form_) buildControls();
    return controls_.data();
}

// The two hundred controls are only needed once the page opens (or a command
// that fills them runs), so the start does not wait for them. Built later,
// they get what start-up gave the window's controls: the GUI font (inherited
// from their section frames), the theme's colours and the shown half of each
// button-and-link pair. Nothing focusable joins the window after the page is
// attached, so they still come last in the focus chain.
void SettingsPage::buildControls()
{
    frmMain& f = *form_;
    const std::vector<QWidget*> before = shell::WindowControls(*f.fraDefaults);
    std::vector<std::pair<QPointer<QWidget>, bool>> hidden;
    for (QWidget* w : before) hidden.emplace_back(w, w->isHidden());

    controls_ = new PageControls(f);
    connectHandlers();

    // The window's buttons and links the page moves into its sections keep
    // the visibility the link style gave them.
    for (const auto& [w, wasHidden] : hidden)
        if (w && w->isHidden() != wasHidden) w->setHidden(wasHidden);

    const std::set<QWidget*> old(before.begin(), before.end());
    std::vector<QWidget*> added;
    for (QWidget* w : shell::WindowControls(*f.fraDefaults))
        if (!old.count(w)) added.push_back(w);
    shell::ThemeAddedControls(prog_, added);
}

void SettingsPage::connectHandlers()
{
    PageControls& c = *controls_;
    // Each change reaches its handler through the guard that keeps errors in it.
    auto on = [this, &c](auto* sender, auto signal, const char* name, auto handler) {
        QObject::connect(sender, signal, &c, core::Handler(prog_, name, handler));
    };
    for (int i = 0; i < int(c.cboInputDev.size()); ++i)
        on(c.cboInputDev[i], &ListBox::changed, "cboInputDev_Click", [this, i] { cboInputDev_Click(i); });
    on(c.cboNumScreens, &ListBox::changed, "cboNumScreens_Click", [this] { cboNumScreens_Click(); });
    on(c.cboSound, &ListBox::changed, "cboSound_Click", [this] { cboSound_Click(); });
    on(c.cboVideo, &ListBox::changed, "cboVideo_Click", [this] { cboVideo_Click(); });
    on(c.chkAutoStretchXY, &OnOffBox::changed, "chkAutoStretchXY_Click", [this] { chkAutoStretchXY_Click(); });
    on(c.chkBloomLUT, &OnOffBox::changed, "chkBloomLUT_Click", [this] { chkBloomLUT_Click(); });
    on(c.chkBloomUILUT, &OnOffBox::changed, "chkBloomUILUT_Click", [this] { chkBloomUILUT_Click(); });
    on(c.chkGLSL, &OnOffBox::changed, "chkGLSL_Click", [this] { chkGLSL_Click(); });
    on(c.chkHLSL, &OnOffBox::changed, "chkHLSL_Click", [this] { chkHLSL_Click(); });
    on(c.chkJoystick, &OnOffBox::changed, "chkJoystick_Click", [this] { chkJoystick_Click(); });
    on(c.chkLightgun, &OnOffBox::changed, "chkLightgun_Click", [this] { chkLightgun_Click(); });
    on(c.chkMouse, &OnOffBox::changed, "chkMouse_Click", [this] { chkMouse_Click(); });
    on(c.chkPlugins, &OnOffBox::changed, "chkPlugins_Click", [this] { chkPlugins_Click(); });
    on(c.chkSamples, &OnOffBox::changed, "chkSamples_Click", [this] { chkSamples_Click(); });
    on(c.chkThrottle, &OnOffBox::changed, "chkThrottle_Click", [this] { chkThrottle_Click(); });
    on(c.chkWindow, &OnOffBox::changed, "chkWindow_Click", [this] { chkWindow_Click(); });
    on(c.chkYIQ, &OnOffBox::changed, "chkYIQ_Click", [this] { chkYIQ_Click(); });
    for (int i = 0; i < int(c.txtHLSL.size()); ++i)
        on(c.txtHLSL[i], &TextBox::lostFocus, "txtHLSL_LostFocus", [this, i] { txtHLSL_LostFocus(i); });
    on(c.cboBeamMax, &ListBox::changed, "cboBeamMax_Click", [this] { cboBeamMax_Click(); });
    on(c.cboBeamMin, &ListBox::changed, "cboBeamMin_Click", [this] { cboBeamMin_Click(); });
    on(c.cboJoystickProvider, &ListBox::changed, "cboJoystickProvider_Click",
       [this] { cboJoystickProvider_Click(); });
}

// A rule handler does nothing while the page is being filled: the page-wide
// pass at the end of the filling applies every rule once.
#define GX_RULE_HANDLER(handler, rule) \
    void SettingsPage::handler()       \
    {                                  \
        if (!prog_.g.blnLoadingSettings) rule(); \
    }
GX_RULE_HANDLER(cboNumScreens_Click, ControlStateNumScreens)
GX_RULE_HANDLER(cboSound_Click, ControlStateSound)
GX_RULE_HANDLER(cboVideo_Click, ControlStateVideo)
GX_RULE_HANDLER(chkAutoStretchXY_Click, ControlStateAutoStretch)
GX_RULE_HANDLER(chkBloomLUT_Click, ControlStateBloomLUT)
GX_RULE_HANDLER(chkBloomUILUT_Click, ControlStateBloomUILUT)
GX_RULE_HANDLER(chkGLSL_Click, ControlStateOpenGL)
GX_RULE_HANDLER(chkHLSL_Click, ControlStateHLSL)
GX_RULE_HANDLER(chkJoystick_Click, ControlStateJoystick)
GX_RULE_HANDLER(chkLightgun_Click, ControlStateInput)
GX_RULE_HANDLER(chkMouse_Click, ControlStateInput)
GX_RULE_HANDLER(chkPlugins_Click, ControlStatePlugins)
GX_RULE_HANDLER(chkSamples_Click, ControlStateSound)
GX_RULE_HANDLER(chkThrottle_Click, ControlStateThrottle)
GX_RULE_HANDLER(chkWindow_Click, ControlStateVideo)
GX_RULE_HANDLER(chkYIQ_Click, ControlStateYIQ)
#undef GX_RULE_HANDLER

// Any of the eight lists: the input rule looks at all of them.
void SettingsPage::cboInputDev_Click(int /*index*/)
{
    if (!prog_.g.blnLoadingSettings) ControlStateInput();
}

// Only the Shadow Mask Tile Mode box re-applies the HLSL rule.
void SettingsPage::txtHLSL_LostFocus(int index)
{
    if (index == 3 && !prog_.g.blnLoadingSettings) ControlStateHLSL();
}

// The beam widths stay in order, also while a file is loaded: the list not
// chosen follows the one chosen.
void SettingsPage::cboBeamMax_Click()
{
    if (!controls()) return;
    PageControls& c = *controls();
    if (leadingNumber(c.cboBeamMin->text()) > leadingNumber(c.cboBeamMax->text()))
        c.cboBeamMin->setText(c.cboBeamMax->text());
}

void SettingsPage::cboBeamMin_Click()
{
    if (!controls()) return;
    PageControls& c = *controls();
    if (leadingNumber(c.cboBeamMax->text()) < leadingNumber(c.cboBeamMin->text()))
        c.cboBeamMax->setText(c.cboBeamMin->text());
}

// A controller map is read by the SDL game-controller provider alone.
void SettingsPage::cboJoystickProvider_Click()
{
    if (!controls()) return;
    PageControls& c = *controls();
    const bool sdlGame = c.cboJoystickProvider->text() == QLatin1String("SDLGame");
    for (QWidget* w : {static_cast<QWidget*>(c.lblSetting.at(75)), static_cast<QWidget*>(c.txtControllerMap),
                       static_cast<QWidget*>(c.form.lblSelectControllerMapBLink[0]),
                       static_cast<QWidget*>(c.form.cmdSelectControllerMap)})
        w->setEnabled(sdlGame);
}

}  // namespace settings_page
