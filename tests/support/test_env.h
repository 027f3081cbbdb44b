// Small helpers shared by the tests: a QApplication for widget tests, temporary
// data folders, fixture paths and whole-file reads.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace testenv {

// Creates the QApplication once (offscreen in CTest) for tests that need widgets or an event loop.
void ensureApp();

QString fixture(const QString& relative);
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

// A zip archive holding the entries (name, contents), as a ROM set is stored.
void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries);

// Where the real MAME lives; empty when it is not installed.
QString realMame();

// A full disk for this process while it lives: writes past `bytes` into any
// file fail (EFBIG), whoever runs the test, root included.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long oldSoft_;
    void (*oldHandler_)(int);
};

}  // namespace testenv
