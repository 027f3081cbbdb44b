#include "app/channel_listener.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace app {

ChannelListener::ChannelListener(std::function<bool()> ending, std::function<void(quint64, quint32)> forward)
    : ending_(std::move(ending)), forward_(std::move(forward))
{
    // A request forwarded to the copy's thread waits for that thread, which
    // may be busy long after the copy was asked to end from outside (SIGTERM,
    // known at once to every thread): the wait is cut short here.
    waiting_ = new QTimer(this);
    waiting_->setInterval(50);
    connect(waiting_, &QTimer::timeout, this, [this] {
        if (ending_()) AnswerAllEnding();
    });
}

bool ChannelListener::Listen(const QString& path)
{
    // A socket left over by a copy that crashed would block listening; the
    // folder is the user's own, and only the lock's holder listens there.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) taken(s);
    });
    return server_->listen(path);
}

void ChannelListener::StopListening()
{
    // The connections are the server's children: they stay until it goes.
    if (server_) server_->close();
}

void ChannelListener::taken(QLocalSocket* socket)
{
    const quint64 request = ++next_;
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, request] {
        if (!socket->canReadLine()) return;
        // One request a connection: "show <time>", the start's time, 0 or none where it had none.
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        const QByteArray line = socket->readLine().trimmed();
        if (!line.startsWith(kShowRequest)) {
            socket->disconnectFromServer();
            return;
        }
        unanswered_[request] = socket;
        if (ending_()) {
            Answer(request, false);
            return;
        }
        forward_(request, line.mid(int(sizeof kShowRequest) - 1).trimmed().toUInt());
        waiting_->start();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, request] {
        unanswered_.erase(request);
        if (unanswered_.empty()) waiting_->stop();
        socket->deleteLater();
    });
}

void ChannelListener::Answer(quint64 request, bool shown)
{
    const auto it = unanswered_.find(request);
    if (it == unanswered_.end()) return;
    QLocalSocket* socket = it->second;
    unanswered_.erase(it);
    if (unanswered_.empty()) waiting_->stop();
    // The copy's thread decided before it showed its window: a copy asked to
    // end since (SIGTERM) hands over nothing, and the start waits for its end.
    if (ending_()) shown = false;
    socket->write(shown ? kShownAnswer : kEndingAnswer);
    socket->flush();
    if (shown) socket->disconnectFromServer();
}

void ChannelListener::AnswerAllEnding()
{
    while (!unanswered_.empty()) Answer(unanswered_.begin()->first, false);
}

}  // namespace app
