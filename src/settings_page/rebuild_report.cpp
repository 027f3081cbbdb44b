/*
 * Shows the report of the last Rebuild Settings run, output/rebuilt.txt under the data folder, on
 * the report page; when that file is absent, a message says how to create one and nothing is
 * shown.
 */
#include "settings_page/settings_page.h"

#include "core/program.h"
#include "core/shared_procedures.h"
#include "tools/tools.h"

namespace settings_page {

void SettingsPage::RebuildReport()
{
    const QString report = prog_.g.strDataPath + QStringLiteral("/output/rebuilt.txt");
    if (!FileExists(report)) {
        prog_.MsgBox(QStringLiteral("Cannot find Rebuild Settings report.  You can run Rebuild Settings from the "
                                    "Tools pull-down menu above and if errors are found it will create one for you."),
                     platform::Icon::Information, platform::Buttons::Ok, 1,
                     QStringLiteral("Rebuild Settings Report"));
        return;
    }
    // The tools object both reads the report's text and shows it under the report's title.
    tools::Tools& tools = prog_.tools();
    tools.ShowReportPage(QStringLiteral("Rebuild Settings Report"), tools.ReadReportText(report));
}

}  // namespace settings_page
