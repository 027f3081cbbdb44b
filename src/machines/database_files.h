// File handling shared by the database build and the category refresh: small
// inputs read whole into memory, the listing read at any offset, and every
// database written through the checked atomic writer (a temporary file beside
// it, synced, renamed over the old file only when complete).
#pragma once

#include "core/atomic_file.h"
#include "core/whole_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace machines {

// A file that could not be read, written or renamed. `notFound` tells a
// missing input from other failures.
class DatabaseFileError : public std::runtime_error {
public:
    DatabaseFileError(const QString& description, bool notFound = false)
        : std::runtime_error(description.toStdString()), description(description), notFound(notFound) {}
    QString description;
    bool notFound;
};

// A whole input file (other.txt, catver.ini, a database the refresh rewrites)
// read into memory, never mapped: another process may cut it short while it is
// used (a new catver.ini copied over the old one), and a map would then end the
// program (SIGBUS). A file cut while it is read gives what was read. Throws
// DatabaseFileError when the file cannot be opened or read.
core::LargeFileBytes ReadInputFile(const QString& path);

// Writes each file through its own temporary file and, once all are written
// and synced, renames them over their targets. On failure the temporary files
// are removed, every target keeps its old content, and DatabaseFileError is thrown.
void WriteFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files);
// The same for files given in parts, each file the parts one after the other.
void WriteFilesAtomically(const std::vector<std::pair<QString, std::vector<QByteArray>>>& files);

// WriteFilesAtomically in two steps, for work done between them: every file
// written beside its target (nothing replaced yet; DatabaseFileError when one
// cannot be), then all committed together (CommitAll; DatabaseFileError naming
// the first that could not be, the ones before it are in place).
std::vector<core::PendingFile> WritePendingFiles(const std::vector<std::pair<QString, std::vector<QByteArray>>>& files);
void CommitPendingFiles(std::vector<core::PendingFile>& pending);

// Copies `from` to `to` through the atomic writer; `to` keeps its old content on failure.
void CopyFileAtomically(const QString& from, const QString& to);
// The same for the copies kept of the databases and the listing before they are
// rebuilt: the copy shares the file's data (a hard link) where the file system
// allows. Every writer of those files replaces them whole, by a rename, never
// in place, so the copy keeps the old bytes. Its folder is not synced here: the
// rebuilt files, committed in the same folder, sync it.
void KeepLastCopy(const QString& from, const QString& to);

// A file read at any offset, by several threads at once.
class FileReader {
public:
    // Throws DatabaseFileError when the file cannot be opened or is no file.
    explicit FileReader(const QString& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    qint64 size() const { return size_; }
    // Up to `size` bytes from `offset` into `into`: fewer only where the file
    // ends. Throws DatabaseFileError when the read fails.
    qsizetype ReadAt(qint64 offset, char* into, qsizetype size) const;

private:
    QString path_;
    int fd_ = -1;
    qint64 size_ = 0;
};

// The last `size` bytes of a file (fewer when it is shorter); throws DatabaseFileError.
QByteArray ReadFileTail(const QString& path, qsizetype size);

// Tells whether a file is still the one seen before: its size, its change time and its inode.
struct FileStamp {
    qint64 size = -1, modifiedNs = 0, inode = 0;
    static FileStamp of(const QString& path);
    bool valid() const { return size >= 0; }
    bool operator==(const FileStamp& o) const = default;
};

}  // namespace machines
