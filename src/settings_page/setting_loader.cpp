// Loading one setting into its control with recovery: a stored value the
// control refuses never stops the load; the control gets the default and the
// user is told, or, while Rebuild Settings repairs the files (the page is
// closed), the default is written back and the fix is listed in the report.
#include "core/program.h"
#include "core/set_aside.h"
#include "settings/settings_model.h"
#include "settings/settings_table.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QTextCursor>
#include <QTextEdit>

#include <exception>

using core::Globals;
using core::Program;

namespace settings_page {

namespace {

bool isBios(const SettingControl& control) { return control.name() == QLatin1String("BIOS"); }

}  // namespace

void SettingsPage::LoadTextSetting(SettingControl& control, const QString& section, const QString& key,
                                   const QString& def, const QString& fileLabel)
{
    Globals& g = prog_.g;
    try {
        const QString stored = prog_.ini.ReadIni(g.strSettingsFile, section, key, def);
        if (control.setText(stored)) return;
        frmMain& f = prog_.form();
        if (!f.fraDefaults->isEnabled()) {
            // Rebuild Settings: repair the file and list the fix, once it is on disk.
            prog_.ini.WriteIni(g.strSettingsFile, section, key, def);
            const QString item = fileLabel + u'\t' + control.name();
            if (prog_.ini.Flush(g.strSettingsFile)) {
                g.blnSettingFixed = true;
                QTextCursor end(f.rtfVerify->document());
                end.movePosition(QTextCursor::End);
                end.insertText(item + u'\n');
            } else {
                // The file keeps its value: forget the change the cache holds
                // and let Rebuild Settings say what could not be repaired.
                prog_.ini.Forget(g.strSettingsFile);
                unrepaired_ << item;
            }
        } else if (isBios(control)) {
            prog_.MsgBox(QStringLiteral("BIOS options are different with this machine.  If any are available, they "
                                        "will appear in the BIOS drop-down menu.  Otherwise, the MAME default value "
                                        "will be used."),
                         platform::Icon::None, platform::Buttons::Ok, 1, Program::productName());
        } else {
            prog_.MsgBox(QStringLiteral("Error loading ") + control.name() +
                             QStringLiteral(".  The MAME default value \"") + def +
                             QStringLiteral("\" will be used.\r\nYou should run Rebuild Settings from the Tools "
                                            "pull-down menu above to correct this problem."),
                         platform::Icon::Information, platform::Buttons::Ok, 1, f.fraDefaults->title());
        }
        // A default the control refuses too leaves it as it was.
        control.setText(def);
    } catch (const std::exception&) {
        // One bad setting never stops the loading of the others.
    }
}

void SettingsPage::UnreadableSettingsFile(const QString& fileLabel, const QString& why)
{
    const QString file = prog_.g.strSettingsFile;
    prog_.ini.Forget(file);
    const core::SetAsideResult aside = core::SetAside(file);
    frmMain& f = prog_.form();
    if (!f.fraDefaults->isEnabled()) {
        // Rebuild Settings: listed on its report page.
        setAside_ << fileLabel + QStringLiteral(": ") + why +
                         (aside.ok ? QStringLiteral("; set aside as %1").arg(QFileInfo(aside.path).fileName())
                                   : QStringLiteral("; it could not be set aside (%1)").arg(aside.error));
        return;
    }
    prog_.settingsPage().SetDefaults();
    // The page is opening with no focus in the window: when the message closes
    // the window would give it to the last box of the page and scroll there.
    FocusInView(0);
    prog_.MsgBox(QStringLiteral("The settings file %1 cannot be read (%2).\r\r").arg(file, why) +
                     (aside.ok ? QStringLiteral("It has been set aside as %1.  ").arg(aside.path)
                               : QStringLiteral("It could not be set aside (%1) and is left as it is.  ").arg(aside.error)) +
                     QStringLiteral("The page shows MAME's default values."),
                 platform::Icon::Exclamation, platform::Buttons::Ok, 1, f.fraDefaults->title());
}

void SettingsPage::LoadValueSetting(OnOffBox& control, const QString& section, const QString& key, int def,
                                    const QString& fileLabel)
{
    // A check box takes 0, 1 or 2 and refuses any other text, like a list.
    LoadTextSetting(control, section, key, QString::number(def), fileLabel);
}

void SettingsPage::LoadSetting(const settings::Setting& s, const QString& fileLabel)
{
    if (!controls()) return;
    SettingControl& control = controls()->control(s);
    if (s.Kind == settings::SettingKind::OnOff)
        LoadValueSetting(static_cast<OnOffBox&>(control), s.section(), s.key(), s.defaultValue(), fileLabel);
    else
        LoadTextSetting(control, s.section(), s.key(), s.defaultText(), fileLabel);
}

}  // namespace settings_page
