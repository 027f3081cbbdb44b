/*
 * Runs the gradient colour dialog. The constructor lays out the controls; Form_Load fills the
 * list, selects the stored colour or falls back to a fixed entry, and only then connects the
 * list's clicks. Each click stores the chosen colour in the globals and calls SetGradient, and OK
 * writes the colour and saves the options. ShowGradientDialog builds the dialog on the stack, sets
 * its font and shows it modally only when Form_Load succeeds.
 */
#include "shell/frm_gradient.h"

#include "core/error_message.h"
#include "core/options_table.h"
#include "core/program.h"
#include "core/save_options.h"
#include "platform/colour_combo.h"
#include "platform/system_colours.h"
#include "platform/window_keys.h"
#include "shell/frm_main.h"
#include "shell/gradient.h"
#include "shell/window_controls.h"

#include <QLabel>
#include <QPushButton>

#include <exception>

using core::Globals;
using core::Program;

namespace shell {

namespace {

// The entries the hint label names by these words.
void nameLikeHint(platform::ColourCombo& list)
{
    // Every entry is checked, so each entry with code 16 or 15 takes the hint's name, and an entry
    // matching neither keeps its text.
    for (int i = 0; i < list.ListCount(); ++i) {
        if (list.ItemColour(i) == platform::SystemColourCode(16)) list.setItemText(i, QStringLiteral("3DShadow"));
        if (list.ItemColour(i) == platform::SystemColourCode(15)) list.setItemText(i, QStringLiteral("3DFace"));
    }
}

}  // namespace

frmGradient::frmGradient(Program& prog, QWidget* parent) : QDialog(parent), prog_(prog)
{
    setObjectName(QStringLiteral("frmGradient"));
    setWindowTitle(QStringLiteral("Gallivex"));
    // The dialog lives on the stack in ShowGradientDialog, so close() must only hide it, never
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QFont(QStringLiteral("Verdana")));
    // Sizes are written in twips and divided by 15 with truncation, e.g. 4335 / 15 = 289 and 1800
    // / 15 = 120 pixels.
    const int tw = 15;
    resize(4335 / tw, 1800 / tw);
    lblGradientColor = new QLabel(QStringLiteral("Gradient Color:"), this);
    lblGradientColor->setObjectName(QStringLiteral("lblGradientColor"));
    lblGradientColor->setGeometry(120 / tw, 180 / tw, 1500 / tw, 300 / tw);
    odclSysCol = new platform::ColourCombo(this, false);
    odclSysCol->setObjectName(QStringLiteral("odclSysCol"));
    odclSysCol->setGeometry(1620 / tw, 120 / tw, 2580 / tw, 360 / tw);
    // Two entries of the list and what each gives: one a line, never wrapped
    // inside an entry's words.
    lblHint = new QLabel(QStringLiteral("3DShadow: Gallivex Default\n3DFace    : None"), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setGeometry(120 / tw, 600 / tw, 4095 / tw, 600 / tw);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setGeometry(3000 / tw, 1200 / tw, 1200 / tw, 375 / tw);
    connect(cmdOK, &QPushButton::clicked, this, &frmGradient::cmdOK_Click);
}

bool frmGradient::Form_Load()
{
    Globals& g = prog_.g;
    try {
        odclSysCol->AddSystemColours();
        odclSysCol->AddSystemColours();
        nameLikeHint(*odclSysCol);
        // The fixed colour table has the gradient caption colours.
        odclSysCol->AddItem(QStringLiteral("ActiveTitleBarGradient"), 7, -1, 0, -1, platform::GetSysColor(27));
        odclSysCol->AddItem(QStringLiteral("InactiveTitleBarGradient"), 17, -1, 0, -1, platform::GetSysColor(28));
        odclSysCol->AddItem(QStringLiteral("HotTracking"), 14, -1, 0, -1, platform::GetSysColor(26));

        bool found = false;
        for (int i = 0; i < odclSysCol->ListCount(); ++i) {
            // The first entry whose colour equals the stored value wins, so a colour listed twice
            // selects its first entry.
            if (odclSysCol->ItemColour(i) == g.lngGradientColor) {
                odclSysCol->setListIndex(i);
                found = true;
                break;
            }
        }
        if (!found) {
            prog_.MsgBox(QStringLiteral("Problem getting color.  Reverting to default setting."),
                         platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Gallivex"));
            // The fallback takes the fifth entry, stores its colour and calls SetGradient; nothing
            // is written to the options file until OK.
            odclSysCol->setListIndex(4);
            g.lngGradientColor = odclSysCol->ItemColour(4);
            SetGradient(prog_);
        }
    } catch (const std::exception& e) {
        // Any std::exception from filling or selecting ends in a message, a closed dialog and
        // false, so the caller never runs exec.
        prog_.MsgBox(core::ErrorMessage(u"frmGradient Form_Load", QString::fromUtf8(e.what()), core::ErrorIn::Small),
                     platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Gallivex"));
        close();
        return false;
    }
    // Choices from here on are the user's (the load's own selection previews nothing new).
    connect(odclSysCol, &platform::ColourCombo::Click, this, &frmGradient::odclSysCol_Click, Qt::UniqueConnection);
    return true;
}

void frmGradient::odclSysCol_Click()
{
    const int i = odclSysCol->ListIndex();
    // A negative index means nothing is selected, and the stored colour is left as it was.
    if (i < 0) return;
    prog_.g.lngGradientColor = odclSysCol->ItemColour(i);
    SetGradient(prog_);
}

void frmGradient::cmdOK_Click()
{
    const QString& opt = prog_.g.strOptionsIni;
    core::WriteOption(prog_.ini, opt, prog_.g, &Globals::lngGradientColor);
    core::SaveOptions(prog_);
    accept();
}

void ShowGradientDialog(Program& prog)
{
    // Nothing opens without a main window or once blnGradientFailed is set on the form.
    if (!prog.mainWindow || prog.form().blnGradientFailed) return;
    // keysBack is constructed before the dialog and so destroyed after it, spanning the whole
    // modal run.
    const platform::KeysBackToOpener keysBack(prog.mainWindow);
    frmGradient dialog(prog, prog.mainWindow);
    QFont font(prog.g.strGUIFont);
    font.setPointSize(10);
    dialog.setFont(font);
    for (QWidget* w : WindowControls(dialog)) w->setFont(font);
    if (!dialog.Form_Load()) return;
    dialog.exec();
}

}  // namespace shell
