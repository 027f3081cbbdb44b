#include "machines/database_files.h"

#include "core/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace machines {

namespace {

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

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

void WriteFilesAtomically(const std::vector<std::pair<QString, std::vector<QByteArray>>>& files)
{
    // All are written before the first replaces its target.
    std::vector<core::PendingFile> pending;
    QString error;
    for (const auto& [path, parts] : files) {
        pending.emplace_back(path);
        bool ok = pending.back().Open(&error);
        for (const QByteArray& part : parts) ok = ok && pending.back().Write(part, &error);
        if (!ok) throw DatabaseFileError(QStringLiteral("Cannot write %1: %2").arg(path, error));
        // On its way to the disk while the next ones are written: the syncs below wait less.
        pending.back().StartWriteback();
    }
    for (core::PendingFile& file : pending)
        if (!file.Commit(&error))
            throw DatabaseFileError(QStringLiteral("Cannot replace %1: %2").arg(file.target(), error));
}

void WriteFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files)
{
    std::vector<std::pair<QString, std::vector<QByteArray>>> whole;
    for (const auto& [path, bytes] : files) whole.push_back({path, {bytes}});
    WriteFilesAtomically(whole);
}

void CopyFileAtomically(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        throw DatabaseFileError(QStringLiteral("Cannot read %1: file not found").arg(from), true);
    core::PendingFile copy(to);
    QString error;
    if (!copy.CopyFrom(from, &error) || !copy.Commit(&error))
        throw DatabaseFileError(QStringLiteral("Cannot copy %1 to %2: %3").arg(from, to, error));
}

void ReadFileInPieces(const QString& path, qsizetype piece, const std::function<char*(qsizetype)>& room,
                      const std::function<void(qsizetype)>& got)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        throw DatabaseFileError(QStringLiteral("Cannot read %1: %2").arg(path, systemError(err)), err == ENOENT);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw DatabaseFileError(QStringLiteral("Cannot read %1: not a file").arg(path));
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    while (true) {
        char* into = room(piece);
        ssize_t n;
        do n = ::read(fd, into, size_t(piece));
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            const int err = errno;
            got(0);
            throw DatabaseFileError(QStringLiteral("Cannot read %1: %2").arg(path, systemError(err)));
        }
        got(qsizetype(n));
        if (n == 0) return;
    }
}

QByteArray ReadFileTail(const QString& path, qsizetype size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseFileError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()),
                                f.error() == QFileDevice::OpenError && !QFileInfo::exists(path));
    const qint64 total = f.size();
    const qint64 from = qMax<qint64>(0, total - size);
    if (!f.seek(from)) throw DatabaseFileError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    return f.read(total - from);
}

FileStamp FileStamp::of(const QString& path)
{
    struct stat st {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = qint64(st.st_ino);
    return stamp;
}

}  // namespace machines
