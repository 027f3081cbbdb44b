#include "platform/termination_signal.h"

#include "platform/application.h"

#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The handler may only set a flag and write a byte; the main thread reads it.
int wakeFds[2] = {-1, -1};
std::atomic<bool> arrivedFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onTerminate(int)
{
    const int saved = errno;
    // First, so that a thread woken by anything after the signal sees it.
    arrivedFlag = true;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

bool TerminationArrived() { return arrivedFlag; }

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent)
{
    if (wakeFds[0] >= 0) return;  // another one listens already
    arrivedFlag = false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wakeFds) != 0) return;
    notifier_ = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    waiting_ = new QTimer(this);
    waiting_->setInterval(50);
    connect(waiting_, &QTimer::timeout, this, &TerminationSignal::deliver);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(wakeFds[0], bytes, sizeof bytes) > 0) {
        }
        emit arrived();
        deliver();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &before_);
}

void TerminationSignal::deliver()
{
    // This handler itself is one event; any more are a command still running,
    // which handles them from its own loop.
    if (EventDepth() > 1) {
        waiting_->start();
        return;
    }
    waiting_->stop();
    emit received();
}

bool TerminationSignal::pending() const { return waiting_ && waiting_->isActive(); }

TerminationSignal::~TerminationSignal()
{
    if (!notifier_) return;
    ::sigaction(SIGTERM, &before_, nullptr);
    arrivedFlag = false;
    delete notifier_;
    for (int& fd : wakeFds) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace platform
