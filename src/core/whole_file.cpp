/*
 * Opens only regular files and reads them within byte bounds. ReadToEnd streams an open QFile in
 * chunks to a callback and stops at a failed read, a refusing callback or more than its size plus
 * the text limit. ReadWholeFile gathers those chunks into one array; ReadLargeFile reads the
 * stated size into large memory and falls back to ReadWholeFile when the file proves longer.
 */
#include "core/whole_file.h"

#include "core/size_limits.h"
#include "platform/large_memory.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

int OpenRegularFile(const QString& path, QString* error, int* err)
{
    // Reports a failure through the optional out-parameters; number 0 means the path is no regular
    // file and gives "not a file".
    const auto failed = [&](int number) {
        if (error) *error = number ? QString::fromLocal8Bit(std::strerror(number)) : QStringLiteral("not a file");
        if (err) *err = number;
        return -1;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return failed(errno);
    if (!S_ISREG(st.st_mode)) return failed(0);
    // O_NONBLOCK keeps the open from waiting for a writer should the path have become a FIFO since
    // the stat; O_CLOEXEC keeps the descriptor out of started programs.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failed(errno);
    // The descriptor is checked again, as the path may have been replaced between the stat and the
    // open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(0);
    }
    return fd;
}

bool OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* error, int* err)
{
    const int fd = OpenRegularFile(path, error, err);
    if (fd < 0) return false;
    // On success the QFile closes the descriptor; otherwise it is closed here and EIO reported.
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    if (error) *error = file.errorString();
    if (err) *err = EIO;
    return false;
}

bool ReadToEnd(QFile& file, const std::function<bool(QByteArrayView)>& piece, QString* error)
{
    // A file's size bounds what it gives, with room for one that grows while it
    // is read; a file whose size says nothing (one of /proc reads as size 0, and
    // some never end) is read no further than that room.
    const qint64 size = std::max<qint64>(file.size() - file.pos(), 0);
    // E.g. with 1000 bytes left to read, the read fails once more than 1000 bytes plus 64 MB have
    // come.
    const qint64 limit = size + kTextLimitBytes;
    // One read more than the size tells the end at once.
    QByteArray buffer(qsizetype(std::clamp<qint64>(size + 1, 4096, qint64(1) << 20)), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0) {
            if (error) *error = file.errorString();
            return false;
        }
        if (n == 0) return true;
        total += n;
        if (total > limit) {
            if (error)
                *error = QStringLiteral("no end found within %1 past its size of %2")
                             .arg(SizeText(kTextLimitBytes), SizeText(size));
            return false;
        }
        if (!piece(QByteArrayView(buffer.constData(), n))) return false;
    }
}

std::optional<QByteArray> ReadWholeFile(const QString& path, QString* error)
{
    QFile file;
    if (!OpenRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered, error)) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(qsizetype(std::max<qint64>(file.size(), 0)));
    if (!ReadToEnd(file, [&bytes](QByteArrayView piece) { bytes.append(piece); return true; }, error))
        return std::nullopt;
    return bytes;
}

std::optional<LargeFileBytes> ReadLargeFile(const QString& path, QString* error)
{
    QFile file;
    if (OpenRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered, error)) {
        const qint64 size = file.size();
        if (size < 0) {
            if (error) *error = file.errorString();
            return std::nullopt;
        }
        const auto n = static_cast<std::size_t>(size);
        // The deleter frees the block with the same size it was allocated with.
        std::shared_ptr<char> memory(static_cast<char*>(platform::AllocateLarge(n)),
                                    [n](char* p) { platform::FreeLarge(p, n); });
        qint64 got = 0;
        while (got < size) {
            const qint64 r = file.read(memory.get() + got, size - got);
            // A file that shrank ends the loop at 0 and keeps what was read.
            if (r <= 0) break;
            got += r;
        }
        if (file.error() == QFileDevice::NoError) {
            // A file that grew while it was read is read again, whole.
            // (Eight bytes: some files of /proc are read only in such steps.)
            char more[8];
            // A further read is tried only when the stated size came in full; any byte from it
            // means the file grew.
            if (got == size && file.read(more, sizeof more) > 0) {
                std::optional<QByteArray> whole = ReadWholeFile(path, error);
                if (!whole) return std::nullopt;
                // No memory is kept: the array owns its bytes.
                return LargeFileBytes{*std::move(whole), {}};
            }
            if (file.error() == QFileDevice::NoError)
                return LargeFileBytes{QByteArray::fromRawData(memory.get(), qsizetype(got)), std::move(memory)};
        }
        if (error) *error = file.errorString();
    }
    return std::nullopt;
}

}  // namespace core
