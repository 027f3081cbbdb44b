// Small helpers shared by the tests: a QApplication for widget tests, temporary
// data folders, fixture paths and whole-file reads.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Text shown as text, not as a list of code units, when a check fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace platform { class Application; }

namespace testenv {

// A test's name made of `description` (a case of a table run as a test of
// its own): its letters and digits.
std::string TestNameOf(const char* description);

// Creates the QApplication once (offscreen in CTest) for tests that need widgets or an event loop.
void ensureApp();
// The same application, the program's own kind, as main() hands it to RunProgram.
platform::Application& app();

QString fixture(const QString& relative);
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
// `before`, then `zeros` zero bytes, then `after`. The zeros are a hole
// (ftruncate), so that a file of gigabytes costs no disk and no time to write.
void writeSparse(const QString& path, const QByteArray& before, long long zeros, const QByteArray& after);

// A zip archive holding the entries (name, contents), as a ROM set is stored.
void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries);

// Where the real MAME lives; empty when it is not installed.
QString realMame();

// The real MAME seen from a temporary folder of its own (a link named "mame"
// in it), for runs through the program, which start MAME in its folder: MAME
// then writes what it keeps beside itself (cfg, nvram, plugin data) there, not
// into /usr/games, where it would change what later tests find. Empty paths
// when MAME is not installed.
class RealMameFolder {
public:
    RealMameFolder();
    QString folder() const { return folder_; }
    QString executable() const { return folder_.isEmpty() ? QString() : folder_ + QStringLiteral("/mame"); }

private:
    QTemporaryDir dir_;
    QString folder_;
};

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

// Little memory for this process while it lives: an allocation that would take
// its address space more than `bytes` past what it holds now fails
// (std::bad_alloc), so that a reader that keeps too much fails its test
// instead of filling the machine. Qt's drawing shares its work among the
// threads of its global pool, made at need (a stack and a malloc arena each,
// 72 MB of address space): they are all made first, and kept, so that none is
// refused under the limit (Qt's drawing would wait for a refused one for good).
class MemoryLimit {
public:
    explicit MemoryLimit(long long bytes);
    ~MemoryLimit();
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

private:
    unsigned long long oldSoft_;
};

// A FIFO with a writer that, were the FIFO opened for reading, would end each
// read at once rather than leave the reader waiting: a reader that should not
// have opened it fails its test instead of hanging. Remove the FIFO only once
// this is gone: its writer is let go through the FIFO's name.
class Fifo {
public:
    explicit Fifo(const QString& path);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    // Whether anything opened it for reading.
    bool opened() const { return opened_; }

private:
    QByteArray name_;
    std::atomic<bool> done_{false};
    std::atomic<bool> opened_{false};
    std::thread writer_;
};

// SIGTERM as it comes from outside the program (a logout, `kill`): sent by a
// thread of its own while the main thread goes on waiting in whatever loop it
// is in, never raised inside one of the main thread's events. It is sent only
// while the program catches it: a program that would die of it fails its test
// instead of ending the test run.
class OutsideTerm {
public:
    OutsideTerm();
    ~OutsideTerm();
    OutsideTerm(const OutsideTerm&) = delete;
    OutsideTerm& operator=(const OutsideTerm&) = delete;
    // The thread has done its part.
    bool finished() const { return finished_; }
    // It sent the signal (false once finished: SIGTERM was not caught).
    bool sent() const { return sent_; }

private:
    std::atomic<bool> finished_{false};
    std::atomic<bool> sent_{false};
    std::thread thread_;
};

// For a dialog (or any loop) that is open now: SIGTERM comes from outside
// while its loop waits, as a user reads it, and `answer` (the user's click)
// comes some 300 ms after the signal. Returns at once; the request lives with
// `context`.
std::shared_ptr<const OutsideTerm> AnswerAfterOutsideTerm(QObject* context, std::function<void()> answer);

// The bytes this process has read from files so far (/proc/self/io, rchar),
// for tests that a reader goes no further into a file than it needs.
long long BytesRead();
// The bytes the calling thread has read so far.
long long ThreadBytesRead();
// The calls to the system the calling thread has made to read so far
// (/proc/thread-self/io, syscr): a reader that reads ahead makes few.
long long ThreadReadCalls();
// The CPU time this process has used so far, in seconds.
double CpuSeconds();

// How many times more a decoder that allocates as it goes (an XPM's, at each
// colour and each line) costs in a sanitized build than the machine's
// measured slowness says: the sanitizer's allocator, which the budget's
// reference pictures hardly use, some seven times slower there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kAllocatorSlowness = 3;
#else
inline constexpr double kAllocatorSlowness = 1;
#endif

// Counts the opens of one file from now on (inotify), for tests that a file is
// read no more often than it needs.
class FileOpens {
public:
    explicit FileOpens(const QString& path);
    ~FileOpens();
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;
    // The opens so far.
    int count();

private:
    int watch_ = -1;
    int count_ = 0;
};

// A run that must end by itself (the whole program's run, with its waits for
// MAME and its event loop): were it still going `seconds` after this was made,
// stuck where no event ends it, the test program says so, naming the test and
// `what`, and ends there, failed, instead of hanging the test run.
class EndsWithin {
public:
    EndsWithin(int seconds, const char* what);
    ~EndsWithin();
    EndsWithin(const EndsWithin&) = delete;
    EndsWithin& operator=(const EndsWithin&) = delete;

private:
    std::atomic<bool> ended_{false};
    std::thread watch_;
};

}  // namespace testenv
