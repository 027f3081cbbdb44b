#include "test_env.h"

#include "platform/application.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThreadPool>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <stdexcept>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testenv {

void ensureApp()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "gallivex-tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new platform::Application(argc, argv);
}

platform::Application& app()
{
    ensureApp();
    auto* application = dynamic_cast<platform::Application*>(QCoreApplication::instance());
    if (!application) throw std::runtime_error("the tests' QApplication is no platform::Application");
    return *application;
}

OutsideTerm::OutsideTerm()
    : thread_([this] {
          struct sigaction now {};
          ::sigaction(SIGTERM, nullptr, &now);
          if (now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN) {
              ::kill(::getpid(), SIGTERM);
              sent_ = true;
          }
          finished_ = true;
      })
{
}

OutsideTerm::~OutsideTerm() { thread_.join(); }

std::shared_ptr<const OutsideTerm> AnswerAfterOutsideTerm(QObject* context, std::function<void()> answer)
{
    auto term = std::make_shared<OutsideTerm>();
    auto* look = new QTimer(context);
    look->setInterval(20);
    QObject::connect(look, &QTimer::timeout, context,
                     [look, term, answer = std::move(answer), since = QElapsedTimer()]() mutable {
                         if (!term->finished()) return;
                         if (!since.isValid()) since.start();
                         if (since.elapsed() < 300) return;
                         look->stop();
                         answer();
                     });
    look->start();
    return term;
}

Fifo::Fifo(const QString& path) : name_(QFile::encodeName(path))
{
    if (::mkfifo(name_.constData(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    writer_ = std::thread([this] {
        while (!done_) {
            // Waits for a reader to open it.
            const int fd = ::open(name_.constData(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0 && !done_) opened_ = true;
            if (fd >= 0) ::close(fd);
        }
    });
}

Fifo::~Fifo()
{
    done_ = true;
    // Lets a writer that waits for a reader go on.
    const int fd = ::open(name_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_.join();
    if (fd >= 0) ::close(fd);
}

QString fixture(const QString& relative) { return QStringLiteral(GX_FIXTURES) + "/" + relative; }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(bytes);
}

void writeSparse(const QString& path, const QByteArray& before, long long zeros, const QByteArray& after)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(before) != before.size() ||
        !f.flush() || ::ftruncate(f.handle(), before.size() + zeros) != 0 || !f.seek(before.size() + zeros) ||
        f.write(after) != after.size() || !f.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    if (archive_write_open_filename(zip, QFile::encodeName(path).constData()) != ARCHIVE_OK)
        throw std::runtime_error("cannot write " + path.toStdString());
    for (const auto& [name, bytes] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.toUtf8().constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, bytes.size());
        archive_write_header(zip, entry);
        archive_write_data(zip, bytes.constData(), size_t(bytes.size()));
        archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
}

QString realMame()
{
    const QString path = QStringLiteral("/usr/games/mame");
    return QFileInfo(path).isExecutable() ? path : QString();
}

RealMameFolder::RealMameFolder()
{
    const QString mame = realMame();
    if (mame.isEmpty() || !dir_.isValid()) return;
    const QString folder = dir_.path() + QStringLiteral("/MAME");
    if (!QDir().mkpath(folder) || !QFile::link(mame, folder + QStringLiteral("/mame")))
        throw std::runtime_error("cannot link the real MAME into " + folder.toStdString());
    folder_ = folder;
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    // Past the limit the kernel sends SIGXFSZ, which would end the test run.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    if (::getrlimit(RLIMIT_FSIZE, &r) != 0) throw std::runtime_error("getrlimit failed");
    oldSoft_ = r.rlim_cur;
    r.rlim_cur = static_cast<rlim_t>(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = static_cast<rlim_t>(oldSoft_);
    ::setrlimit(RLIMIT_FSIZE, &r);
    std::signal(SIGXFSZ, oldHandler_);
}

MemoryLimit::MemoryLimit(long long bytes)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.setExpiryTimeout(-1);
    const int threads = pool.maxThreadCount();
    QSemaphore started;
    for (int i = 0; i < threads; ++i)
        pool.start([&started, threads] {
            // Each holds its thread until all are started (a few seconds at
            // most), so that none runs two of them.
            started.release();
            if (started.tryAcquire(threads, 5000)) started.release(threads);
        });
    pool.waitForDone();
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) throw std::runtime_error("cannot read /proc/self/status");
    long long held = -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) held = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    if (held < 0) throw std::runtime_error("no VmSize in /proc/self/status");
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps what is freed mapped, in its quarantine of 256 MB.
    bytes += 256LL << 20;
#endif
    rlimit r{};
    if (::getrlimit(RLIMIT_AS, &r) != 0) throw std::runtime_error("getrlimit failed");
    oldSoft_ = r.rlim_cur;
    r.rlim_cur = std::min<unsigned long long>(static_cast<unsigned long long>(held + bytes), r.rlim_max);
    if (::setrlimit(RLIMIT_AS, &r) != 0) throw std::runtime_error("setrlimit failed");
}

MemoryLimit::~MemoryLimit()
{
    rlimit r{};
    ::getrlimit(RLIMIT_AS, &r);
    r.rlim_cur = static_cast<rlim_t>(oldSoft_);
    ::setrlimit(RLIMIT_AS, &r);
}

namespace {

// The bytes read so far as the kernel's `path` (an io file of /proc) counts them.
// The figure `key` (as "rchar:") of an io file of /proc.
long long IoFigure(const QString& path, const QByteArray& key)
{
    QFile io(path);
    if (!io.open(QIODevice::ReadOnly | QIODevice::Text)) throw std::runtime_error("cannot read " + path.toStdString());
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().toLongLong();
    throw std::runtime_error("no " + key.toStdString() + " in " + path.toStdString());
}

long long BytesReadIn(const QString& path) { return IoFigure(path, "rchar:"); }

}  // namespace

std::string TestNameOf(const char* description)
{
    std::string name;
    for (const char* c = description; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

long long BytesRead() { return BytesReadIn(QStringLiteral("/proc/self/io")); }

long long ThreadBytesRead() { return BytesReadIn(QStringLiteral("/proc/thread-self/io")); }


long long ThreadReadCalls() { return IoFigure(QStringLiteral("/proc/thread-self/io"), "syscr:"); }

double CpuSeconds()
{
    rusage use{};
    if (::getrusage(RUSAGE_SELF, &use) != 0) throw std::runtime_error("getrusage failed");
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

FileOpens::FileOpens(const QString& path) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // The closes are watched too: inotify makes one of two like events in a row.
    if (watch_ < 0 || inotify_add_watch(watch_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE) < 0)
        throw std::runtime_error("cannot watch " + path.toStdString());
}

FileOpens::~FileOpens() { ::close(watch_); }

int FileOpens::count()
{
    alignas(inotify_event) char events[4096];
    ssize_t got;
    while ((got = ::read(watch_, events, sizeof events)) > 0)
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            count_ += (e->mask & IN_OPEN) != 0;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    return count_;
}

EndsWithin::EndsWithin(int seconds, const char* what)
    : watch_([this, seconds, what] {
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
          while (!ended_) {
              if (std::chrono::steady_clock::now() >= until) {
                  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
                  std::fprintf(stderr, "\n[  FAILED  ] %s.%s: %s did not end within %d s; the test program ends here\n",
                               test ? test->test_suite_name() : "?", test ? test->name() : "?", what, seconds);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
      })
{
}

EndsWithin::~EndsWithin()
{
    ended_ = true;
    watch_.join();
}

}  // namespace testenv
