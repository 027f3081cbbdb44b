// File handling shared by the database build and the category refresh: the
// listing read through a memory map, and every database written to a
// temporary name first and renamed over the old file only when complete.
#pragma once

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

// Writes each file under "<path>.tmp" and, once all are written, renames them
// over their targets. On failure the temporary files are removed, every
// target keeps its old content, and DatabaseFileError is thrown.
void WriteFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files);

// Copies `from` to `to` through a temporary file; `to` keeps its old content on failure.
void CopyFileAtomically(const QString& from, const QString& to);

// Renames `from` over `to` (replacing it); throws on failure.
void ReplaceFile(const QString& from, const QString& to);

}  // namespace machines
