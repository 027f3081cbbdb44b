// A real main window whose settings page is filled and open, as an entry point
// leaves it: the value lists filled, captioned, enabled and in front, every
// control holding MAME's default (or a value a test sets), the rules applied.
#pragma once

#include "main_window_env.h"

#include "settings/settings_table.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"

#include <QGroupBox>

namespace testenv {

// Opens the page captioned `caption` over the lists; `vector` enables the
// vector-only sections as the vector class page does.
inline void OpenSettingsPage(core::Program& prog, const QString& caption, bool vector = false)
{
    frmMain& f = prog.form();
    settings_page::SettingsPage& page = prog.settingsPage();
    prog.g.blnLoadingSettings = true;
    page.ResetScroll(0);
    f.fraList->setEnabled(false);
    f.fraDefaults->setEnabled(true);
    f.fraDefaults->setTitle(caption);
    prog.g.intPageShown = 1;
    page.LoadcboBIOS();
    for (const settings::Setting* s : settings::SettingsLoadOrder())
        page.controls()->control(*s).setText(s->defaultText());
    f.Frame.at(6)->setEnabled(vector);
    f.Frame.at(26)->setEnabled(vector);
    f.fraDefaults->raise();
    page.ControlStateAll();
}

}  // namespace testenv

// A main window with the page's value lists filled (start-up done).
struct SettingsPageEnv : MainWindowEnv {
    SettingsPageEnv()
    {
        prog.g.strOS = QStringLiteral("Windows_NT");
        prog.settingsPage().DefineCombos();
    }
    settings_page::SettingsPage& page() { return prog.settingsPage(); }
    settings_page::PageControls& c() { return *prog.settingsPage().controls(); }
};
