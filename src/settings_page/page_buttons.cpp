// The settings page's buttons: OK stores what the page shows (or removes a file
// that would only repeat MAME's defaults or the class file) and returns to the
// lists, Cancel returns without storing, Restore puts back what the machine
// would get without the edits; and the connections of the page's push buttons
// and of the class list, which run the same operations as their links.
#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/machine_lists.h"
#include "settings/compare_settings.h"
#include "settings/settings_class.h"
#include "settings/settings_file.h"
#include "settings/settings_model.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "core/operations.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

using core::FileExists;
using core::Globals;
using core::IsPathLikeName;
using core::Program;

namespace settings_page {

namespace {

const QString kCustom = QStringLiteral("Custom Settings");

// Removes a settings file; false (and the user told) when it stays.
bool removeSettingsFile(Program& prog, const QString& path)
{
    QFile file(path);
    if (!file.exists()) return true;
    if (!file.remove()) {
        prog.MsgBox(core::ErrorMessage(u"OK", QStringLiteral("cannot delete %1 (%2)").arg(path, file.errorString())) +
                        QStringLiteral("\r\rThe file was left as it was."),
                    platform::Icon::Critical);
        return false;
    }
    prog.ini.Forget(path);
    return true;
}

// A settings file that cannot be read is still on disk only when it could not
// be set aside: it is the user's one copy, so OK neither replaces nor removes
// it. True (and the user told) when it is such a file.
bool keptUnreadable(Program& prog, const QString& path)
{
    const QString problem = settings::SettingsFileProblem(path);
    if (problem.isEmpty()) return false;
    prog.MsgBox(core::ErrorMessage(u"OK", QStringLiteral("%1 cannot be read (%2) and could not be set aside").arg(path, problem)) +
                    QStringLiteral("\r\rThe file was left as it was; your settings were not saved."),
                platform::Icon::Critical);
    return true;
}

}  // namespace

void SettingsPage::connectButtons()
{
    frmMain& f = *form_;
    auto run = [this](core::Op op, int number = -1) {
        return [this, op, number] { prog_.shell().Run({op, QString(), number}); };
    };
    auto click = [&f](QPushButton* b, auto slot) { QObject::connect(b, &QPushButton::clicked, &f, slot); };
    click(f.cmdMAMESettings, run(core::Op::SettingsArcade));
    click(f.cmdMESSSettings, run(core::Op::SettingsOther));
    // Hidden like its link; when shown it does what its link does.
    click(f.cmdLCD, run(core::Op::LCDSettings));
    click(f.cmdOK, run(core::Op::OK));
    click(f.cmdRestore, run(core::Op::Restore));
    click(f.cmdCancel, run(core::Op::Cancel));
    click(f.cmdHLSLDefaults, run(core::Op::SetDefaultsHLSL));
    click(f.cmdYIQDefaults, run(core::Op::SetDefaultsYIQ));
    click(f.cmdVectorPostDefaults, run(core::Op::SetDefaultsVectorPost));
    click(f.cmdBloomPostDefaults, run(core::Op::SetDefaultsBloomPost));
    click(f.cmdSelectHLSL, run(core::Op::HLSLPath));
    click(f.cmdSelectBGFX, run(core::Op::BGFXPath));
    click(f.cmdSelectControllerMap, run(core::Op::SelectControllerMap));
    for (int i = 0; i < int(f.cmdSelectGLSL.size()); ++i) click(f.cmdSelectGLSL[i], run(core::Op::GLSLShader, i));
    // A choice of the user, also of the entry it shows already; a choice made by
    // code calls the handler itself.
    QObject::connect(f.cboSettings, &QComboBox::activated, &f,
                     core::Handler(prog_, "cboSettings_Click", [this] { cboSettings_Click(); }));
}

void SettingsPage::OK()
{
    if (!controls()) return;
    frmMain& f = prog_.form();
    Globals& g = prog_.g;
    settings::SettingsModel& model = prog_.settings();
    CheckDefaults();
    g.strCommandLine.clear();

    const QString folder = g.strDataPath + QStringLiteral("/settings/");
    auto save = [&](const QString& file) {
        g.strSettingsFile = file;
        try {
            SaveControls();
            return true;
        } catch (const std::exception& e) {
            prog_.MsgBox(core::ErrorMessage(u"SaveControls", QString::fromUtf8(e.what())) +
                             QStringLiteral("\r\rYour settings were not saved; the old file is unchanged."),
                         platform::Icon::Critical);
            return false;
        }
    };

    if (f.fraDefaults->title() != kCustom) {
        const QString stem = f.strSettingsType.toLower();
        if (stem.isEmpty() || IsPathLikeName(stem)) return;
        const QString classFile = folder + stem + QStringLiteral(".cfg");
        // A class without a file runs with MAME's defaults.
        if (keptUnreadable(prog_, classFile)) return;
        if (g.blnAllDefaults ? !removeSettingsFile(prog_, classFile) : !save(classFile)) return;
    } else {
        const QString rom = g.recMachine.ROM;
        if (IsPathLikeName(rom)) return;
        const QString machineFile = folder + rom + QStringLiteral(".cfg");
        if (keptUnreadable(prog_, machineFile) || !save(machineFile)) return;
        f.lblPanel[6]->setText(kCustom);
        g.strMachineSettingsFile = machineFile;
        g.strGroupSettingsFile = folder + f.strSettingsType + QStringLiteral(".cfg");
        // The panel names the class the machine now runs with.
        const QString family = settings::DisplayFamily(g.recMachine.Images);
        if (!IsPathLikeName(f.strSettingsType) && FileExists(g.strGroupSettingsFile) && FileExists(machineFile)) {
            QString status = f.lblPanel[6]->text();
            model.CompareSettings(family, status);
            f.lblPanel[6]->setText(status);
        } else if (g.blnAllDefaults && removeSettingsFile(prog_, machineFile)) {
            if (const auto caption = settings::ClassCaption(family)) f.lblPanel[6]->setText(*caption);
        }
    }
    closePage();
}

void SettingsPage::Cancel()
{
    if (!controls()) return;
    closePage();
}

void SettingsPage::closePage()
{
    frmMain& f = prog_.form();
    Globals& g = prog_.g;
    if (!g.blnNoScroll) f.tmrScroll->start();
    g.intPageShown = 0;
    prog_.shell().UpdateModeButtons();
    f.fraDefaults->setTitle(QString());
    f.fraDefaults->setEnabled(false);
    f.cboSettings->setEnabled(false);
    f.cboSettings->hide();
    f.fraList->setEnabled(true);
    f.fraList->raise();
    machines::MachineLists& lists = prog_.lists();
    lists.FocusList();
    lists.ResetPanelLabels();
    lists.LoadCabinetIcon();
}

void SettingsPage::Restore()
{
    if (!controls()) return;
    frmMain& f = prog_.form();
    Globals& g = prog_.g;
    const bool custom = f.fraDefaults->title() == kCustom;
    g.blnLoadingSettings = true;
    // The class of an other machine's custom page; a class page keeps its own
    // (the machine record may be an earlier machine's).
    if (custom && g.recMachine.Images.toLower() == QLatin1String("other")) f.strSettingsType = QStringLiteral("other");
    const QString folder = g.strDataPath + QStringLiteral("/settings/");
    const QString stem = f.strSettingsType.toLower();
    g.strSettingsFile = folder + stem + QStringLiteral(".cfg");
    if (custom && !IsPathLikeName(g.recMachine.ROM) && FileExists(folder + g.recMachine.ROM + QStringLiteral(".cfg"))
        && !IsPathLikeName(stem) && FileExists(g.strSettingsFile))
        prog_.settingsPage().LoadControls(QString());
    else
        prog_.settingsPage().SetDefaults();
    ControlStateAll();
    if (!g.blnUseLinks) f.cmdOK->setFocus();
}

}  // namespace settings_page
