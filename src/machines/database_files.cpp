#include "machines/database_files.h"

#include "core/atomic_file.h"
#include "core/link_chain.h"
#include "core/whole_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace machines {

namespace {

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The file opened read-only, only a regular one (core::OpenRegularFile).
int OpenDatabaseFile(const QString& path)
{
    QString why;
    int err = 0;
    const int fd = core::OpenRegularFile(path, &why, &err);
    if (fd < 0) throw DatabaseFileError(QStringLiteral("Cannot read %1: %2").arg(path, why), err == ENOENT);
    return fd;
}

}  // namespace

core::LargeFileBytes ReadInputFile(const QString& path)
{
    QString why;
    std::optional<core::LargeFileBytes> read = core::ReadLargeFile(path, &why);
    // The folder hint of a missing input: the reason alone does not tell it.
    if (!read) throw DatabaseFileError(QStringLiteral("Cannot read %1: %2").arg(path, why), !QFileInfo::exists(path));
    return *std::move(read);
}

std::vector<core::PendingFile> WritePendingFiles(const std::vector<std::pair<QString, std::vector<QByteArray>>>& files)
{
    // They are written side by side and each starts on its way to the disk at
    // once, so the syncs of the commits find little left to do.
    std::vector<core::PendingFile> pending;
    for (const auto& file : files) pending.emplace_back(file.first);
    std::vector<QString> errors(files.size());
    auto write = [&](size_t i) {
        QString error;
        bool ok = pending[i].Open(&error);
        for (const QByteArray& part : files[i].second) ok = ok && pending[i].Write(part, &error);
        if (ok) pending[i].StartWriteback();
        else errors[i] = QStringLiteral("Cannot write %1: %2").arg(files[i].first, error);
    };
    std::vector<std::thread> writers;
    for (size_t i = 1; i < files.size(); ++i) writers.emplace_back(write, i);
    if (!files.empty()) write(0);
    for (std::thread& t : writers) t.join();
    for (const QString& error : errors)
        if (!error.isEmpty()) throw DatabaseFileError(error);
    return pending;
}

void CommitPendingFiles(std::vector<core::PendingFile>& pending)
{
    QString error;
    if (!core::PendingFile::CommitAll(pending, &error)) {
        const auto failed = std::find_if(pending.begin(), pending.end(), [](const core::PendingFile& f) { return !f.committed(); });
        throw DatabaseFileError(QStringLiteral("Cannot replace %1: %2").arg(failed->target(), error));
    }
}

void WriteFilesAtomically(const std::vector<std::pair<QString, std::vector<QByteArray>>>& files)
{
    // All are written before the first replaces its target.
    std::vector<core::PendingFile> pending = WritePendingFiles(files);
    CommitPendingFiles(pending);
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

void KeepLastCopy(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        throw DatabaseFileError(QStringLiteral("Cannot read %1: file not found").arg(from), true);
    // As the atomic writer does: the links at `to` stay, the file at the end of
    // their chain is replaced. A loop of links, or a device or a FIFO there, is
    // left to the copy below, which refuses it and says why.
    const QString target = core::LinkChainEnd(to);
    const QByteArray source = QFile::encodeName(from);
    const QByteArray destination = QFile::encodeName(target);
    for (int attempt = 0; !target.isEmpty() && attempt < 8; ++attempt) {
        const QByteArray temp = QFile::encodeName(core::RandomTemporaryName(target));
        // The file `from` names, not a link it may be.
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            break;  // no links here: a copy of the bytes
        }
        if (core::IsDeviceOrFifo(target) || std::rename(temp.constData(), destination.constData()) != 0) {
            ::unlink(temp.constData());
            break;
        }
        // When `to` already is the file itself (a copy kept before a rebuild
        // that failed), the rename does nothing and the temporary name stays.
        ::unlink(temp.constData());
        // The data is the file's, synced when it was written; the new name reaches the
        // disk with the folder, synced when the files rebuilt after the copy replace theirs.
        return;
    }
    CopyFileAtomically(from, to);
}

FileReader::FileReader(const QString& path) : path_(path)
{
    fd_ = OpenDatabaseFile(path);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        throw DatabaseFileError(QStringLiteral("Cannot read %1: %2").arg(path, systemError(err)));
    }
    size_ = qint64(st.st_size);
}

FileReader::~FileReader() { ::close(fd_); }

qsizetype FileReader::ReadAt(qint64 offset, char* into, qsizetype size) const
{
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd_, into + got, size_t(size - got), off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw DatabaseFileError(QStringLiteral("Cannot read %1: %2").arg(path_, systemError(errno)));
        if (n == 0) break;
        got += qsizetype(n);
    }
    return got;
}

QByteArray ReadFileTail(const QString& path, qsizetype size)
{
    QFile f;
    QString why;
    int err = 0;
    if (!core::OpenRegularFile(f, path, QIODevice::ReadOnly, &why, &err))
        throw DatabaseFileError(QStringLiteral("Cannot read %1: %2").arg(path, why), err == ENOENT);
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
