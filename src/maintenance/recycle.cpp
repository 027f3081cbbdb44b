/*
 * Provides what the deleting operations share: permission wording and detection, path joining,
 * machine-name screening, pattern listing of a folder, folder creation, and
 * Maintenance::RecycleFile. Creating a folder and moving to the trash both turn a failure into a
 * FileActionError. The access flag comes from errno for mkdir, and from the error text or the
 * parent folder's writability for the trash.
 */
#include "maintenance/recycle.h"

#include "core/program.h"
#include "core/shared_procedures.h"
#include "maintenance/maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using core::IsPathLikeName;

namespace maintenance {

namespace {

// Converts a system error number into the C library's message, decoded from the local 8-bit
// encoding.
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

QString PermissionAdvice()
{
    return QStringLiteral("Looks like write permission is needed to perform this action.  Give your user write "
                          "permission on the folder and try again.");
}

QString PermissionAdviceMay()
{
    return QStringLiteral("Looks like write permission may be needed to perform this action.  Give your user write "
                          "permission on the folder and try again.");
}

// Two tests run in turn. A known permission phrase anywhere in the text, in any letter case,
// answers true. Otherwise the answer is true only when the path's parent folder exists but cannot
// be written.
bool IsAccessError(const QString& errorText, const QString& path)
{
    // Qt reports EACCES as "Permission denied"; the others as the system words them.
    for (const QString& text : {QStringLiteral("Permission denied"), systemText(EACCES), systemText(EPERM),
                                systemText(EROFS)})
        if (errorText.contains(text, Qt::CaseInsensitive)) return true;
    // For "/roms/a/x.zip" this checks "/roms/a".
    const QFileInfo parent(QFileInfo(path).absolutePath());
    return parent.exists() && !parent.isWritable();
}

QString JoinPath(const QString& folder, const QString& name)
{
    // JoinPath("/roms/", "x") and JoinPath("/roms", "x") both give "/roms/x".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool UnsafeName(const QString& name)
{
    return IsPathLikeName(name) || name.contains(u'*') || name.contains(u'?');
}

QString UnsafeNameMessage(const QString& name)
{
    // Quoted, so that an empty name or a lone "." can be seen.
    return QStringLiteral("Gallivex cannot delete files for this machine name: \"%1\"").arg(name);
}

QStringList MatchingFiles(const QString& folder, const QString& pattern)
{
    QStringList paths;
    if (folder.isEmpty()) return paths;
    QString escaped = pattern;
    // QDir wildcards treat "[" as the start of a character set; "[[]" matches a literal "[", so
    // "a[1].png" is still found by "*.png".
    escaped.replace(u'[', QStringLiteral("[[]"));  // "[" is an ordinary character in a file name
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({escaped}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name);
    for (const QString& name : names) paths << JoinPath(folder, name);
    return paths;
}

void MakeFolder(const QString& path)
{
    // Mode 0777 is narrowed by the process umask; mkdir returns 0 on success.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) return;
    // Saved at once, before the QString work that follows can change errno.
    const int error = errno;
    throw FileActionError(QStringLiteral("Cannot create the folder %1: %2").arg(path, systemText(error)),
                          error == EACCES || error == EPERM || error == EROFS);
}

void Maintenance::RecycleFile(const QString& path)
{
    QString errorText;
    // The error text from moveToTrash feeds both the message and IsAccessError.
    if (prog_.services.desktop.moveToTrash(path, &errorText)) return;
    throw FileActionError(QStringLiteral("Cannot move %1 to the trash: %2").arg(path, errorText),
                          IsAccessError(errorText, path));
}

}  // namespace maintenance
