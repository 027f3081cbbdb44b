#include "machines/database_files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace machines {

namespace {

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DatabaseFileError(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString why = f.errorString();
        f.close();
        QFile::remove(path);
        throw DatabaseFileError(QStringLiteral("Cannot write %1: %2").arg(path, why));
    }
}

}  // namespace

MappedFile::MappedFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        throw DatabaseFileError(QStringLiteral("Cannot read %1: %2").arg(path, systemError(err)), err == ENOENT);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw DatabaseFileError(QStringLiteral("Cannot read %1: not a file").arg(path));
    }
    size_ = qsizetype(st.st_size);
    if (size_ > 0) {
        void* m = ::mmap(nullptr, size_t(size_), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (m != MAP_FAILED) {
            ::madvise(m, size_t(size_), MADV_SEQUENTIAL);
            map_ = m;
            data_ = static_cast<const char*>(m);
        } else {
            QFile f;
            if (!f.open(fd, QIODevice::ReadOnly)) {
                ::close(fd);
                throw DatabaseFileError(QStringLiteral("Cannot read %1").arg(path));
            }
            fallback_ = f.readAll();
            data_ = fallback_.constData();
            size_ = fallback_.size();
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (map_) ::munmap(map_, size_t(size_));
}

void ReplaceFile(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const int err = errno;
        throw DatabaseFileError(QStringLiteral("Cannot replace %1: %2").arg(to, systemError(err)));
    }
}

void WriteFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files)
{
    std::vector<QString> written;
    try {
        for (const auto& [path, bytes] : files) {
            const QString tmp = path + QStringLiteral(".tmp");
            writeWhole(tmp, bytes);
            written.push_back(tmp);
        }
    } catch (...) {
        for (const QString& tmp : written) QFile::remove(tmp);
        throw;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            ReplaceFile(written[i], files[i].first);
        } catch (...) {
            for (size_t j = i; j < written.size(); ++j) QFile::remove(written[j]);
            throw;
        }
    }
}

void CopyFileAtomically(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        throw DatabaseFileError(QStringLiteral("Cannot read %1: file not found").arg(from), true);
    const QString tmp = to + QStringLiteral(".tmp");
    QFile::remove(tmp);
    QFile in(from);
    if (!in.copy(tmp)) {
        QFile::remove(tmp);
        throw DatabaseFileError(QStringLiteral("Cannot copy %1 to %2: %3").arg(from, to, in.errorString()));
    }
    try {
        ReplaceFile(tmp, to);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
}

}  // namespace machines
