/*
 * Connects the main window's Start button and launch check boxes to the Launcher and handles their
 * clicks. Attach sets the tooltips and wraps each handler in core::Handler under its name. Start
 * hands the run to the shell, and blnMESSView chooses between the other-machines start and the
 * arcade start. Auto Save, Record and Playback rewrite mame.ini through the settings model, then
 * give focus back to the list unless blnFatalError was set. Record and Playback untick each other.
 */
#include "launch/launcher.h"

#include "core/error_message.h"
#include "core/program.h"
#include "machines/machine_lists.h"
#include "settings/settings_model.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

using core::Folder;
using core::Program;

namespace launch {

Launcher::Launcher(Program& prog) : prog_(prog) {}

// Qt sets WA_ForceDisabled only when setEnabled(false) was called on this widget itself, while
// isEnabled() is also false under a disabled parent. A null widget counts as not enabled.
bool Launcher::OwnEnabled(const QWidget* w) { return w && !w->testAttribute(Qt::WA_ForceDisabled); }

QString Launcher::MameFolder(const QString& folder) const
{
    // An absolute folder is returned as it is. A relative one such as "inp", with a MAME folder of
    // /opt/mame, gives /opt/mame/inp.
    if (QDir::isAbsolutePath(folder)) return folder;
    return QDir(prog_.g.strPath[Folder::MAME]).filePath(folder);
}

void Launcher::FocusList() { prog_.lists().FocusList(); }

void Launcher::Attach(frmMain& f)
{
    f.cmdStart->setToolTip(QStringLiteral("Starts The Selected Game"));
    f.chkAutoRun->setToolTip(
        QStringLiteral("Check This Before Exiting To Run The Selected Game Automatically At Start Up"));
    f.chkAutoSave->setToolTip(QStringLiteral("Check This To Create A Save State File When Exiting A Game And "
                                             "Automatically Attempt To Reload It When Later Starting The Same Game"));
    f.chkRecord->setToolTip(QStringLiteral("Check This To Record The Selected Game"));
    f.chkPlayback->setToolTip(QStringLiteral("Check This To Playback The Selected Game If It Has An .Inp File"));
    f.chkMESSStringEdit->setToolTip(QStringLiteral(
        "This Will AllowYou To Edit The String Passed To The Command-Line When Starting A MESS Machine"));

    Program& p = prog_;
    QObject::connect(f.cmdStart, &QPushButton::clicked, &f,
                     core::Handler(p, "cmdStart_Click", [this] { cmdStart_Click(); }));
    // A change the program makes runs the same handling as the user's click.
    QObject::connect(f.chkAutoRun, &QCheckBox::toggled, &f,
                     core::Handler(p, "chkAutoRun_Click", [this] { chkAutoRun_Click(); }));
    QObject::connect(f.chkAutoSave, &QCheckBox::toggled, &f,
                     core::Handler(p, "chkAutoSave_Click", [this] { chkAutoSave_Click(); }));
    QObject::connect(f.chkPlayback, &QCheckBox::toggled, &f,
                     core::Handler(p, "chkPlayback_Click", [this] { chkPlayback_Click(); }));
    QObject::connect(f.chkRecord, &QCheckBox::toggled, &f,
                     core::Handler(p, "chkRecord_Click", [this] { chkRecord_Click(); }));
    QObject::connect(f.chkMESSRunNoSoftware, &QCheckBox::toggled, &f,
                     core::Handler(p, "chkMESSRunNoSoftware_Click", [this] { chkMESSRunNoSoftware_Click(); }));
}

void Launcher::cmdStart_Click()
{
    // The empty text and -1 fill the request's other fields. Run does the start, so any start runs
    // through the shell's handling.
    prog_.shell().Run({prog_.g.blnMESSView ? core::Op::PlayOther : core::Op::PlayArcade, QString(), -1});
}

void Launcher::chkAutoRun_Click()
{
    // The flag always follows the box. During start-up the focus is left where it is.
    prog_.g.blnAutoRun = prog_.form().chkAutoRun->isChecked();
    if (!prog_.g.blnStartUp) FocusList();
}

void Launcher::chkAutoSave_Click()
{
    prog_.settings().CreateMAMEIni();
    if (!prog_.g.blnFatalError) FocusList();
}

void Launcher::chkPlayback_Click()
{
    frmMain& f = prog_.form();
    // Ticking Playback unticks Record. Record's toggled handler then runs too, so mame.ini is
    // written twice in that case.
    if (f.chkPlayback->isChecked()) f.chkRecord->setChecked(false);
    prog_.settings().CreateMAMEIni();
    if (!prog_.g.blnFatalError) FocusList();
}

void Launcher::chkRecord_Click()
{
    frmMain& f = prog_.form();
    // This mirrors Playback: ticking Record unticks Playback, and Playback's handler runs and
    // writes mame.ini as well.
    if (f.chkRecord->isChecked()) f.chkPlayback->setChecked(false);
    prog_.settings().CreateMAMEIni();
    if (!prog_.g.blnFatalError) FocusList();
}

void Launcher::chkMESSRunNoSoftware_Click()
{
    prog_.lists().SetStartControlsOther();
}

}  // namespace launch
