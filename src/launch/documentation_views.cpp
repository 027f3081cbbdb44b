// Documents on the report page: the program's help text as stored, and MAME's
// reStructuredText documents with their emphasis and escape marks taken out.
#include "launch/viewers.h"

#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/whole_file.h"
#include "launch/info_sources.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "tools/tools.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <stdexcept>

using core::FileMissing;
using core::Folder;
using core::Program;

namespace launch {

namespace {

// Starts with "\r" so the hint sits on its own line in the message box; only the missing-file
// message of a MAME document gets it, never the help file's.
const QString kComesWithMame =
    QStringLiteral("\rThis file comes with MAME and should be in a sub-folder in the docs directory.");

// Reads the whole file, throwing a runtime_error that names the path and the reason when it cannot
// be read. CR LF must become LF before lone CRs do, or each CR LF would turn into two line ends
// and double the blank lines.
QString ReadDocument(const QString& path)
{
    QString why;
    const std::optional<QByteArray> bytes = core::ReadWholeFile(path, &why);
    if (!bytes) throw std::runtime_error(("Cannot read " + path + ": " + why).toStdString());
    QString text = DecodeSourceText(*bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

// heading is both the message box title and the page title. mameMarkup defaults to true, so the
// MAME documents give only a heading and files.
struct Viewers::Document {
    QString heading;
    QStringList files;  // full paths, shown one after the other
    bool mameMarkup = true;
};

// Lives under the application folder, not the data folder the other reports use.
QString Viewers::helpFile() const { return prog_.g.strAppPath + QStringLiteral("/support/gallivex.txt"); }

// Every file is checked before the page is touched, so a missing second file leaves the current
// page as it was. Only the first missing file is reported.
void Viewers::ShowDocument(const Document& doc)
{
    Program& prog = prog_;
    for (const QString& file : doc.files) {
        if (!FileMissing(file)) continue;
        // lastIndexOf gives -1 when there is no '/', so a bare name is shown whole.
        const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
        prog.MsgBox(doc.mameMarkup ? QStringLiteral("Cannot find ") + name + QLatin1Char('.') + kComesWithMame
                                   : QStringLiteral("Cannot find ") + name + QLatin1Char('!'),
                    platform::Icon::Information, platform::Buttons::Ok, 1, doc.heading);
        return;
    }

    frmMain& f = prog.form();
    prog.tools().HidePanelForReport();
    f.fraVerify->setEnabled(true);
    f.fraList->setEnabled(false);
    prog.g.intPageShown = 1;
    prog.shell().DisableFormButtons();
    f.fraVerify->raise();
    f.fraVerify->setTitle(doc.heading);
    f.fraVerify->repaint();
    f.rtfVerify->hide();
    // Nothing of an earlier page's bold type carries over.
    f.rtfVerify->setCurrentCharFormat(QTextCharFormat());
    QString text;
    for (const QString& file : doc.files) {
        // Joins several files into one page with two blank lines between them, as MAMECommandLines
        // does with its two files.
        if (!text.isEmpty()) text += QStringLiteral("\n\n\n");
        text += ReadDocument(file);
    }
    // Every '*' and '\\' goes, whether it was markup or not; for example **-rompath** shows as
    // -rompath.
    if (doc.mameMarkup) {
        text.remove(QLatin1Char('*'));
        text.remove(QLatin1Char('\\'));
    }
    f.rtfVerify->setPlainText(text);
    f.rtfVerify->show();
    f.fraScroll->setToolTip(QString());
    if (!prog.g.blnUseLinks) f.cmdGameList->setFocus();
}

// Plain text, so no markup is stripped, and a missing file gets the short message ending in '!'.
void Viewers::GallivexHelp() { ShowDocument({QStringLiteral("Gallivex Info"), {helpFile()}, false}); }

void Viewers::MAMECommandLines()
{
    // The folder ends in '/', so the file names are appended directly.
    const QString folder = prog_.g.strPath[Folder::MAME] + QStringLiteral("/docs/source/commandline/");
    ShowDocument({QStringLiteral("MAME Command-Line Options"),
                  {folder + QStringLiteral("commandline-all.rst"), folder + QStringLiteral("windowsconfig.rst")}});
}

void Viewers::MAMEDefaultKeys()
{
    ShowDocument({QStringLiteral("MAME Default Keys"),
                  {prog_.g.strPath[Folder::MAME] + QStringLiteral("/docs/source/usingmame/defaultkeys.rst")}});
}

void Viewers::MAMEBGFX()
{
    ShowDocument({QStringLiteral("MAME BGFX"), {prog_.g.strPath[Folder::MAME] + QStringLiteral("/docs/source/bgfx/bgfx.rst")}});
}

void Viewers::MAMEGLSL()
{
    ShowDocument(
        {QStringLiteral("MAME GLSL"), {prog_.g.strPath[Folder::MAME] + QStringLiteral("/docs/source/advanced/glsl.rst")}});
}

void Viewers::MAMEHLSL()
{
    ShowDocument(
        {QStringLiteral("MAME HLSL"), {prog_.g.strPath[Folder::MAME] + QStringLiteral("/docs/source/advanced/hlsl.rst")}});
}

}  // namespace launch
