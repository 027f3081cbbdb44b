/*
 * Shows the logs of favourites dropped after a new MAME on the report page. ShowChanges builds the
 * log's path under the data folder's output directory and answers a missing log with a message
 * box. Otherwise it puts a header naming the report above the log and hands both to the report
 * page. The two public methods only choose the file and its title.
 */
#include "launch/favorites.h"

#include "core/program.h"
#include "core/shared_procedures.h"
#include "tools/tools.h"

#include <QLabel>

using core::FileMissing;
using core::Program;

namespace launch {

void Favorites::ShowChanges(const QString& file, const QString& title)
{
    Program& prog = prog_;
    const QString log = prog.g.strDataPath + QStringLiteral("/output/") + file;
    if (FileMissing(log)) {
        prog.MsgBox(QStringLiteral("This report does not exist."), platform::Icon::Information,
                    platform::Buttons::Ok, 1, title);
        return;
    }
    prog.tools().HidePanelForReport();
    const QString header =
        QStringLiteral("These machines have been removed from your favorites list because something about them has "
                       "changed with this version of MAME or MAME no longer supports them.  You can add them again "
                       "if they are still supported.\n\nNOTE: This list is cumulative.  If you want to reset it, go "
                       "to the Maintenance screen and delete the ") +
        title + QStringLiteral(" report.\n\n\n");
    QString lines = prog.tools().ReadReportText(log);
    // An empty log stays empty, so only the header shows; otherwise a final line end keeps the
    // text well formed.
    if (!lines.isEmpty() && !lines.endsWith(QLatin1Char('\n'))) lines += QLatin1Char('\n');
    prog.tools().ShowReportPage(title, header + lines);
}

void Favorites::FavoriteChangesArcade()
{
    ShowChanges(QStringLiteral("arcadechanges.txt"), QStringLiteral("Favorite Arcade Machine Changes"));
}

void Favorites::FavoriteChangesOther()
{
    ShowChanges(QStringLiteral("otherchanges.txt"), QStringLiteral("Favorite Other Machine Changes"));
}

}  // namespace launch
