// The information page: the sources installed for the user, and what the one
// clicked says about the selected machine or software.
#include "launch/viewers.h"

#include "core/error_message.h"
#include "core/program.h"
#include "launch/info_sources.h"
#include "machines/list_columns.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "tools/tools.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <new>

using core::Folder;
using core::Globals;
using core::Program;

namespace launch {

namespace {

// "Error: <number>", then the description, for the page's own error path.
QString ErrorPageText(const std::exception_ptr& error)
{
    // Errors that are neither a ViewerError nor bad_alloc keep the default number and take their
    // text from core::ErrorDescription.
    int number = 5;
    QString description;
    try {
        std::rethrow_exception(error);
    } catch (const ViewerError& e) {
        number = e.number;
        description = e.description;
    } catch (const std::bad_alloc&) {
        number = 7;
        description = QStringLiteral("Out of memory");
    } catch (...) {
        description = core::ErrorDescription(error);
    }
    return QStringLiteral("Error: %1\n").arg(number) + description;
}

// Exact names only. Any other view is treated as the other-machine view in lstInfo_Click.
bool IsArcadeView(const QString& view)
{
    return view == QLatin1String("All Arcade Machines") || view == QLatin1String("Available Arcade Machines") ||
           view == QLatin1String("Unavailable Arcade Machines");
}

}  // namespace

void Viewers::Attach(frmMain& f)
{
    f.cmdInfo->setToolTip(QStringLiteral("Shows The History.Dat, Mameinfo.Dat And Cheat.Zip Of The Selected Game"));
    QObject::connect(f.cmdInfo, &QPushButton::clicked, &f,
                     core::Handler(prog_, "cmdInfo_Click", [this] { cmdInfo_Click(); }));
    // A click, or the arrow keys, choose a source; emptying the list chooses none.
    QObject::connect(f.lstInfo, &QListWidget::currentRowChanged, &f,
                     core::Handler(prog_, "lstInfo_Click", [this](int row) {
                         // currentRowChanged also fires with -1 when the list is emptied or its
                         // current row is cleared; those calls are ignored.
                         if (row >= 0) lstInfo_Click();
                     }));
}

// Through the operations, which refuse Information without a machine.
void Viewers::cmdInfo_Click() { prog_.shell().Run({core::Op::Info, QString(), -1}); }

// Re-enables the four controls Info disables. It runs at the end of every path, error paths
// included, so the page can always be left.
void Viewers::ShowPageCommands()
{
    frmMain& f = prog_.form();
    f.rtfVerify->show();
    for (QWidget* w : {static_cast<QWidget*>(f.cmdGameList), static_cast<QWidget*>(f.lblBLinks[11]),
                       static_cast<QWidget*>(f.lblBLinks[3]), static_cast<QWidget*>(f.cmdExit)})
        w->setEnabled(true);
    if (!prog_.g.blnUseLinks) f.cmdGameList->setFocus();
}

// The controls that leave the page are disabled before the try. Any exception replaces the page
// text with the error text, and ShowPageCommands enables them again.
void Viewers::Info()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    f.fraList->setEnabled(false);
    f.fraVerify->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(f.cmdGameList), static_cast<QWidget*>(f.lblBLinks[11]),
                       static_cast<QWidget*>(f.lblBLinks[3]), static_cast<QWidget*>(f.cmdExit)})
        w->setEnabled(false);
    try {
        prog.g.intPageShown = 1;
        f.rtfVerify->hide();
        f.fraVerify->raise();
        f.fraVerify->repaint();
        prog.shell().DisableFormButtons();
        f.fraVerify->setTitle(QStringLiteral("Information"));
        f.rtfVerify->setCurrentCharFormat(QTextCharFormat());
        QString text = QStringLiteral("Gallivex supports...\n\ncheat.7z, command.dat, gameinit.dat, history.xml, "
                                      "mameinfo.dat and messinfo.dat.\n\nCheat.7z must be in your MAME directory "
                                      "and the other files must be in your Gallivex support directory.");
        // Shown once while the folders are listed; it is replaced below once the count of sources
        // is known.
        f.rtfVerify->setPlainText(text);

        // The list is emptied only when the page closes; choosing happens by click.
        const QSignalBlocker quiet(f.lstInfo);
        if (QFileInfo(prog.g.strPath[Folder::MAME] + QStringLiteral("/cheat.7z")).isFile())
            f.lstInfo->addItem(QStringLiteral("cheat.7z"));
        // Listed in name order, as the listing of the folder this file came from
        // on its first system always was. Only lower-case extensions count.
        const QDir support(prog.g.strDataPath + QStringLiteral("/support"));
        // Sorted by name. endsWith is case-sensitive, so a file such as HISTORY.XML is not listed.
        for (const QString& name : support.entryList(QDir::Files, QDir::Name))
            if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".dat"))) f.lstInfo->addItem(name);
        // With no current row, even a click on the first row changes the row and fires
        // lstInfo_Click.
        f.lstInfo->setCurrentRow(-1);
        f.lstInfo->show();
        f.lstInfo->raise();

        text += f.lstInfo->count() == 0 ? QStringLiteral("\n\n\nNo files found.")
                                        : QStringLiteral("\n\n\nSelect the file in the ListBox on the right.");
        f.rtfVerify->setPlainText(text);
    } catch (...) {
        f.rtfVerify->setPlainText(ErrorPageText(std::current_exception()));
    }
    ShowPageCommands();
}

// The waiting line is painted before a source that may take long to read, and the wait cursor
// lasts for the scope.
void Viewers::lstInfo_Click()
{
    Program& prog = prog_;
    Globals& g = prog.g;
    frmMain& f = prog.form();
    const QListWidgetItem* chosen = f.lstInfo->currentItem();
    const QString source = chosen ? chosen->text() : QString();

    f.rtfVerify->clear();
    f.rtfVerify->setCurrentCharFormat(QTextCharFormat());
    f.rtfVerify->setPlainText(QStringLiteral("Please stand by..."));
    f.rtfVerify->repaint();
    platform::WaitCursor busy;
    try {
        // The machine: the selected row of the arcade list shown, or the other
        // machine whose software is listed (the panel's short name until a
        // software list has been loaded). Its software only when the panel
        // shows a status and a software row is selected.
        QString machine;
        const platform::ListItem softwareRow = f.lvMESSSoftware->selectedItem();
        const bool software = !f.lblPanel[6]->text().isEmpty() && !softwareRow.isNull();
        if (IsArcadeView(g.strListView)) {
            // IsArcadeView has already matched one of three names, so anything not starting with
            // "All" or "Available" is the Unavailable list.
            const platform::ListView* lv = g.strListView.startsWith(QLatin1String("All"))         ? f.lvAll
                                           : g.strListView.startsWith(QLatin1String("Available")) ? f.lvAvailable
                                                                                                  : f.lvUnavailable;
            const platform::ListItem row = lv->selectedItem();
            // Without a selected row the machine stays empty, and DatReport and HistoryReport then
            // return their "not found" text.
            if (!row.isNull()) machine = row.subItem(machines::arcade_col::ROM);
        } else {
            machine = f.strLoadedSoftwareMachine.isEmpty() ? f.lblPanel[2]->text() : f.strLoadedSoftwareMachine;
        }

        // The name is matched case-insensitively, but the path uses the name as listed.
        const QString lower = source.toLower();
        const QString support = g.strDataPath + QStringLiteral("/support/");
        // The first line of the report is the source's name, which Display bolds.
        QString report = lower + QStringLiteral("\n\n\n");
        if (lower == QLatin1String("command.dat") || lower == QLatin1String("gameinit.dat") ||
            lower == QLatin1String("mameinfo.dat") || lower == QLatin1String("messinfo.dat")) {
            report += DatReport(support + source, machine);
        } else if (lower == QLatin1String("history.xml")) {
            HistoryRequest r;
            r.machine = machine;
            r.otherView = g.blnMESSView;
            r.machineTitle = f.lvMESSMachine->selectedItem().text();
            r.withSoftware = g.blnMESSView && software;
            if (r.withSoftware) {
                r.software = softwareRow.subItem(5);
                r.list = softwareRow.subItem(8);
                r.softwareTitle = softwareRow.text();
            }
            report += HistoryReport(support + source, r);
        } else if (lower == QLatin1String("cheat.7z")) {
            CheatRequest r;
            r.machine = machine;
            r.otherView = g.blnMESSView;
            r.softwareSelected = software;
            // CheatReport compares this panel text with "Software: 0" to tell that the machine has
            // no software.
            r.softwareCount = f.lblPanel[0]->text();
            if (software) {
                r.software = softwareRow.subItem(5);
                r.softwareTitle = softwareRow.text();
            }
            const QString temp = g.strDataPath + QStringLiteral("/temp");
            // ExtractArchiveEntry writes the cheat file into this folder, so it must exist;
            // CheatReport deletes the file afterwards.
            QDir().mkpath(temp);
            report += CheatReport(g.strPath[Folder::MAME] + QStringLiteral("/cheat.7z"), temp, r);
        }
        // A source that none of the branches handles shows only its name line.
        Display(report);
    } catch (...) {
        // Replaces the waiting line with the error. The success path gets ShowPageCommands from
        // Display.
        f.rtfVerify->setCurrentCharFormat(QTextCharFormat());
        f.rtfVerify->setPlainText(ErrorPageText(std::current_exception()));
        ShowPageCommands();
    }
}

void Viewers::Display(const QString& report)
{
    frmMain& f = prog_.form();
    f.rtfVerify->setCurrentCharFormat(QTextCharFormat());
    f.rtfVerify->setPlainText(report);
    const QTextBlock first = f.rtfVerify->document()->firstBlock();
    // A block's length counts its line end, so the -1 stops before it; the block "history.xml" has
    // length 12 and its 11 letters are bolded.
    tools::Tools::EmboldenRange(f.rtfVerify, first.position(), first.position() + first.length() - 1);
    // Puts the caret at the start so the page opens at the top.
    tools::Tools::CaretToStart(f.rtfVerify);
    ShowPageCommands();
}

}  // namespace launch
