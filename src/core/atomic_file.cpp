#include "core/atomic_file.h"

#include "core/link_chain.h"
#include "core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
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

bool IsDeviceOrFifo(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

QString TemporaryFileTemplate(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".gallivex-XXXXXX");
}

QString RandomTemporaryName(const QString& target)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = TemporaryFileTemplate(target);
    for (qsizetype i = name.size() - 6; i < name.size(); ++i)
        name[i] = QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return name;
}

bool IsTemporaryFileName(const QString& fileName) { return temporaryName().match(fileName).hasMatch(); }

void RemoveLeftoverTemporaryFiles(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
            if (!IsTemporaryFileName(name)) continue;
            const QByteArray path = QFile::encodeName(dir.filePath(name));
            // Only a regular file can be ours; opening a pipe for reading would
            // wait for a writer, so nothing else is opened (and what was opened
            // is checked again, in case the name changed hands meanwhile).
            struct stat st {};
            if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            // Held by a writer that is still running (this copy or another one).
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                ::unlink(path.constData());
            ::close(fd);
        }
    }
}

PendingFile::PendingFile(const QString& target)
{
    target_ = LinkChainEnd(target, &targetError_);
    if (target_.isEmpty()) target_ = QFileInfo(target).absoluteFilePath();
}

PendingFile::~PendingFile() { Discard(); }

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)),
      targetError_(std::move(other.targetError_)),
      temp_(std::exchange(other.temp_, QString())),
      fd_(std::exchange(other.fd_, -1)),
      committed_(other.committed_),
      started_(std::move(other.started_)),
      soFar_(std::move(other.soFar_))
{
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        target_ = std::move(other.target_);
        targetError_ = std::move(other.targetError_);
        temp_ = std::exchange(other.temp_, QString());
        fd_ = std::exchange(other.fd_, -1);
        committed_ = other.committed_;
        started_ = std::move(other.started_);
        soFar_ = std::move(other.soFar_);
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
    // A loop of links names no file to replace.
    if (!targetError_.isEmpty()) {
        if (error) *error = targetError_;
        return false;
    }
    // Nothing is made beside a device or a FIFO named as the target, which the
    // rename would put a file in place of (over a folder the rename fails).
    if (IsDeviceOrFifo(target_)) {
        if (error) *error = QStringLiteral("not a file");
        return false;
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
    // A sync begun before these bytes does not cover them.
    if (started_.valid()) started_.wait();
    started_ = {};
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
    // Through the one open: a FIFO would hold the copy for ever and a device
    // would fill the disk. Nothing is made beside the target before the source is open.
    QFile in;
    if (!OpenRegularFile(in, source, QIODevice::ReadOnly, error)) return false;
    if (!Open(error)) return false;
    return ReadToEnd(in, [this, error](QByteArrayView piece) { return Write(piece, error); }, error);
}

bool PendingFile::Commit(QString* error, bool syncFolder)
{
    if (!Open(error)) return false;
    // The file stays open, and so locked, until it has its name.
    // Synced by its path: whoever rewrote it since may have put a new file there.
    if (const int err = sync()) return failClosed(error, err);
    if (!replaceTarget(error)) return false;
    // The rename itself reaches the disk with the folder.
    if (syncFolder) syncPath(QFile::encodeName(QFileInfo(target_).absolutePath()), O_RDONLY | O_DIRECTORY);
    return true;
}

bool PendingFile::failClosed(QString* error, int err)
{
    closeFd();
    return fail(error, err);
}

bool PendingFile::replaceTarget(QString* error)
{
    // The file may have been open for long (a whole MAME run): what stands at
    // the target now is looked at again.
    if (IsDeviceOrFifo(target_)) {
        closeFd();
        if (error) *error = QStringLiteral("not a file");
        return false;
    }
    const QByteArray temp = QFile::encodeName(temp_);
    struct stat st {};
    const QByteArray target = QFile::encodeName(target_);
    const mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (::chmod(temp.constData(), mode) != 0) return failClosed(error, errno);
    if (std::rename(temp.constData(), target.constData()) != 0) return failClosed(error, errno);
    closeFd();
    committed_ = true;
    temp_.clear();
    return true;
}

bool PendingFile::CommitAll(std::vector<PendingFile>& files, QString* error)
{
    for (PendingFile& f : files)
        if (!f.Open(error)) return false;
    // The syncs wait for the disk: side by side, they share its flushes.
    std::vector<int> errors(files.size(), 0);
    std::vector<std::thread> syncs;
    for (size_t i = 1; i < files.size(); ++i)
        syncs.emplace_back([&files, &errors, i] { errors[i] = files[i].sync(); });
    if (!files.empty()) errors[0] = files[0].sync();
    for (std::thread& t : syncs) t.join();
    std::vector<QString> folders;
    for (size_t i = 0; i < files.size(); ++i) {
        if (errors[i]) return files[i].failClosed(error, errors[i]);
        if (!files[i].replaceTarget(error)) return false;
        const QString folder = QFileInfo(files[i].target_).absolutePath();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const QString& folder : folders) syncPath(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY);
    return true;
}

void PendingFile::StartWriteback()
{
#ifdef SYNC_FILE_RANGE_WRITE
    if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void PendingFile::SyncSoFar()
{
    if (temp_.isEmpty() || committed_) return;
    if (soFar_.valid() && soFar_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    soFar_ = std::async(std::launch::async, [path = QFile::encodeName(temp_)] { return syncPath(path, O_RDONLY); });
}

int PendingFile::sync()
{
    if (started_.valid()) return started_.get();
    return syncPath(QFile::encodeName(temp_), O_RDONLY);
}

void PendingFile::StartSync()
{
    if (temp_.isEmpty() || committed_) return;
    if (started_.valid()) started_.wait();
    started_ = std::async(std::launch::async, [path = QFile::encodeName(temp_)] { return syncPath(path, O_RDONLY); });
}

void PendingFile::Discard()
{
    if (started_.valid()) started_.wait();
    started_ = {};
    if (soFar_.valid()) soFar_.wait();
    soFar_ = {};
    if (!committed_ && !temp_.isEmpty()) ::unlink(QFile::encodeName(temp_).constData());
    closeFd();
    temp_.clear();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    PendingFile file(path);
    return file.Write(bytes, error) && file.Commit(error);
}

}  // namespace core
