#include "settings/mame_data_folders.h"

#include "core/exec_cmd.h"
#include "core/mame_config.h"
#include "core/program.h"

#include <QDir>
#include <QFileInfo>

using core::Folder;
using core::Globals;

namespace settings {

bool NamesNoMameFolder(const QString& value, const QString& mameFolder, bool emptyToo)
{
    const QStringList elements = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (elements.isEmpty()) return emptyToo;
    if (mameFolder.isEmpty()) return false;  // nothing to judge a relative folder by
    for (const QString& e : elements) {
        if (QDir::isAbsolutePath(e) || e.startsWith(QLatin1Char('$'))) return false;
        if (QFileInfo(mameFolder + QLatin1Char('/') + e).isDir()) return false;
    }
    return true;
}

QString MameDataFolders::Resolve(const QString& option, const QString& value, bool emptyToo)
{
    if (!NamesNoMameFolder(value, prog_.g.strPath[Folder::MAME], emptyToo)) return value;
    const QString own = config().value(option);
    return own.isEmpty() ? value : own;
}

const QHash<QString, QString>& MameDataFolders::config()
{
    const Globals& g = prog_.g;
    const QFileInfo exe(g.strPath[Folder::MAME] + QLatin1Char('/') + g.strExecutable);
    if (options_ && exe.absoluteFilePath() == executable_ && exe.size() == size_ && exe.lastModified() == modified_)
        return *options_;
    // While another run waits the runner refuses: MAME is asked next time.
    static const QHash<QString, QString> none;
    if (!mayAsk_ || g.strExecutable.isEmpty() || prog_.runner().running()) return none;
    // A MAME that cannot be asked leaves the values as they are; its start says why.
    options_ = core::ParseShowConfig(core::MameShowConfig(prog_, exe.absoluteFilePath(), g.strPath[Folder::MAME]).text);
    executable_ = exe.absoluteFilePath();
    size_ = exe.size();
    modified_ = exe.lastModified();
    return *options_;
}

}  // namespace settings
