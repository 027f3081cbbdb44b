// Reading files: the one open of a file the program reads, and the one reader
// of every file it reads in one piece. Each caller decides what a missing or
// unreadable file means.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace core {

// Opens `path` (a link followed) read-only, and only when it is a regular file:
// a FIFO or a device (or a link to one) might never give its first byte or its
// last, so its type is looked at before the open, which then opens nothing
// else, and again on what was opened, which may have been put in its place
// since; the open waits for no writer. -1 when nothing was opened: `error`
// then holds why (the system's reason, "No such file or directory", ..., or
// "not a file") and `err` the system's error number (0 for "not a file").
int OpenRegularFile(const QString& path, QString* error = nullptr, int* err = nullptr);
// The same into `file`, which then owns the descriptor; false when it is not open.
bool OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* error = nullptr,
                     int* err = nullptr);

// Reads an open file from where it stands to its end, handing the bytes to
// `piece` as they come (false from it stops the read; it sets `error` itself).
// A file gives no more than its size and the text limit (core/size_limits.h):
// past that, false with `error` saying so, as for a failed read.
bool ReadToEnd(QFile& file, const std::function<bool(QByteArrayView)>& piece, QString* error = nullptr);

// The file's bytes; none when it cannot be opened or read to its end, and
// `error` then holds the reason ("No such file or directory", "not a file",
// "no end found within 64 MB past its size of 0 bytes", ...).
std::optional<QByteArray> ReadWholeFile(const QString& path, QString* error = nullptr);

// A large file read into memory of its own (platform/large_memory.h), for a reader
// that keeps the text as long as it shows it: `bytes` (and any copy of it)
// stays valid while `memory` lives.
struct LargeFileBytes {
    QByteArray bytes;
    std::shared_ptr<const void> memory;
};
// As ReadWholeFile.
std::optional<LargeFileBytes> ReadLargeFile(const QString& path, QString* error = nullptr);

}  // namespace core
