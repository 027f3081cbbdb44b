/*
 * Handles the files around a MAME run: names the results, error and last-run files under the data
 * folder, records the command line, and shows captured standard output in the scrolling label or
 * error output in the verify frame, deleting each file once read.
 */
#include "launch/launcher.h"

#include "core/atomic_file.h"
#include "core/program.h"
#include "core/whole_file.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <stdexcept>

using core::WriteFileAtomically;

namespace launch {

namespace {

// Reads a file whole as UTF-8; failure throws with the path and reason.
QString readWhole(const QString& path)
{
    QString why;
    const std::optional<QByteArray> bytes = core::ReadWholeFile(path, &why);
    if (!bytes) throw std::runtime_error(QStringLiteral("cannot read %1 (%2)").arg(path, why).toStdString());
    return QString::fromUtf8(*bytes);
}

}  // namespace

QString Launcher::resultsFile() const { return prog_.g.strDataPath + QStringLiteral("/temp/results.txt"); }
QString Launcher::errorFile() const { return prog_.g.strDataPath + QStringLiteral("/temp/error.txt"); }
QString Launcher::lastRunFile() const { return prog_.g.strDataPath + QStringLiteral("/output/lastrun.txt"); }

void Launcher::WriteLastRun()
{
    // The command line is stored as UTF-8 ending in CR LF; a failed write only shows a message.
    const QByteArray bytes = (prog_.g.strCommandLine + QStringLiteral("\r\n")).toUtf8();
    if (!WriteFileAtomically(lastRunFile(), bytes)) {
        prog_.MsgBox(QStringLiteral("Problem creating lastrun.txt."), platform::Icon::Information,
                     platform::Buttons::Ok, 1, QStringLiteral("Start"));
    }
}

void Launcher::ShowStandardOutput()
{
    frmMain& f = prog_.form();
    const QString text = readWhole(resultsFile());
    // The output is shown upper-cased; the file is removed only after readWhole has returned.
    f.lblScroll->setText(text.toUpper());
    QFile::remove(resultsFile());
    f.lblScroll->adjustSize();
    // The inner box takes the label's new width and the label goes back to the left edge before
    // the scroll is refreshed.
    f.picScrollInsert->resize(f.lblScroll->width(), f.picScrollInsert->height());
    f.lblScroll->move(0, f.lblScroll->y());
    f.fraScroll->setToolTip(QStringLiteral("MAME Standard Output"));
    prog_.shell().RefreshScroll();
}

void Launcher::ShowErrorOutput()
{
    frmMain& f = prog_.form();
    platform::WaitCursor wait;
    // Controls are disabled while the error text loads under a wait cursor, then enabled again.
    f.fraList->setEnabled(false);
    f.fraVerify->setEnabled(true);
    f.cmdGameList->setEnabled(false);
    f.lblBLinks[11]->setEnabled(false);
    f.cmdExit->setEnabled(false);
    f.lblBLinks[3]->setEnabled(false);
    prog_.g.intPageShown = 1;
    f.fraVerify->raise();
    f.fraVerify->setTitle(QStringLiteral("MAME Error Output"));
    f.fraVerify->repaint();
    prog_.shell().DisableFormButtons();

    f.rtfVerify->setPlainText(readWhole(errorFile()));
    QFile::remove(errorFile());

    f.cmdGameList->setEnabled(true);
    f.lblBLinks[11]->setEnabled(true);
    f.cmdExit->setEnabled(true);
    f.lblBLinks[3]->setEnabled(true);
    // Focus goes to the game-list button only when blnUseLinks is off.
    if (!prog_.g.blnUseLinks) f.cmdGameList->setFocus();
}

}  // namespace launch
