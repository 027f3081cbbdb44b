// File handling shared by the database build and the category refresh: small
// inputs read through a memory map, the listing read in pieces, and every
// database written through the checked atomic writer (a temporary file beside
// it, synced, renamed over the old file only when complete).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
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

// A whole file, mapped read-only (or read into memory where mapping fails).
class MappedFile {
public:
    // Throws DatabaseFileError when the file cannot be opened.
    explicit MappedFile(const QString& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    QByteArrayView bytes() const { return {data_, size_}; }

private:
    const char* data_ = nullptr;
    qsizetype size_ = 0;
    void* map_ = nullptr;
    QByteArray fallback_;
};

// Writes each file through its own temporary file and, once all are written
// and synced, renames them over their targets. On failure the temporary files
// are removed, every target keeps its old content, and DatabaseFileError is thrown.
void WriteFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files);
// The same for files given in parts, each file the parts one after the other.
void WriteFilesAtomically(const std::vector<std::pair<QString, std::vector<QByteArray>>>& files);

// Copies `from` to `to` through the atomic writer; `to` keeps its old content on failure.
void CopyFileAtomically(const QString& from, const QString& to);

// Reads a file from its start to its end in pieces of at most `piece` bytes:
// `room(n)` gives where the next bytes go, `got(n)` says how many arrived there.
// Throws DatabaseFileError when the file cannot be opened or read.
void ReadFileInPieces(const QString& path, qsizetype piece, const std::function<char*(qsizetype)>& room,
                      const std::function<void(qsizetype)>& got);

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
