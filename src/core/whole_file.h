// Reading a whole file: the one reader of every file the program reads in
// one piece. Each caller decides what a missing or unreadable file means.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace core {

// The file's bytes; none when it cannot be opened or read to its end, and
// `error` then holds the system's reason ("No such file or directory", ...).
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
