#include "machines/software_lists.h"

#include "core/program.h"
#include "core/shared_procedures.h"

#include <QDir>
#include <QFile>

namespace machines {

SoftwareLists::SoftwareLists(Program& prog) : prog_(prog) {}

SoftwareLists::~SoftwareLists() = default;

void SoftwareLists::KillSoftsOther(const QString& machine)
{
    if (prog_.g.strDataPath.isEmpty()) return;
    const QString soft = prog_.g.strDataPath + QStringLiteral("/output/soft/");
    if (!machine.isEmpty()) {
        if (!IsPathLikeName(machine)) QFile::remove(soft + machine + QStringLiteral(".txt"));
        return;
    }
    const QDir dir(soft);
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) QFile::remove(dir.filePath(name));
}

}  // namespace machines
