#include "core/set_aside.h"

#include <QFile>
#include <QFileInfo>

namespace core {

SetAsideResult SetAside(const QString& file)
{
    SetAsideResult out;
    for (int n = 0; n <= 99; ++n) {
        const QString target = n == 0 ? file + QStringLiteral(".bad") : QStringLiteral("%1.%2.bad").arg(file).arg(n);
        // QFileInfo::exists does not see a dangling symbolic link, so that case is checked
        // separately; either way the name is passed over, so no existing entry is ever replaced.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
        QFile f(file);
        // Only the first free name is tried: a failed rename ends the search with its error rather
        // than trying the next name.
        if (f.rename(target)) {
            out.ok = true;
            out.path = target;
        } else {
            out.error = f.errorString();
        }
        return out;
    }
    out.error = QStringLiteral("every name from %1.bad to %1.99.bad is taken").arg(QFileInfo(file).fileName());
    return out;
}

}  // namespace core
