/*
 * Manages the report page, fraVerify and its text box rtfVerify, which covers the lists, and runs
 * MAME for the reports shown on it. ShowReportPage shows finished text. OpenRunPage shows a
 * stand-by message with Return and Exit disabled while a run fills the page, and CloseRunPage
 * enables them again, so the two go in pairs around a run. Helpers turn file bytes into box text,
 * set words or ranges in bold and reset the caret, while BadSetCheck and SetFindMode switch the
 * action button's mode. RunMame builds MAME's command line from the global paths and adds a
 * captured error output to the end of the output file.
 */
#include "tools/tools.h"

#include "core/exec_cmd.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/whole_file.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "tools/report_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

using core::Folder;
using core::Globals;
using core::Program;

namespace tools {

void Tools::ShowReportPage(const QString& title, const QString& text)
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    f.fraVerify->setEnabled(true);
    f.fraList->setEnabled(false);
    prog.g.intPageShown = 1;
    prog.shell().DisableFormButtons();
    f.fraVerify->raise();
    f.fraVerify->setTitle(title);
    f.rtfVerify->setPlainText(text);
    // repaint draws the page at once rather than waiting for the event loop.
    f.fraVerify->repaint();
    if (!prog.g.blnUseLinks) f.cmdGameList->setFocus();
}

QString Tools::ReadReportText(const QString& path)
{
    const std::optional<QByteArray> bytes = core::ReadWholeFile(path);
    // An unreadable file gives an empty string instead of an error; ReadReportFile is the throwing
    // form.
    return bytes ? BoxText(*bytes) : QString();
}

QString Tools::BoxText(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // CR LF is replaced before a lone CR, so a CR LF pair becomes one break, not two. For example,
    // "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString Tools::ReadReportFile(const QString& path)
{
    QString why;
    const std::optional<QByteArray> bytes = core::ReadWholeFile(path, &why);
    // Every read failure gets the number kPathFileAccess (75), whatever its cause.
    if (!bytes) throw ReportError(ReportError::kPathFileAccess, path + QStringLiteral(": ") + why);
    return BoxText(*bytes);
}

void Tools::HidePanelForReport()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    prog.shell().PanelTextHide();
    f.picIcon->hide();
    f.lblArtwork->hide();
    f.lblScroll->setText(QString());
}

void Tools::SetReturnAndExit(bool enabled)
{
    frmMain& f = prog_.form();
    for (QWidget* w : {static_cast<QWidget*>(f.cmdGameList), static_cast<QWidget*>(f.lblBLinks[11]),
                       static_cast<QWidget*>(f.lblBLinks[3]), static_cast<QWidget*>(f.cmdExit)})
        w->setEnabled(enabled);
}

void Tools::OpenRunPage(const QString& title, const QString& note)
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    f.fraList->setEnabled(false);
    f.fraVerify->setEnabled(true);
    SetReturnAndExit(false);
    // The action button stays disabled during the run; BadSetCheck may enable it afterwards.
    f.lblBLinks[2]->setEnabled(false);
    f.cmdFind->setEnabled(false);
    prog.g.intPageShown = 1;
    f.fraVerify->raise();
    f.fraVerify->setTitle(title);
    // Until MAME has answered, the page says what is going on.
    QString standBy = QStringLiteral("Verification in process.  Please stand by.");
    // With a note "X", the page shows the stand-by line, a blank line, then X.
    if (!note.isEmpty()) standBy += QStringLiteral("\n\n") + note;
    f.rtfVerify->setPlainText(standBy);
    f.fraVerify->repaint();
    f.rtfVerify->repaint();
    prog.shell().DisableFormButtons();
}

void Tools::CloseRunPage()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    // show, raise and activateWindow bring the main window back to the front and give it input
    // focus.
    f.show();
    f.raise();
    f.activateWindow();
    SetReturnAndExit(true);
    if (!prog.g.blnUseLinks) f.cmdGameList->setFocus();
}

void Tools::Embolden(QTextEdit* box, const QString& word, int from)
{
    // The document's search ignores letter case unless told otherwise.
    QTextCursor found = box->document()->find(word, from);
    // With no match the text is left unchanged.
    if (found.isNull()) return;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // mergeCharFormat changes only the weight and keeps the rest of the found text's format.
    found.mergeCharFormat(bold);
}

void Tools::EmboldenRange(QTextEdit* box, int from, int to)
{
    QTextCursor range(box->document());
    range.setPosition(from);
    // The anchor stays at `from` while the position moves to `to`, selecting the characters
    // between them.
    range.setPosition(to, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    range.mergeCharFormat(bold);
}

void Tools::CaretToStart(QTextEdit* box)
{
    QTextCursor caret(box->document());
    caret.setPosition(0);
    box->setTextCursor(caret);
    // The current format goes back to normal weight, so text typed at the caret is not bold.
    QTextCharFormat plain = box->currentCharFormat();
    plain.setFontWeight(QFont::Normal);
    box->setCurrentCharFormat(plain);
}

void Tools::BadSetCheck()
{
    frmMain& f = prog_.form();
    // The search is for " is bad" with a leading blank, in any letter case. With no match, the
    // button keeps its mode.
    if (f.rtfVerify->document()->find(QStringLiteral(" is bad")).isNull()) return;
    QTextCursor caret(f.rtfVerify->document());
    // The caret goes to position 1, or to 0 when the document holds only its final paragraph mark
    // (characterCount 1, so qMin gives 0).
    caret.setPosition(qMin(1, f.rtfVerify->document()->characterCount() - 1));
    f.rtfVerify->setTextCursor(caret);
    f.lblBLinks[2]->setEnabled(true);
    f.cmdFind->setEnabled(true);
    SetFindMode(QStringLiteral("List Bad Sets"), QStringLiteral("&List Bad Sets"),
                QStringLiteral("Searches The Report And Lists The Bad Sets"));
}

void Tools::SetFindMode(const QString& linkCaption, const QString& buttonCaption, const QString& toolTip)
{
    frmMain& f = prog_.form();
    LinkLabel* link = f.lblBLinks[2];
    link->setText(linkCaption);
    link->adjustSize();
    // Centred between the settings page's right edge and the window's.
    const int W = frmMain::twips(f.width());
    const int fraRight = frmMain::twips(f.fraDefaults->x()) + frmMain::twips(f.fraDefaults->width());
    link->move(frmMain::tw((fraRight + W - frmMain::twips(link->width())) / 2), link->y());
    f.cmdFind->setText(buttonCaption);
    f.cmdFind->setToolTip(toolTip);
}

QString Tools::OtherMachine() const { return prog_.form().strOtherMachine; }

int Tools::RunMame(const QStringList& arguments, const QString& stdoutFile, bool withErrors, QString* notWritten)
{
    Program& prog = prog_;
    const Globals& g = prog.g;
    core::ExecRequest run;
    run.program = g.strPath[Folder::MAME] + QLatin1Char('/') + g.strExecutable;
    // -inipath and the INI folder always come before the caller's arguments.
    run.arguments = QStringList{QStringLiteral("-inipath"), g.strINIPath} + arguments;
    run.stdoutFile = stdoutFile;
    if (withErrors)
        run.stderrFile = g.strDataPath + QStringLiteral("/temp/") + QFileInfo(stdoutFile).fileName() +
                         QStringLiteral(".errors");
    run.windowStyle = 2;
    int status = prog.runner().ExecCmd(run);
    // outputFailure is read before the merge, and the merge fills `notWritten` only while it is
    // still empty.
    if (notWritten) *notWritten = prog.runner().outputFailure();
    if (run.stderrFile.isEmpty()) return status;
    QFile errors(run.stderrFile);
    // The merge runs only when the run started (status not negative) and something was printed on
    // the error output. The errors are appended after the standard output.
    if (status >= 0 && errors.size() > 0) {
        QFile out(stdoutFile);
        bool added = errors.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Append);
        if (added) {
            const QByteArray bytes = errors.readAll();
            added = errors.error() == QFileDevice::NoError && out.write(bytes) == bytes.size() && out.flush();
        }
        if (!added) {
            // A failed merge makes the call return -1, the same as a run that never started.
            status = -1;
            if (notWritten && notWritten->isEmpty())
                *notWritten = out.error() != QFileDevice::NoError ? out.errorString() : errors.errorString();
        }
    }
    errors.close();
    // The error file is removed whether or not the merge worked.
    QFile::remove(run.stderrFile);
    return status;
}

}  // namespace tools
