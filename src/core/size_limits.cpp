/*
 * Formats a byte count in the largest unit that divides it exactly.
 */
#include "core/size_limits.h"

namespace core {

QString SizeText(qint64 bytes)
{
    // E.g. 1536 is no whole KB, so it reads "1536 bytes"; 2048 reads "2 KB".
    for (const auto& [unit, name] : {std::pair{qint64(1) << 30, "GB"}, {qint64(1) << 20, "MB"}, {qint64(1) << 10, "KB"}})
        if (bytes >= unit && bytes % unit == 0) return QStringLiteral("%1 %2").arg(bytes / unit).arg(QLatin1String(name));
    return QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace core
