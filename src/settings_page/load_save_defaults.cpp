// Loading a settings file into the settings page, checking the page against
// MAME's defaults, saving the page, and setting the defaults. The page's
// controls are the settings being edited: each procedure walks the settings
// table and reaches every setting's control through it.
#include "core/atomic_file.h"
#include "core/error_message.h"
#include "core/program.h"
#include "settings/settings_file.h"
#include "settings/settings_table.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"

#include <array>
#include <stdexcept>

using core::Globals;
using core::WriteFileAtomically;

namespace settings_page {

using namespace settings;

namespace {

// The page's controls with their value lists filled; null when there are none.
PageControls* pageControls(SettingsPage& page)
{
    return page.controls() && page.ValueListsNeeded() ? page.controls() : nullptr;
}

// The four groups a Defaults button resets, each a stretch of the page order.
struct DefaultsGroup {
    bool Globals::*flag;
    const char* first;  // control of the group's first and last setting
    const char* last;
};

const std::array<DefaultsGroup, 4> kGroups = {{
    {&Globals::blnHLSLDefaults, "chkHLSL", "txtHLSL(46)"},
    {&Globals::blnYIQDefaults, "chkYIQ", "txtYIQ(11)"},
    {&Globals::blnVectorPostDefaults, "txtVectorPost(0)", "txtVectorPost(2)"},
    {&Globals::blnBloomPostDefaults, "txtBloomPost(0)", "txtBloomPost(13)"},
}};

// The place (1..210) of a control's setting in the page order.
int placeOf(const char* control)
{
    const auto& order = SettingsLoadOrder();
    for (int k = 1; k <= int(order.size()); ++k)
        if (qstrcmp(order[k - 1]->Control, control) == 0) return k;
    throw std::logic_error(std::string("no setting for ") + control);
}

}  // namespace

void SettingsPage::LoadControls(const QString& fileLabel)
{
    if (!pageControls(*this)) return;
    SettingsPage& page = *this;
    // A file that is no settings file would load as all defaults, and a save
    // would then replace it: it is set aside and the page told instead.
    if (const QString problem = SettingsFileProblem(prog_.g.strSettingsFile); !problem.isEmpty()) {
        page.UnreadableSettingsFile(fileLabel, problem);
        return;
    }
    const auto& order = SettingsLoadOrder();
    int line = 0;
    try {
        for (int k = 1; k <= int(order.size()); ++k) {
            line = 10 + 10 * k;
            page.LoadSetting(*order[k - 1], fileLabel);
        }
    } catch (...) {
        prog_.MsgBox(core::ErrorMessage(u"LoadControls", core::ErrorDescription(std::current_exception()), line),
                     platform::Icon::Critical);
    }
}

void SettingsPage::CheckDefaults()
{
    Globals& g = prog_.g;
    g.blnAllDefaults = false;
    PageControls* c = pageControls(*this);
    if (!c) return;
    for (const Setting* s : SettingsLoadOrder())
        if (!IsDefaultValue(*s, c->control(*s).text())) return;
    g.blnAllDefaults = true;
}

void SettingsPage::SaveControls()
{
    PageControls* c = pageControls(*this);
    if (!c) throw std::runtime_error("the settings page is not there");
    const QString file = prog_.g.strSettingsFile;
    if (file.isEmpty()) throw std::runtime_error("no settings file is named");

    // An empty control with a fill-in takes it, and the page shows it too.
    for (const Setting& s : SettingsFileOrder()) {
        if (s.Save != SaveRule::EmptyBecomes) continue;
        SettingControl& control = c->control(s);
        const QString fill = QString::fromLatin1(s.SaveReplacement);
        if (control.text().isEmpty() && !control.setText(fill))
            throw std::runtime_error(
                QStringLiteral("the list %1 has no entry \"%2\"").arg(control.name(), fill).toStdString());
    }
    const QByteArray text = SettingsFileText([c](const Setting& s) { return SavedValue(s, c->control(s).text()); });
    QString error;
    if (!WriteFileAtomically(file, text, &error))
        throw std::runtime_error(QStringLiteral("cannot write %1 (%2)").arg(file, error).toStdString());
    // What the INI cache still holds of the old file is gone with it.
    prog_.ini.Forget(file);
}

void SettingsPage::SetDefaults()
{
    PageControls* c = pageControls(*this);
    if (!c) return;
    const Globals& g = prog_.g;
    const auto& order = SettingsLoadOrder();

    // Statement numbers: each setting takes two (its name, then its value) and
    // each group's closing test one more after the group.
    std::array<int, 4> lastOf{};
    for (size_t i = 0; i < kGroups.size(); ++i) lastOf[i] = placeOf(kGroups[i].last);
    auto closingsBefore = [&](int k) {
        int n = 0;
        for (int last : lastOf) n += last < k ? 1 : 0;
        return n;
    };
    auto nameLine = [&](int k) { return 40 + 20 * k + 10 * closingsBefore(k); };

    int line = 10;
    QString name;
    try {
        int start = 1;
        const DefaultsGroup* only = nullptr;
        for (const DefaultsGroup& group : kGroups) {
            line += 10;
            if (g.*group.flag) {
                only = &group;
                start = placeOf(group.first);
                break;
            }
        }
        for (int k = start; k <= int(order.size()); ++k) {
            const Setting& s = *order[k - 1];
            line = nameLine(k);
            name = QString::fromLatin1(s.Control);
            line += 10;
            SettingControl& control = c->control(s);
            if (!control.setText(s.defaultText()))
                throw std::runtime_error(
                    QStringLiteral("\"%1\" is not one of the list's entries").arg(s.defaultText()).toStdString());
            if (only && qstrcmp(s.Control, only->last) == 0) return;
        }
        line = 4300;
        name.clear();
    } catch (...) {
        prog_.MsgBox(core::ErrorMessage(u"SetDefaults", core::ErrorDescription(std::current_exception()), line,
                                        u"\r\r") +
                         QStringLiteral("\rControl: ") + name,
                     platform::Icon::Critical);
    }
}

}  // namespace settings_page
