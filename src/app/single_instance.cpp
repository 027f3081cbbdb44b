#include "app/single_instance.h"

#include "app/channel_listener.h"
#include "platform/termination_signal.h"
#include "platform/window_keys.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace app {

QString UserRuntimeFolder()
{
    // Qt gives it only where it is a folder of the user's, closed to everyone
    // else; else its own in the temporary folder, made so; else none.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString DefaultInstanceName() { return QStringLiteral("Gallivex-") + QString::number(::geteuid()); }

SingleInstance::SingleInstance(const QString& name, const QString& folder)
{
    if (folder.isEmpty()) return;
    channel_ = folder + QLatin1Char('/') + name;
    lockPath_ = channel_ + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance()
{
    retired_ = true;
    // What is at the channel's path belongs to the lock's holder: the channel
    // goes before the lock, or a copy that takes the lock in between would
    // listen there and lose its channel to this one's close. The starts
    // waiting for this end are let go last: they then find the lock free.
    if (ChannelListener* listener = listener_)
        QMetaObject::invokeMethod(listener, [listener] { listener->StopListening(); }, Qt::BlockingQueuedConnection);
    lock_.reset();
    if (thread_.isRunning()) {
        thread_.quit();
        thread_.wait();
    }
}

bool SingleInstance::TryBecomePrimary() { return WaitToBecomePrimary(0); }

bool SingleInstance::WaitToBecomePrimary(int timeoutMs)
{
    if (lock_) return true;
    // No private folder to meet in: this copy runs on its own.
    if (lockPath_.isEmpty()) return true;
    auto lock = std::make_unique<QLockFile>(lockPath_);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(timeoutMs)) return false;
    lock_ = std::move(lock);
    // Without a channel, holding the lock would leave every later start to
    // wait for an answer that never comes and end silently: it runs on its own.
    if (!listen()) lock_.reset();
    return true;
}

bool SingleInstance::listen()
{
    const auto cannot = [this] {
        qWarning("Gallivex: cannot listen for later starts at %s; every start runs on its own", qPrintable(channel_));
        return false;
    };
    // A thread refused (a process or memory limit) would leave the call below
    // waiting for good on a listener that never runs.
    thread_.setObjectName(QStringLiteral("single instance"));
    thread_.start();
    if (!thread_.isRunning()) return cannot();
    listener_ = new ChannelListener([this] { return retired(); }, [this](quint64 request, quint32 userTime) {
        ++waiting_;
        QMetaObject::invokeMethod(this, [this, request, userTime] { showRequested(request, userTime); },
                                  Qt::QueuedConnection);
    });
    listener_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, listener_, &QObject::deleteLater);
    ChannelListener* listener = listener_;
    const QString channel = channel_;
    bool listening = false;
    QMetaObject::invokeMethod(
        listener_, [listener, channel, &listening] { listening = listener->Listen(channel); },
        Qt::BlockingQueuedConnection);
    if (listening) return true;
    thread_.quit();
    thread_.wait();
    listener_ = nullptr;
    return cannot();
}

bool SingleInstance::retired() const { return retired_ || platform::TerminationArrived(); }

void SingleInstance::showRequested(quint64 request, quint32 userTime)
{
    --waiting_;
    // The listener asks again as it answers: SIGTERM may come in between.
    const bool shown = !retired();
    if (shown && onShowRequest) onShowRequest(userTime);
    ChannelListener* listener = listener_;
    QMetaObject::invokeMethod(listener_, [listener, request, shown] { listener->Answer(request, shown); });
}

void SingleInstance::Retire()
{
    if (retired_.exchange(true) || !listener_) return;
    // Starts that have asked already are told now: this thread may stay busy a while.
    ChannelListener* listener = listener_;
    QMetaObject::invokeMethod(listener_, [listener] { listener->AnswerAllEnding(); });
}

SingleInstance::Answer SingleInstance::AskRunningCopyToShow(quint32 userTime, int timeoutMs)
{
    if (channel_.isEmpty()) return Answer::None;
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(channel_);
    if (!socket->waitForConnected(timeoutMs)) return Answer::None;
    socket->write(QByteArray(kShowRequest) + ' ' + QByteArray::number(userTime) + '\n');
    socket->flush();
    socket->waitForBytesWritten(timeoutMs);
    const QDeadlineTimer deadline(timeoutMs);
    while (!socket->canReadLine() && socket->state() == QLocalSocket::ConnectedState &&
           socket->waitForReadyRead(int(deadline.remainingTime()))) {
    }
    const QByteArray answer = socket->readLine();
    if (answer == kShownAnswer) return Answer::Shown;
    if (answer != kEndingAnswer) return Answer::None;
    ending_ = std::move(socket);
    return Answer::Ending;
}

void SingleInstance::WaitForEndingCopy()
{
    // The ending copy holds the connection open until it has ended.
    while (ending_ && ending_->state() == QLocalSocket::ConnectedState && !ending_->waitForDisconnected(-1)) {
        ending_->readAll();
    }
    ending_.reset();
}

namespace {

QWidget* OpenedFrom(const QWidget* dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

int DepthOf(const QWidget* dialog)
{
    int depth = 0;
    for (const QWidget* w = OpenedFrom(dialog); w; w = OpenedFrom(w)) ++depth;
    return depth;
}

// The open dialogs in the order they are to be raised: each after the one it
// was opened from, the modal one that takes the keys last.
std::vector<QWidget*> DialogsToRaise(const QWidget& window)
{
    std::vector<QWidget*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && (w->windowType() == Qt::Dialog || w->isModal())) dialogs.push_back(w);
    const QWidget* modal = QApplication::activeModalWidget();
    auto rank = [modal](const QWidget* d) { return std::pair(d == modal, DepthOf(d)); };
    std::stable_sort(dialogs.begin(), dialogs.end(),
                     [&](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    return dialogs;
}

}  // namespace

void BringToFront(QWidget& window, quint32 userTime)
{
    if (window.isMinimized()) window.showNormal();
    window.raise();
    // Without a window manager nothing keeps a dialog above the window it
    // belongs to: raised alone, the window would hide the modal box that
    // blocks it.
    QWidget* front = &window;
    for (QWidget* dialog : DialogsToRaise(window)) {
        dialog->raise();
        front = dialog;
    }
    platform::ActivateAt(*front, userTime);
}

}  // namespace app
