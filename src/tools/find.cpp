/*
 * Carries out the report page's action button in the mode its caption or its link's caption names.
 * In the MAME.Ini mode it rebuilds mame.ini and asks for a play operation while the button and
 * link are disabled. It then shows the file on the report page, after notes on an incomplete file,
 * extra .ini files and extra command-line options, and rebuilds mame.ini once more. The List Bad
 * Sets mode copies the page's text through two temporary files, keeps the lines ending in "is bad"
 * and switches the button to Print. The Print mode sends the page to the default printer.
 */
#include "tools/tools.h"

#include "core/operations.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/text_lines.h"
#include "core/whole_file.h"
#include "settings/settings_model.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>

#include <stdexcept>

using core::CountLines;
using core::FileExists;
using core::Globals;
using core::PrintRichText;
using core::Program;

namespace tools {

bool Tools::FindShowsMameIni() const
{
    // The mode is in the captions of the button and its link.
    const frmMain& f = prog_.form();
    // Either caption is enough. The button's caption carries Qt's mnemonic ampersand and the
    // link's does not, so each is compared in its own form.
    return f.cmdFind->text() == QLatin1String("&MAME.Ini") || f.lblBLinks[2]->text() == QLatin1String("MAME.Ini");
}

void Tools::Find()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    Globals& g = prog.g;
    // Any other caption means Print when either caption says so, and List Bad Sets otherwise.
    if (!FindShowsMameIni()) {
        if (f.cmdFind->text() == QLatin1String("&Print") || f.lblBLinks[2]->text() == QLatin1String("Print"))
            PrintReport();
        else
            ListBadSets();
        return;
    }

    // mame.ini is written before the play operation is asked for. A fatal error flagged here ends
    // the command before the button and link are disabled.
    prog.settings().CreateMAMEIni();
    if (g.blnFatalError) return;
    // With the button and its link disabled a start only prepares mame.ini.
    f.lblBLinks[2]->setEnabled(false);
    f.cmdFind->setEnabled(false);
    // Starting is the launcher's, a floor above: asked for as an operation.
    prog.operations().Run({g.blnMESSView ? core::Op::PlayOther : core::Op::PlayArcade, QString(), -1});
    if (g.blnFatalError) return;

    const QString iniFolder = g.strINIPath;
    const QString mameIni = iniFolder + QStringLiteral("/mame.ini");
    QString notes;
    const QString brk = QStringLiteral("\n\n");
    // A missing file, or one under 100 lines, gets the note that MAME defaults apply. For example,
    // a 40-line mame.ini gets the note and a 150-line one does not.
    if (!FileExists(mameIni) || CountLines(mameIni) < 100)
        notes += QStringLiteral("The mame.ini is incomplete because you have not made any option changes.  With the "
                                "possible exception of Auto Save, Auto Run, Record & Playback, MAME defaults will "
                                "be used.") + brk;
    // Only regular files matching *.ini are counted, and mame.ini is one of them. mame.ini plus
    // vertical.ini gives 2, which adds the note.
    const int inis = QDir(iniFolder).entryList({QStringLiteral("*.ini")}, QDir::Files).size();
    if (inis > 1)
        notes += QStringLiteral("There are ") + QString::number(inis) +
                 QStringLiteral(" .ini files.  Settings in other .ini files (such as vertical.ini) will override "
                                "settings in the mame.ini.  You should remove any .ini files from your Ini folder.  "
                                "Gallivex will handle the .ini file.") + brk;
    if (!g.strCommandLine.isEmpty())
        notes += QStringLiteral("The following other commands will run as command-line options and override "
                                "settings in the ini(s): \n") + g.strCommandLine + brk;

    // The notes come before the file's text. If mame.ini cannot be read, the page holds the notes
    // alone.
    ShowReportPage(QStringLiteral("MAME.Ini"), notes + ReadReportText(mameIni));
    prog.shell().SetScrollSettingsName();

    // Only the core stays for the next start.
    prog.settings().CreateMAMEIni();
    // The extra command-line options are dropped only when the second rebuild raised no fatal
    // error.
    if (!g.blnFatalError) g.strCommandLine.clear();
}

namespace {

// Throws std::runtime_error naming the path when the open, a short write or the flush fails.
void WriteTempFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error((path + QStringLiteral(": ") + file.errorString()).toStdString());
}

// Throws std::runtime_error with the path and ReadWholeFile's reason when the file cannot be read.
QByteArray ReadTempFile(const QString& path)
{
    QString why;
    std::optional<QByteArray> bytes = core::ReadWholeFile(path, &why);
    if (!bytes) throw std::runtime_error((path + QStringLiteral(": ") + why).toStdString());
    return *std::move(bytes);
}

}  // namespace

void Tools::ListBadSets()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    const QString temp = prog.g.strDataPath + QStringLiteral("/temp/");
    const QString sets = temp + QStringLiteral("sets.txt");
    const QString bad = temp + QStringLiteral("bad.txt");
    // The guard deletes both temporary files however the function leaves, including when a write
    // or read throws.
    auto removeBoth = qScopeGuard([&] {
        QFile::remove(sets);
        QFile::remove(bad);
    });

    QString page = f.rtfVerify->toPlainText();
    // The box's LF breaks become CR LF in sets.txt, the same line end each kept line gets in
    // bad.txt.
    page.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    WriteTempFile(sets, page.toUtf8());
    QByteArray badLines;
    int count = 0;
    core::ForEachLine(ReadTempFile(sets), [&](QByteArrayView line) {
        // The text must be at the very end of the line, so a line with anything after "is bad" is
        // not counted.
        if (!line.endsWith("is bad")) return;
        badLines += line;
        badLines += "\r\n";
        ++count;
    });
    WriteTempFile(bad, badLines);

    f.fraVerify->setTitle(QStringLiteral("List Bad Sets"));
    // The count comes first, then the bad lines with box breaks. For example, three matches give
    // "3 bad sets found." followed by those three lines and "End of report.".
    f.rtfVerify->setPlainText(QString::number(count) + QStringLiteral(" bad sets found.\n\n") +
                              BoxText(ReadTempFile(bad)) + QStringLiteral("\nEnd of report.\n\n"));
    // The button's next press prints this list.
    SetFindMode(QStringLiteral("Print"), QStringLiteral("&Print"),
                QStringLiteral("Prints This List To Your Default Printer"));
    if (!prog.g.blnUseLinks) f.cmdGameList->setFocus();
}

void Tools::PrintReport()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    const bool printed = PrintRichText(prog, *f.rtfVerify->document(), 1000, 1000, 1000, 1000);
    // A failed print is reported only as an unknown error. Either way, focus goes to cmdGameList
    // when links are not in use.
    prog.MsgBox(printed ? QStringLiteral("List sent to default printer.") : QStringLiteral("Unknown printing error."),
                platform::Icon::Information);
    if (!prog.g.blnUseLinks) f.cmdGameList->setFocus();
}

}  // namespace tools
