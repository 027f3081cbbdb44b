#include "app/single_instance.h"

#include "app/channel_listener.h"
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
    // The lock goes first: a start waiting for this copy's end, which it
    // learns as the channel closes, then finds the lock free.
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
    listen();
    return true;
}

void SingleInstance::listen()
{
    listener_ = new ChannelListener(retired_, [this](quint64 request, quint32 userTime) {
        QMetaObject::invokeMethod(this, [this, request, userTime] { showRequested(request, userTime); },
                                  Qt::QueuedConnection);
    });
    listener_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, listener_, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("single instance"));
    thread_.start();
    ChannelListener* listener = listener_;
    const QString channel = channel_;
    QMetaObject::invokeMethod(
        listener_,
        [listener, channel] {
            // Later starts then get no answer, wait a while for this copy's end and end silently.
            if (!listener->Listen(channel)) qWarning("Gallivex: cannot listen for later starts at %s", qPrintable(channel));
        },
        Qt::BlockingQueuedConnection);
}

void SingleInstance::showRequested(quint64 request, quint32 userTime)
{
    const bool shown = !retired_;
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
