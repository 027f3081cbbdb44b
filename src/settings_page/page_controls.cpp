/*
 * Creates the settings page's controls from the geometry table and the settings table, then points
 * the named members at them. The constructor runs build and then bind. build goes through each
 * placement: it makes a list, on/off or text control for a setting, or takes over a button or link
 * of the main window. It places the widget in its frame with a caption and records it by name in
 * byName_; setting controls also go into bySetting_. bind only reads byName_, so it must come
 * second, and it throws on a missing or mistyped name. control and find then serve lookups for the
 * rest of the page.
 */
#include "settings_page/page_controls.h"

#include "settings/settings_table.h"
#include "settings_page/page_geometry.h"
#include "shell/frm_main.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace settings_page {

namespace {

// Twips to pixels at 15 twips a pixel, rounded to nearest: 120 gives 8, 4980 gives 332, 4740 gives
// 316.
int px(int twips) { return int(std::lround(twips / 15.0)); }

// Places a control at a rectangle given in twips inside its frame.
void place(QWidget* w, int left, int top, int width, int height)
{
    // Both edges are rounded and the size is their difference, so controls that share an edge in
    // twips also share it in pixels; left 120 width 2100 gives x 8 and width px(2220) - 8 = 148 -
    // 8 = 140.
    const int x = px(left), y = px(top);
    w->setGeometry(x, y, px(left + width) - x, px(top + height) - y);
}

// "txtHLSL(5)" as an object name: "txtHLSL_5".
QString widgetName(const QString& name)
{
    // Every "(" becomes "_" and every ")" goes, so a name without brackets comes back unchanged.
    QString n = name;
    n.replace(u'(', u'_');
    n.remove(u')');
    return n;
}

// The main window's own text box that holds a setting (Other MAME Options).
class LineEditControl : public SettingControl {
public:
    // Fits the main window's own line edit to the SettingControl interface under a fixed name;
    // setText always reports success.
    LineEditControl(QLineEdit* box, const QString& tag) : box_(box), tag_(tag) {}
    QString text() const override { return box_->text(); }
    bool setText(const QString& value) override
    {
        box_->setText(value);
        return true;
    }
    QString name() const override { return tag_; }
    QWidget* widget() override { return box_; }

private:
    QLineEdit* box_;
    QString tag_;
};

}  // namespace

// Parented to the defaults frame, so Qt deletes it with that frame; bind must follow build because
// it only reads what build recorded.
PageControls::PageControls(frmMain& f) : QObject(f.fraDefaults), form(f)
{
    build();
    bind();
}

PageControls::~PageControls() = default;

void PageControls::build()
{
    // The settings table keyed by control name; a placement not found here must be a main-window
    // button or link.
    QHash<QString, const settings::Setting*> settingOf;
    for (const settings::Setting& s : settings::SettingsFileOrder())
        settingOf.insert(QString::fromLatin1(s.Control), &s);

    for (const Placement& p : PagePlacements()) {
        QGroupBox* frame = form.Frame.at(p.Frame);
        const settings::Setting* s = settingOf.value(p.Control);
        QWidget* w = nullptr;
        if (!s) {
            w = formControl(p.Control);
            // A name that is neither a setting nor a known button or link stops the whole page
            // from being built.
            if (!w) throw std::logic_error("settings page: no control " + p.Control.toStdString());
            // Moving the window's own widget into the section frame makes its geometry relative to
            // that frame, like the created controls.
            w->setParent(frame);
        } else {
            SettingControl* c = nullptr;
            switch (s->Kind) {
            case settings::SettingKind::List: c = new ListBox(s->label(), frame); break;
            case settings::SettingKind::OnOff: c = new OnOffBox(s->label(), frame); break;
            case settings::SettingKind::Text: c = new TextBox(s->key(), frame); break;
            }
            w = c->widget();
            // Object names use the bracket-free form ("txtHLSL(5)" becomes "txtHLSL_5"), while
            // byName_ and bySetting_ keep the table's spelling.
            w->setObjectName(widgetName(p.Control));
            bySetting_.insert(p.Control, c);
        }
        // Every control gets the same row height; the left edge comes from controlLeft and the
        // width from the table.
        place(w, p.controlLeft(), p.top(), p.Width, kRowHeight);
        w->show();
        byName_.insert(p.Control, w);

        // Placements without a label name, such as check boxes, buttons and links, get no caption.
        if (p.Label.isEmpty()) continue;
        QString caption = p.Caption;
        // A caption from the table wins; otherwise text settings show their key and the others
        // their label, with a colon added.
        if (caption.isEmpty() && s)
            caption = (s->Kind == settings::SettingKind::Text ? s->key() : s->label()) + u':';
        auto* label = new QLabel(caption, frame);
        label->setObjectName(widgetName(p.Label));
        label->setBuddy(w);
        place(label, p.Left, p.top(), p.LabelWidth, kRowHeight);
        label->show();
        byName_.insert(p.Label, label);
    }

    // Other MAME Options lies below the sections; the main window places it.
    otherCommands_ = std::make_unique<LineEditControl>(form.txtOtherCommands, QStringLiteral("Other Commands"));
    // Stored under the control name the settings table uses but kept out of byName_; find returns
    // the box itself for that name.
    bySetting_.insert(QStringLiteral("txtOtherCommands"), otherCommands_.get());
}

QWidget* PageControls::formControl(const QString& name) const
{
    // Splits "lblBLinks(19)" into base "lblBLinks" and index 19; a plain name gets index -1.
    static const QRegularExpression indexed(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = indexed.match(name);
    const QString base = m.hasMatch() ? m.captured(1) : name;
    const int i = m.hasMatch() ? m.captured(2).toInt() : -1;
    // An index outside the array, or no index at all, yields null, which build treats as an
    // unknown control.
    auto member = [i](const auto& arr) -> QWidget* {
        return i >= 0 && i < int(arr.size()) ? arr[size_t(i)] : nullptr;
    };
    if (base == QLatin1String("lblBLinks")) return member(form.lblBLinks);
    if (base == QLatin1String("lblGLSLBLinks")) return member(form.lblGLSLBLinks);
    if (base == QLatin1String("cmdSelectGLSL")) return member(form.cmdSelectGLSL);
    if (base == QLatin1String("lblSelectControllerMapBLink")) return member(form.lblSelectControllerMapBLink);
    // Single widgets match on the base name alone, so an index written after them is ignored.
    if (base == QLatin1String("cmdSelectHLSL")) return form.cmdSelectHLSL;
    if (base == QLatin1String("cmdSelectBGFX")) return form.cmdSelectBGFX;
    if (base == QLatin1String("cmdSelectControllerMap")) return form.cmdSelectControllerMap;
    if (base == QLatin1String("cmdHLSLDefaults")) return form.cmdHLSLDefaults;
    if (base == QLatin1String("cmdYIQDefaults")) return form.cmdYIQDefaults;
    if (base == QLatin1String("cmdVectorPostDefaults")) return form.cmdVectorPostDefaults;
    if (base == QLatin1String("cmdBloomPostDefaults")) return form.cmdBloomPostDefaults;
    return nullptr;
}

namespace {

template <class T>
T* get(const QHash<QString, QWidget*>& byName, const QString& name)
{
    // Null both when the name is absent and when the widget is not a T, so a wrong member type in
    // bind fails like a missing name.
    auto* w = qobject_cast<T*>(byName.value(name));
    if (!w) throw std::logic_error("settings page: no control " + name.toStdString());
    return w;
}

template <class T, size_t N>
void getArray(std::array<T*, N>& arr, const QHash<QString, QWidget*>& byName, const char* name)
{
    // Fills every slot from "name(0)" to "name(N-1)", so the table must place all N; txtHLSL needs
    // txtHLSL(0) through txtHLSL(46).
    for (size_t i = 0; i < N; ++i)
        arr[i] = get<T>(byName, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
}

}  // namespace

void PageControls::bind()
{
// The member's own pointer type picks T and its identifier is the name looked up: chkThrottle is
// looked up as "chkThrottle" and must be an OnOffBox.
#define GX_BIND(m) m = get<std::remove_pointer_t<decltype(m)>>(byName_, QStringLiteral(#m))
#define GX_BIND_ARRAY(m) getArray(m, byName_, #m)
    GX_BIND(chkThrottle); GX_BIND(chkSleep); GX_BIND(chkUnevenStretchX); GX_BIND(chkUnevenStretchY);
    GX_BIND(chkAutoStretchXY); GX_BIND(cboBeamMin); GX_BIND(cboBeamMax); GX_BIND(cboBeamDotSize);
    GX_BIND(cboBeamWeight); GX_BIND(cboFlicker); GX_BIND(cboSampleRate); GX_BIND(chkSamples); GX_BIND(cboVolume);
    GX_BIND(chkMouse); GX_BIND(chkJoystick); GX_BIND(chkLightgun); GX_BIND(chkOffReload); GX_BIND(cboDeadzone);
    GX_BIND(cboSaturation); GX_BIND(cboThreshold); GX_BIND_ARRAY(cboInputDev); GX_BIND(cboBIOS);
    GX_BIND(chkPlugins); GX_BIND(txtPluginEnable); GX_BIND(txtPluginDisable); GX_BIND(txtUIModeKey);
    GX_BIND(txtControllerMap); GX_BIND(cboJoystickProvider); GX_BIND(cboNumProcessors); GX_BIND(cboVideo);
    GX_BIND(cboNumScreens); GX_BIND(chkWindow); GX_BIND(chkMaximize); GX_BIND(chkWaitVSync);
    GX_BIND(chkSyncRefresh); GX_BIND(cboResolutions); GX_BIND_ARRAY(cboScreen); GX_BIND_ARRAY(txtAspect);
    GX_BIND_ARRAY(txtResolution); GX_BIND_ARRAY(txtView); GX_BIND(chkSwitchRes); GX_BIND(chkFilter);
    GX_BIND(chkForcePow2Texture); GX_BIND(chkNoTextureRect); GX_BIND(chkVBO); GX_BIND(chkPBO); GX_BIND(chkGLSL);
    GX_BIND(chkGLSLFilter); GX_BIND_ARRAY(txtGLSL); GX_BIND(cboSound); GX_BIND(cboAudioLat);
    GX_BIND_ARRAY(txtBGFX); GX_BIND_ARRAY(cboBGFX); GX_BIND(chkHLSL); GX_BIND(chkHLSLOversampling);
    GX_BIND_ARRAY(txtHLSL); GX_BIND(chkYIQ); GX_BIND_ARRAY(txtYIQ); GX_BIND_ARRAY(txtVectorPost);
    GX_BIND_ARRAY(txtBloomPost); GX_BIND(chkBloomLUT); GX_BIND(chkBloomUILUT); GX_BIND(chkTripleBuffer);
    GX_BIND(cboFullScreenBrightness); GX_BIND(cboFullScreenContrast); GX_BIND(cboFullScreenGamma);
    GX_BIND(chkDualLightgun);
    GX_BIND_ARRAY(lblHLSL); GX_BIND_ARRAY(lblYIQ); GX_BIND_ARRAY(lblVectorPost); GX_BIND_ARRAY(lblBloomPost);
    GX_BIND_ARRAY(lblBGFX); GX_BIND_ARRAY(lblGLSL);
#undef GX_BIND
#undef GX_BIND_ARRAY
    // Single-setting captions have gaps in their numbers, so they go into a map keyed by the
    // number in the name rather than into an array.
    static const QRegularExpression settingLabel(QStringLiteral("^lblSetting\\((\\d+)\\)$"));
    for (auto it = byName_.cbegin(); it != byName_.cend(); ++it) {
        const QRegularExpressionMatch m = settingLabel.match(it.key());
        if (m.hasMatch()) lblSetting[m.captured(1).toInt()] = qobject_cast<QLabel*>(it.value());
    }
}

SettingControl& PageControls::control(const settings::Setting& s) const
{
    // A setting whose control name is not recorded throws instead of yielding a null reference.
    SettingControl* c = bySetting_.value(QString::fromLatin1(s.Control));
    if (!c) throw std::logic_error(std::string("settings page: no control for ") + s.Key);
    return *c;
}

QWidget* PageControls::find(const QString& name) const
{
    // byName_ holds every placed control and caption; txtOtherCommands is the one extra name.
    if (QWidget* w = byName_.value(name)) return w;
    return name == QLatin1String("txtOtherCommands") ? form.txtOtherCommands : nullptr;
}

}  // namespace settings_page
