// The Options dialog and the About box as the rest of the program uses them:
// the main window's Options operation (keep the options, show the dialog,
// apply what changed), the modal dialog itself and Help > About.
#pragma once

#include <QPixmap>

namespace core { class Program; }

namespace options {

class OptionsDialog {
public:
    explicit OptionsDialog(core::Program& prog) : prog_(prog) {}
    virtual ~OptionsDialog() = default;

    // Keeps the options, shows the dialog through the Please Wait frame and,
    // unless it was cancelled, brings the main window in line with what changed.
    void Options();
    // Shows frmOptions modally; its OK stores and writes the options, its
    // Cancel sets blnCancel.
    virtual void frmOptionsShow();
    // Please Wait, then the Options dialog, modally.
    void ShowOptions();
    // Help > About Gallivex: shows the About box modally.
    void ShowAbout();
    // The star-field picture behind the lists (and in the dialog's preview).
    QPixmap StarfieldPicture() const;

private:
    core::Program& prog_;
};

}  // namespace options
