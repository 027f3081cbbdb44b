#include "options/options_dialog.h"

#include "core/program.h"
#include "options/frm_options.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QGroupBox>

using core::Program;

namespace options {

void OptionsDialog::frmOptionsShow()
{
    Program* p = &prog_;
    ShowOptionsDialog(prog_, prog_.mainWindow, [p] {
        if (p->mainWindow) p->form().fraPleaseWait->lower();
    });
}

void OptionsDialog::ShowOptions()
{
    // Without the main window (tests) there is no Please Wait frame to show.
    if (prog_.mainWindow)
        prog_.shell().ShowPleaseWait(QStringLiteral("Please wait while Gallivex loads the Options form."), QString());
    frmOptionsShow();
}

QPixmap OptionsDialog::StarfieldPicture() const { return options::StarfieldPicture(); }

}  // namespace options
