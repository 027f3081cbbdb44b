#include "core/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QFileInfo target(path);
    if (target.isSymLink()) target = QFileInfo(target.symLinkTarget());
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) return fail(tmp.errorString());
    // Every write is checked: QSaveFile lets a short write (full disk, size
    // limit) pass for success, which would replace the file with a stub.
    const int fd = tmp.handle();
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC)));
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const QFile::Permissions perms = target.exists()
        ? QFile::permissions(target.absoluteFilePath())
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
              QFile::ReadOther;
    tmp.setPermissions(perms);
    if (::rename(QFile::encodeName(tmp.fileName()).constData(),
                 QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    tmp.setAutoRemove(false);
    return true;
}
