#include "options/frm_about.h"

#include "core/program.h"
#include "options/options_dialog.h"
#include "shell/frm_main.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace options {

frmAbout::frmAbout(Program& prog, QWidget* parent) : QDialog(parent), prog_(prog)
{
    setWindowTitle(QStringLiteral("About ") + Program::productName());
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(Program::productName(), this);
    QFont big = lblTitle->font();
    big.setPointSize(18);
    big.setBold(true);
    lblTitle->setFont(big);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblVersion = new QLabel(QStringLiteral("Version ") + QStringLiteral(GALLIVEX_VERSION), this);
    lblVersion->setAlignment(Qt::AlignCenter);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setDefault(true);
    layout->addWidget(lblTitle);
    layout->addWidget(lblVersion);
    layout->addWidget(cmdClose, 0, Qt::AlignCenter);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    Form_Load();
}

void frmAbout::Form_Load()
{
    if (prog_.mainWindow) prog_.form().tmrScroll->stop();
}

void frmAbout::cmdClose_Click()
{
    if (prog_.mainWindow && !prog_.g.blnNoScroll) prog_.form().tmrScroll->start();
    accept();
}

void OptionsDialog::ShowAbout()
{
    frmAbout box(prog_, prog_.mainWindow);
    box.exec();
}

}  // namespace options
