#include "shell/gui_font.h"

#include "core/program.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "shell/window_controls.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>

using core::Program;

namespace shell {

namespace {

// Kinds that never take the GUI font: scroll bars, progress bars, images,
// shapes and the menu control.
bool takesNoFont(const QWidget* w)
{
    const QString name = w->objectName();
    return qobject_cast<const QScrollBar*>(w) || qobject_cast<const QProgressBar*>(w) || w->inherits("UCMenu") ||
           name.startsWith(QLatin1String("img")) || name.startsWith(QLatin1String("shp"));
}

void setFamily(QWidget* w, const QString& family)
{
    if (!w) return;
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
}

void setSize(QWidget* w, int points)
{
    if (!w) return;
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}

// The rich text box is emptied so that the next text loaded into it takes the font.
void resetRichTextFont(QTextEdit* rtf, const QString& family, QFont::StyleHint hint)
{
    if (!rtf) return;
    QFont f = rtf->font();
    f.setFamily(family);
    f.setStyleHint(hint);
    rtf->setFont(f);
    rtf->setFontFamily(family);
    rtf->insertPlainText(QStringLiteral("."));
    rtf->clear();
    rtf->setFontFamily(family);
    rtf->update();
}

}  // namespace

QString WingdingsW() { return QString(QChar(0x25C6)); }

void SetGUIFont(Program& prog)
{
    if (!prog.mainWindow) return;
    frmMain& f = prog.form();
    const QString& family = prog.g.strGUIFont;

    if (f.lblToggle) f.lblToggle->clear();
    // Children before their parents: a parent's new font then reaches children
    // that already hold it, instead of being handed down again at every level.
    const std::vector<QWidget*> controls = WindowControls(f);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        QWidget* w = *it;
        if (takesNoFont(w)) continue;
        QFont font = w->font();
        font.setFamily(family);
        font.setPointSize(10);
        w->setFont(font);
    }

    setSize(f.cmdDebug, 8);
    // The developer's download frame is small: its caption and controls too.
    setSize(f.fraArtSamDL, 8);
    setSize(f.optArtDownload, 7);
    setSize(f.optSamDownload, 7);
    setSize(f.cmdArtSamDL, 7);
    setSize(f.lblDownloadStatus, 7);
    setFamily(f.lblArtwork, QStringLiteral("MS Serif"));
    setSize(f.lblArtwork, 6);
    setFamily(f.lblShots, QStringLiteral("Comic Sans MS"));
    setSize(f.lblShots, 16);
    setFamily(f.lblToggle, QStringLiteral("Wingdings"));
    setSize(f.lblToggle, 9);
    if (f.lblToggle) f.lblToggle->setText(WingdingsW());
    setSize(f.lvMESSMachine, 10);

    resetRichTextFont(f.rtfVerify, family, QFont::AnyStyle);
    // A monospaced face stands in where Lucida Console is missing.
    resetRichTextFont(f.rtfListSlots, QStringLiteral("Lucida Console"), QFont::TypeWriter);

    // The link labels take their captions' width in the layout pass: a window
    // already on screen is laid out again, or the new face leaves them cut off.
    if (f.isVisible()) prog.shell().Form_Resize();
}

// Beside the procedure, not in main_shell.cpp: the procedure lays the window
// out again through MainShell, and the two files would include each other.
void MainShell::SetGUIFont() { shell::SetGUIFont(prog_); }

}  // namespace shell
