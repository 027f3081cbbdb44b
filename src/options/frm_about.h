// The About box: the program's name and version. The ticker rests while it is open.
#pragma once

#include <QDialog>

class Program;
class QLabel;
class QPushButton;

namespace options {

class frmAbout : public QDialog {
public:
    frmAbout(Program& prog, QWidget* parent);

    void Form_Load();
    void cmdClose_Click();

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    Program& prog_;
};

}  // namespace options
