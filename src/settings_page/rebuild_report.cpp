#include "settings_page/rebuild_report.h"

#include "core/program.h"
#include "core/shared_procedures.h"
#include "tools/report_page.h"

namespace settings_page {

void RebuildReport(Program& prog)
{
    const QString report = prog.g.strDataPath + QStringLiteral("/output/rebuilt.txt");
    if (!FileExists(report)) {
        prog.MsgBox(QStringLiteral("Cannot find Rebuild Settings report.  You can run Rebuild Settings from the "
                                   "Tools pull-down menu above and if errors are found it will create one for you."),
                    platform::Icon::Information, platform::Buttons::Ok, 1,
                    QStringLiteral("Rebuild Settings Report"));
        return;
    }
    tools::ShowReportPage(prog, QStringLiteral("Rebuild Settings Report"), tools::ReadReportText(report));
}

}  // namespace settings_page
