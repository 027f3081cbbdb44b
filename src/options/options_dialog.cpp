#include "options/options_dialog.h"

#include "core/program.h"
#include "options/frm_options.h"
#include "shell/frm_main.h"

#include <QGroupBox>

namespace options {

void OptionsDialog::frmOptionsShow()
{
    Program* p = &prog_;
    ShowOptionsDialog(prog_, prog_.mainWindow, [p] {
        if (p->mainWindow) p->form().fraPleaseWait->lower();
    });
}

QPixmap OptionsDialog::StarfieldPicture() const { return options::StarfieldPicture(); }

}  // namespace options
