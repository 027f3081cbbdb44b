// Rebuild Settings: every settings file is loaded into the (closed) settings
// page, which puts MAME's default in place of each value a control refuses and
// writes it back into the file; the repairs are listed on the report page and
// saved as output/rebuilt.txt. Rebuild Settings Report shows that file again.
#include "core/atomic_file.h"
#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "settings/settings_class.h"
#include "settings/settings_model.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "shell/uc_menu.h"
#include "tools/tools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextEdit>

#include <cmath>

using core::FileExists;
using core::Globals;
using core::Program;
using core::WriteFileAtomically;

namespace settings_page {

namespace {

// The report's first line; boldHeader counts on this spelling: "Filename" is 8 characters at
// offset 0, the tab is at 8, and "Setting" is 7 characters at 9.
const QString kHeader = QStringLiteral("Filename\tSetting");

// "Filename" and "Setting" of the report's first line in bold; the cursor back
// at the start, nothing selected, the typing format plain.
void boldHeader(QTextEdit* box)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCursor c(box->document());
    // Text that does not begin with the header, such as the "No invalid values" line or a report
    // file without it, is left unformatted.
    if (!box->toPlainText().startsWith(kHeader)) return;
    for (auto [from, length] : {std::pair{0, 8}, std::pair{9, 7}}) {
        c.setPosition(from);
        c.setPosition(from + length, QTextCursor::KeepAnchor);
        c.mergeCharFormat(bold);
    }
    // After the two runs are bolded, the cursor collapses to the start and its typing format is
    // set to normal weight before it becomes the editor's cursor.
    c.setPosition(0);
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    c.setCharFormat(plain);
    box->setTextCursor(c);
}

// A separate cursor moved to the end, so text always lands after everything already there, and the
// editor's own cursor and selection stay where they were.
void append(QTextEdit* box, const QString& text)
{
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

}  // namespace

// Loads every *.cfg in the settings folder, in name order, through LoadControls while the report
// page shows a progress bar. It then writes or removes output/rebuilt.txt and lists any values or
// files that could not be handled. Nothing starts unless at least one file exists, the user
// answers Yes, and ValueListsNeeded succeeds.
void SettingsPage::RebuildSettings()
{
    if (!controls()) return;
    Program& prog = prog_;
    frmMain& f = prog.form();
    Globals& g = prog.g;
    const QString title = QStringLiteral("Rebuild Settings");

    const QDir folder(g.strDataPath + QStringLiteral("/settings"));
    const QStringList files = folder.entryList({QStringLiteral("*.cfg")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        prog.MsgBox(QStringLiteral("There are no setting files."), platform::Icon::Information, platform::Buttons::Ok,
                    1, title);
        return;
    }
    if (prog.MsgBox(QStringLiteral("This will check the values in all your setting files to see if they are "
                                   "compatible with this version of Gallivex.  If any incompatible values are found, "
                                   "they will be set to MAME defaults.  This will not check the value names so you "
                                   "will have to open each one of the settings in Gallivex and re-save them to "
                                   "correct the name changes.  Do you want to continue?"),
                    platform::Icon::Question, platform::Buttons::YesNo, 1, QStringLiteral("Confirm Rebuild"))
        != platform::Answer::Yes)
        return;
    // A false answer ends the run before the window is changed; the guard below is not yet in
    // place.
    if (!ValueListsNeeded()) return;

    // However the run ends, the report page can be left again.
    shell::MenuItem* exitItem = f.UCMenu1 ? f.UCMenu1->MMainExit() : nullptr;
    // Runs on every way out after this point, including the error path: it runs when the function
    // ends, after the catch block's message box closes.
    auto release = qScopeGuard([&] {
        f.cmdGameList->setEnabled(true);
        f.lblBLinks[11]->setEnabled(true);
        if (exitItem) exitItem->setEnabled(true);
        g.blnLoadingSettings = false;
    });

    // The stage reached, passed to the error message so a failure says where it happened: 40 while
    // the page is set up, 50 for the progress bar, 70 for the loads, 90 when no repairs were made.
    int line = 40;
    try {
        g.blnLoadingSettings = true;
        prog.tools().HidePanelForReport();
        f.fraList->setEnabled(false);
        f.fraVerify->setEnabled(true);
        f.cmdGameList->setEnabled(false);
        f.lblBLinks[11]->setEnabled(false);
        if (exitItem) exitItem->setEnabled(false);
        g.intPageShown = 1;
        f.fraVerify->raise();
        f.fraVerify->setTitle(title);
        f.rtfVerify->clear();
        f.fraVerify->repaint();
        prog.shell().DisableFormButtons();

        line = 50;
        QProgressBar* bar = f.ProgressBar.at(1);
        bar->show();
        // One step per file, so the bar is full when the last file is loaded.
        bar->setRange(0, int(files.size()));
        bar->setValue(0);
        // Lets the cleared page and the bar paint before the long loop starts.
        QCoreApplication::processEvents();

        line = 60;
        // The progress label takes the text colour of lblToggle.
        QPalette p = f.lblPanel[1]->palette();
        p.setColor(QPalette::WindowText, f.lblToggle->palette().color(QPalette::WindowText));
        f.lblPanel[1]->setPalette(p);

        line = 70;
        // Cleared so that the lists read after the loop hold only this run's entries;
        // blnSettingFixed is cleared for the same reason.
        unrepaired_.clear();
        setAside_.clear();
        g.blnSettingFixed = false;
        bool replaced = false;
        for (const QString& name : files) {
            const QString stem = QFileInfo(name).completeBaseName();
            // A class file offers only MAME's BIOS; a machine's file its own sets.
            fillBiosList(settings::IsClassStem(stem) ? QString() : stem);
            g.strSettingsFile = folder.filePath(name);
            // The load receives the bare file name; strSettingsFile, set just before, holds its
            // full path.
            prog.settingsPage().LoadControls(name);
            // A true flag after the load means this file had a repair; a blank line closes its
            // entries, and the flag is cleared for the next file.
            if (g.blnSettingFixed) {
                append(f.rtfVerify, QStringLiteral("\n"));
                g.blnSettingFixed = false;
                replaced = true;
            }
            bar->setValue(bar->value() + 1);
            // The percentage is rounded to the nearest whole number: after 2 of 3 files, 100 × 2 /
            // 3 = 66.67, shown as " Progress: 67%".
            f.lblPanel[1]->setText(QStringLiteral(" Progress: %1%")
                                       .arg(std::lround(100.0 * bar->value() / double(files.size()))));
        }

        line = 80;
        const QString report = g.strDataPath + QStringLiteral("/output/rebuilt.txt");
        // The header and two blank lines go in front of the listed repairs. The whole text is then
        // saved with CR LF line ends. A failed write only adds a message, since the files are
        // already repaired.
        if (replaced) {
            QTextCursor start(f.rtfVerify->document());
            start.insertText(kHeader + QStringLiteral("\n\n\n"));
            QString text = f.rtfVerify->toPlainText();
            text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            QString error;
            if (!WriteFileAtomically(report, text.toUtf8(), &error))
                prog.MsgBox(core::ErrorMessage(u"RebuildSettings",
                                               QStringLiteral("cannot write %1 (%2)").arg(report, error)) +
                                QStringLiteral("\r\rThe repairs are made; only the report file is missing."),
                            platform::Icon::Information, platform::Buttons::Ok, 1, title);
            // Bolding must come after the header has been inserted, because boldHeader acts only
            // when the text begins with it.
            boldHeader(f.rtfVerify);
        } else {
            line = 90;
            // The all-clear line is shown only when no file was left unrepaired or set aside
            // either.
            if (unrepaired_.isEmpty() && setAside_.isEmpty())
                append(f.rtfVerify, QStringLiteral("No invalid values were detected in your setting files."));
            // A report from an earlier run is removed so Rebuild Settings Report cannot show
            // repairs that are no longer current. A failed removal throws to the catch below, at
            // stage 90.
            if (QFile::exists(report) && !QFile::remove(report))
                throw std::runtime_error(QStringLiteral("cannot delete %1").arg(report).toStdString());
        }
        // A value whose file could not be written is no repair: the page says so.
        if (!unrepaired_.isEmpty())
            append(f.rtfVerify, (replaced ? QStringLiteral("\n") : QString()) +
                                    QStringLiteral("These values could not be repaired because their setting files "
                                                   "could not be written:\n") +
                                    unrepaired_.join(u'\n') + u'\n');
        // A file that is no settings file is set aside, never repaired into one.
        if (!setAside_.isEmpty())
            append(f.rtfVerify, (replaced || !unrepaired_.isEmpty() ? QStringLiteral("\n") : QString()) +
                                    QStringLiteral("These setting files could not be read and were left out:\n") +
                                    setAside_.join(u'\n') + u'\n');

        line = 100;
        // The ending below repeats the guard's steps itself, with the window shown and raised in
        // between, so the guard is dismissed and does not run them again.
        release.dismiss();
        f.cmdGameList->setEnabled(true);
        f.lblBLinks[11]->setEnabled(true);
        if (exitItem) exitItem->setEnabled(true);
        f.show();
        f.raise();
        g.blnLoadingSettings = false;
        // The game list button takes the focus only when blnUseLinks is false.
        if (!g.blnUseLinks) f.cmdGameList->setFocus();
    } catch (...) {
        // After this box closes, the guard re-enables the buttons and the exit item and clears
        // blnLoadingSettings.
        prog.MsgBox(core::ErrorMessage(u"RebuildSettings", core::ErrorDescription(std::current_exception()), line),
                    platform::Icon::Information, platform::Buttons::Ok, 1, title);
    }
}

// The saved report is plain text, so its header is bolded again once shown. A missing file gets
// the explanation even without a main window; with no main window nothing else happens.
void SettingsPage::RebuildReport()
{
    Program& prog = prog_;
    const QString report = prog.g.strDataPath + QStringLiteral("/output/rebuilt.txt");
    if (!FileExists(report)) {
        prog.MsgBox(QStringLiteral("Cannot find Rebuild Settings report.  You can run Rebuild Settings from the "
                                   "Tools pull-down menu above and if errors are found it will create one for you."),
                    platform::Icon::Information, platform::Buttons::Ok, 1,
                    QStringLiteral("Rebuild Settings Report"));
        return;
    }
    if (!prog.mainWindow) return;
    frmMain& f = prog.form();
    prog.tools().HidePanelForReport();
    tools::Tools& tools = prog.tools();
    tools.ShowReportPage(QStringLiteral("Rebuilt Settings Report"), tools.ReadReportText(report));
    boldHeader(f.rtfVerify);
}

}  // namespace settings_page
