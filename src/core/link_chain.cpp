#include "core/link_chain.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// `path` with its folder as the kernel reaches it: a ".." after a linked
// folder goes up from where that link leads, which a cleaning of the text
// alone would not give.
QString physicalPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    char folder[PATH_MAX];
    if (slash <= 0 || !::realpath(QFile::encodeName(path.left(slash)).constData(), folder)) return path;
    const QString name = path.mid(slash + 1);
    const QString real = QFile::decodeName(folder);
    return real == QLatin1String("/") ? real + name : real + QLatin1Char('/') + name;
}

}  // namespace

QString LinkChainEnd(const QString& path, QString* error)
{
    QString at = QFileInfo(path).absoluteFilePath();
    for (int links = 0;; ++links) {
        const QByteArray name = QFile::encodeName(at);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        if (links == kMostLinksInAChain) break;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), target, sizeof target);
        if (n <= 0 || n == ssize_t(sizeof target)) return at;  // changed meanwhile: the rewrite finds out
        const QString next = QFile::decodeName(QByteArray(target, qsizetype(n)));
        at = physicalPath(next.startsWith(QLatin1Char('/')) ? next
                                                            : at.left(at.lastIndexOf(QLatin1Char('/')) + 1) + next);
    }
    if (error) *error = QString::fromLocal8Bit(std::strerror(ELOOP));
    return {};
}

}  // namespace core
