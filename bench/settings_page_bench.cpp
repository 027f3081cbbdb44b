// What the settings page costs: building its controls and filling its value
// lists at its first opening (DefineCombos), and opening it: loading every setting of a settings file into
// its control and applying every dependent-control rule; and what OK costs
// (CheckDefaults, SaveControls). Prints min / median /
// max in milliseconds.
//
//   settings_page_bench
#include "core/program.h"
#include "platform/qt_services.h"
#include "settings/settings_model.h"
#include "settings/settings_table.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using core::Folder;
using core::Globals;
using core::Program;

namespace {

void report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s min %7.2f ms  median %7.2f ms  max %7.2f ms  (%zu runs)\n", what, ms.front(),
                ms[ms.size() / 2], ms.back(), ms.size());
}

std::vector<double> time(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::QtServices qt;
    Program prog(qt.services());
    QTemporaryDir dir;
    Globals& g = prog.g;
    g.strDataPath = dir.path();
    QDir(dir.path()).mkpath(QStringLiteral("settings"));
    g.strOptionsIni = dir.path() + QStringLiteral("/settings/options.ini");
    g.strOS = QStringLiteral("Windows_NT");
    g.strPath[Folder::Language] = QStringLiteral("/usr/share/games/mame/language");
    QElapsedTimer built;
    built.start();
    auto* form = new frmMain(prog);
    std::printf("%-58s %7.2f ms\n", "Main window (the page's controls not built yet)", built.nsecsElapsed() / 1e6);
    prog.mainWindow = form;
    settings_page::SettingsPage& page = prog.settingsPage();
    report("The page's controls, built at their first need", time(1, [&] { page.controls(); }));

    // The first call is the one the page's first opening pays (it also meets the font list first).
    report("DefineCombos at the first opening (first call)", time(1, [&] { page.DefineCombos(); }));
    report("DefineCombos (every value list), again", time(20, [&] { page.DefineCombos(); }));

    // A vector class file that differs from the defaults where the rules look.
    const QString file = dir.path() + QStringLiteral("/settings/vector.cfg");
    for (const settings::Setting& s : settings::SettingsFileOrder())
        prog.ini.WriteIni(file, s.section(), s.key(), s.defaultText());
    const std::pair<const char*, const char*> changed[] = {
        {"Video", "D3D"}, {"HLSL", "1"}, {"YIQ", "1"}, {"LUT", "1"}, {"Number Of Screens", "1"},
        {"Sound", "SDL"}, {"Lightgun", "1"}, {"Beam Max", "2.50"}, {"Joystick Provider", "SDLGame"}};
    for (const auto& [key, value] : changed)
        for (const settings::Setting& s : settings::SettingsFileOrder())
            if (s.key() == QLatin1String(key)) prog.ini.WriteIni(file, s.section(), s.key(), value);
    prog.ini.Flush(file);
    g.strSettingsFile = file;

    form->fraDefaults->setEnabled(true);
    form->fraDefaults->setTitle(QStringLiteral("Vector Settings"));
    page.LoadcboBIOS();
    report("Opening the page: 210 settings read from the file and loaded", time(50, [&] {
        prog.ini.Forget(file);  // read from disk as a new opening does
        g.blnLoadingSettings = true;
        for (const settings::Setting* s : settings::SettingsLoadOrder()) page.LoadSetting(*s, QString());
        page.ControlStateAll();
    }));
    std::printf("after loading: video %s, HLSL box %s, HLSL values %s\n",
                qPrintable(page.controls()->cboVideo->text()),
                page.controls()->chkHLSL->value() == 1 ? "ticked" : "unticked",
                page.controls()->txtHLSL[5]->isEnabled() ? "enabled" : "disabled");
    // The rules with states to change: the video mode swaps between two families.
    int run = 0;
    report("Every dependent rule (ControlStateAll), states changing", time(50, [&] {
        g.blnLoadingSettings = true;
        page.controls()->cboVideo->setText(QLatin1String(++run % 2 ? "OpenGL" : "D3D"));
        page.ControlStateAll();
    }));
    // What OK costs: the check against the defaults and the whole file written
    // through the atomic writer (temporary file, sync, rename).
    report("CheckDefaults (first difference at Video)",
           time(50, [&] { prog.settingsPage().CheckDefaults(); }));
    g.strSettingsFile = dir.path() + QStringLiteral("/settings/pong.cfg");
    report("SaveControls: 210 settings written whole, renamed in place",
           time(50, [&] { prog.settingsPage().SaveControls(); }));
    g.blnLoadingSettings = true;
    prog.settingsPage().SetDefaults();
    page.ControlStateAll();
    report("CheckDefaults on an all-defaults page (all 210 read)",
           time(50, [&] { prog.settingsPage().CheckDefaults(); }));

    // The page's own controls alone (a second set, into the same frames).
    report("Building the page's controls (PageControls)",
           time(5, [&] { new settings_page::PageControls(*form); }));
    prog.mainWindow = nullptr;
    delete form;
    return 0;
}
