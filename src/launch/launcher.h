// Starting machines: the arcade start with its run and after-run steps, the
// shared run-output operations, and the Start button with the launch boxes of
// the list page.
#pragma once

#include <QString>
#include <functional>

namespace core { class Program; }
class frmMain;
class QWidget;

namespace launch {

class Launcher {
public:
    explicit Launcher(core::Program& prog);

    // Connects the Start button and the launch boxes. Once, when the main
    // window has its controls.
    void Attach(frmMain& f);

    // --- Starting an arcade machine ---
    void PlayArcade();
    // Starting an other machine with the software title selected in the
    // software list, as the media of the device it goes into.
    void PlayOther();
    // Writes strCommandLine to output/lastrun.txt.
    void WriteLastRun();
    // Moves temp/results.txt into the ticker.
    void ShowStandardOutput();
    // Moves temp/error.txt onto the report page.
    void ShowErrorOutput();

    // --- Start button and launch boxes ---
    void cmdStart_Click();
    void chkAutoRun_Click();
    void chkAutoSave_Click();
    void chkPlayback_Click();
    void chkRecord_Click();
    void chkMESSRunNoSoftware_Click();

    // MAME's input and cfg folders as MAME sees them: a relative folder is
    // taken from the MAME folder, where MAME runs.
    QString MameFolder(const QString& folder) const;

    // Files of a run.
    QString resultsFile() const;
    QString errorFile() const;
    QString lastRunFile() const;

    // A control's own enabled state (a disabled page around it does not count).
    static bool OwnEnabled(const QWidget* w);

private:
    void FocusList();
    // Writes the core part of mame.ini; with `settingsChosen` the option blocks
    // of strSettingsFile follow it again. False when the run must stop.
    bool RewriteMameIni(bool settingsChosen);
    // The multiple-ini warning before a run.
    void WarnMultipleInis();
    // Runs MAME with `arguments` while the main window is hidden, then writes
    // lastrun.txt and shows the window again; `line` follows the steps for the
    // caller's error message. False when the program ended during the run.
    bool RunMachine(const QStringList& arguments, int& line);
    // What follows a run: the snapshot, the core of mame.ini, Delete CFG for
    // `machine`, the run's output; an arcade run also unticks Record and Playback.
    void AfterRun(const QString& machine, bool untickRecordAndPlayback);

    core::Program& prog_;
};

}  // namespace launch
