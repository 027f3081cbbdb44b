// The gradient colour dialog: a list of system colours with swatches; every
// choice repaints the main window at once, OK saves it.
#pragma once

#include <QDialog>

namespace core { class Program; }
class QLabel;
class QPushButton;
namespace platform { class ColourCombo; }

namespace shell {

class frmGradient : public QDialog {
    Q_OBJECT
public:
    explicit frmGradient(core::Program& prog, QWidget* parent = nullptr);

    QLabel* lblGradientColor = nullptr;  // "Gradient Color:"
    platform::ColourCombo* odclSysCol = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* cmdOK = nullptr;

    // Fills the list and selects the stored colour; false when the dialog was
    // closed because of an error.
    bool Form_Load();
    void odclSysCol_Click();
    void cmdOK_Click();

private:
    core::Program& prog_;
};

// The gradient link's click: the dialog in the GUI font at 10 points, modally.
void ShowGradientDialog(core::Program& prog);

}  // namespace shell
