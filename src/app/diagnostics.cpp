// Two hidden information boxes and the Tools menu's folder openers.
#include "app/start_up.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "shell/frm_main.h"

#include <cmath>

using core::Folder;
using core::GetFolderOfPath;
using core::Globals;

namespace app {

namespace {

// Shows a flag as the words True or False.
QString Flag(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Puts each folder of a semicolon-separated list on a line of its own: `a;b` becomes `a`, CR, `b`.
QString FolderLines(const QString& option)
{
    // Folders are shown as they are: on Linux their letter case matters.
    QString s = option;
    s.replace(QLatin1Char(';'), QLatin1Char('\r'));
    return s;
}

}  // namespace

// Builds one CR-separated text: for each group its heading, its value and a blank line; then the
// row counts of the four lists and three flags.
void StartUp::imgCabinet_Click()
{
    const Globals& g = prog_.g;
    frmMain& f = prog_.form();
    const QString cr = QStringLiteral("\r");
    QString t;
    auto group = [&](const char* heading, const QString& value) {
        t += QLatin1String(heading) + cr + value + cr + cr;
    };
    group("Gallivex:", g.strAppPath);
    group("Gallivex Data:", g.strDataPath);
    group("MAME:", g.strPath[Folder::MAME]);
    group("Arcade ROMs:", FolderLines(g.strPath[Folder::ArcadeROM]));
    group("Other ROMs:", FolderLines(g.strPath[Folder::MESSROM]));
    group("Software:", FolderLines(g.strPath[Folder::MESSSoftware]));
    group("Hash:", g.strPath[Folder::MESSHash]);
    group("Artwork:", FolderLines(g.strPath[Folder::Artwork]));
    t += QStringLiteral("lvAll: ") + QString::number(f.lvAll->count()) + QStringLiteral("   lvAvailable: ") +
         QString::number(f.lvAvailable->count()) + QStringLiteral("   lvUnavailable: ") +
         QString::number(f.lvUnavailable->count()) + cr;
    t += QStringLiteral("lvMESSMachine: ") + QString::number(f.lvMESSMachine->count()) + cr + cr;
    t += QStringLiteral("blnNoScroll: ") + Flag(g.blnNoScroll) + QStringLiteral("   blnMESSView: ") +
         Flag(g.blnMESSView) + QStringLiteral("   blnFilters: ") + Flag(g.blnFilters);
    prog_.MsgBox(t, platform::Icon::None, platform::Buttons::Ok, 1, QStringLiteral("Path & Other Info"));
}

void StartUp::lblStartTime_Click()
{
    // Example: 2.5 seconds shows as 2 and 3.5 seconds as 4.
    const double seconds = std::nearbyint(prog_.g.dblLoadedTime - prog_.g.dblStartTime);  // halves to even
    prog_.MsgBox(QString::number(static_cast<long long>(seconds)) + QStringLiteral(" Second(s)"),
                 platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Start-Up Time"));
}

void StartUp::OpenAppFolder()
{
    // A slash is added to the program's path before GetFolderOfPath; the data folder below is
    // opened the same way.
    prog_.services.desktop.openUrl(GetFolderOfPath(prog_.g.strAppPath + QLatin1Char('/')));
}

void StartUp::OpenDataFolder()
{
    prog_.services.desktop.openUrl(GetFolderOfPath(prog_.g.strDataPath + QLatin1Char('/')));
}

}  // namespace app
