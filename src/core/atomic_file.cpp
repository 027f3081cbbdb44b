#include "core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace core {

namespace {

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

const QRegularExpression& temporaryName()
{
    static const QRegularExpression re(QStringLiteral("^\\..+\\.gallivex-[A-Za-z0-9]{6}$"));
    return re;
}

int syncPath(const QByteArray& path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

}  // namespace

QString TemporaryFileTemplate(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".gallivex-XXXXXX");
}

bool IsTemporaryFileName(const QString& fileName) { return temporaryName().match(fileName).hasMatch(); }

void RemoveLeftoverTemporaryFiles(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
            if (!IsTemporaryFileName(name)) continue;
            const QByteArray path = QFile::encodeName(dir.filePath(name));
            const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;
            // Held by a writer that is still running (this copy or another one).
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.constData());
            ::close(fd);
        }
    }
}

PendingFile::PendingFile(const QString& target)
{
    QFileInfo info(target);
    if (info.isSymLink()) info = QFileInfo(info.symLinkTarget());
    target_ = info.absoluteFilePath();
}

PendingFile::~PendingFile() { Discard(); }

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, QString())),
      fd_(std::exchange(other.fd_, -1)),
      committed_(other.committed_)
{
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        target_ = std::move(other.target_);
        temp_ = std::exchange(other.temp_, QString());
        fd_ = std::exchange(other.fd_, -1);
        committed_ = other.committed_;
    }
    return *this;
}

bool PendingFile::fail(QString* error, int err)
{
    if (error) *error = systemError(err);
    return false;
}

void PendingFile::closeFd()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool PendingFile::Open(QString* error)
{
    if (committed_) return fail(error, EINVAL);
    if (fd_ >= 0) return true;
    if (!temp_.isEmpty()) {
        // Reopened after Commit failed or after others rewrote it by path.
        fd_ = ::open(QFile::encodeName(temp_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd_ < 0) return fail(error, errno);
        ::flock(fd_, LOCK_EX | LOCK_NB);
        return true;
    }
    QByteArray name = QFile::encodeName(TemporaryFileTemplate(target_));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, errno);
    // Marks it as in use for a clean-up of leftovers (a file system without locks just does not say).
    ::flock(fd, LOCK_EX | LOCK_NB);
    fd_ = fd;
    temp_ = QFile::decodeName(name);
    return true;
}

bool PendingFile::Write(QByteArrayView bytes, QString* error)
{
    if (!Open(error)) return false;
    // Every write is checked: a short write (full disk, size limit) must not
    // pass for success, or the file would be replaced with a stub.
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(error, n < 0 ? errno : ENOSPC);
        p += n;
        left -= n;
    }
    return true;
}

bool PendingFile::CopyFrom(const QString& source, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = in.errorString();
        return false;
    }
    if (!Open(error)) return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (!Write(chunk, error)) return false;
    if (in.error() != QFileDevice::NoError) {
        if (error) *error = in.errorString();
        return false;
    }
    return true;
}

bool PendingFile::Commit(QString* error)
{
    if (!Open(error)) return false;
    // The file stays open, and so locked, until it has its name.
    const auto fail = [&](int err) {
        closeFd();
        return this->fail(error, err);
    };
    // Synced by its path: whoever rewrote it since may have put a new file there.
    const QByteArray temp = QFile::encodeName(temp_);
    if (const int err = syncPath(temp, O_RDONLY)) return fail(err);
    struct stat st {};
    const QByteArray target = QFile::encodeName(target_);
    const mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (::chmod(temp.constData(), mode) != 0) return fail(errno);
    if (std::rename(temp.constData(), target.constData()) != 0) return fail(errno);
    closeFd();
    committed_ = true;
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    syncPath(QFile::encodeName(QFileInfo(target_).absolutePath()), O_RDONLY | O_DIRECTORY);
    return true;
}

void PendingFile::StartWriteback()
{
#ifdef SYNC_FILE_RANGE_WRITE
    if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void PendingFile::Discard()
{
    if (!committed_ && !temp_.isEmpty()) ::unlink(QFile::encodeName(temp_).constData());
    closeFd();
    temp_.clear();
}

}  // namespace core

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    core::PendingFile file(path);
    return file.Write(bytes, error) && file.Commit(error);
}
