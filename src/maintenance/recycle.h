// What the deleting operations share: the error a failed file action throws,
// its permission wording, and the paths they build from a folder option and a
// machine name.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace maintenance {

// A file action that failed (a move to the trash, a folder created, a file
// moved). `access` marks a permission problem, which the messages follow with
// the permission advice.
class FileActionError : public std::runtime_error {
public:
    FileActionError(const QString& description, bool access)
        : std::runtime_error(description.toStdString()), access(access) {}
    bool access;
};

// The advice after a permission problem, two line breaks after the description.
QString PermissionAdvice();
// The same with "may be" (the unneeded-file removal).
QString PermissionAdviceMay();

// Is the system's error text, or a folder we cannot write, a permission problem?
bool IsAccessError(const QString& errorText, const QString& path);

// <folder>/<name>, without doubling a "/" the folder already ends in.
QString JoinPath(const QString& folder, const QString& name);

// A machine name that must not be put into a path: empty, ".", "..", holding a
// "/", or a wild card that would match other machines' files.
bool UnsafeName(const QString& name);
// Why nothing is deleted for such a name, in one line.
QString UnsafeNameMessage(const QString& name);

// The plain files of a folder whose names match a "*" and "?" pattern (case
// as on disk), hidden ones included, as full paths in name order.
QStringList MatchingFiles(const QString& folder, const QString& pattern);

// Creates one folder (its parent must exist). Throws FileActionError.
void MakeFolder(const QString& path);

}  // namespace maintenance
