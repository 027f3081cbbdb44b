#include "tools/tools.h"

#include "app/start_up.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "shell/frm_main.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace tools {

void Tools::ShowReportPage(const QString& title, const QString& text)
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    f.fraVerify->setEnabled(true);
    f.fraList->setEnabled(false);
    prog.g.intPageShown = 1;
    prog.startUp().DisableFormButtons();
    f.fraVerify->raise();
    f.fraVerify->setTitle(title);
    f.rtfVerify->setPlainText(text);
    f.fraVerify->repaint();
    if (!prog.g.blnUseLinks) f.cmdGameList->setFocus();
}

QString Tools::ReadReportText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void Tools::WhatROMsChangedReport()
{
    Program& prog = prog_;
    // The report is written by What ROMs Changed; until then there is only this
    // reader of an earlier one.
    const QString report = prog.g.strDataPath + QStringLiteral("/output/changedroms.txt");
    if (!FileExists(report)) {
        prog.MsgBox(QStringLiteral("Cannot find What ROMs Changed report.  You can create one from the Reports "
                                   "pull-down menu above."),
                    platform::Icon::Information, platform::Buttons::Ok, 1,
                    QStringLiteral("Last What ROMs Changed Report"));
        return;
    }
    ShowReportPage(QStringLiteral("Last What ROMs Changed Report"), ReadReportText(report));
}

}  // namespace tools
