/*
 * Writes the cached options.ini and spaces its sections; if either step fails, a critical box
 * names the file and the reason, and the answer is false.
 */
#include "core/save_options.h"

#include "core/ini_file.h"
#include "core/program.h"

namespace core {

bool SaveOptions(Program& prog)
{
    const QString& file = prog.g.strOptionsIni;
    QString why;
    if (prog.ini.Flush(file, &why) && INISpacing(file, &why)) return true;
    prog.MsgBox(QStringLiteral("Cannot write %1: %2").arg(file, why), platform::Icon::Critical);
    return false;
}

}  // namespace core
