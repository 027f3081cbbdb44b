#include "app/channel_listener.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace app {

ChannelListener::ChannelListener(const std::atomic<bool>& ending, std::function<void(quint64, quint32)> forward)
    : ending_(ending), forward_(std::move(forward))
{
}

bool ChannelListener::Listen(const QString& path)
{
    // A socket left over by a copy that crashed would block listening; the
    // folder is the user's own, so nothing there is anyone else's.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) taken(s);
    });
    return server_->listen(path);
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
        if (ending_)
            Answer(request, false);
        else
            forward_(request, line.mid(int(sizeof kShowRequest) - 1).trimmed().toUInt());
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, request] {
        unanswered_.erase(request);
        socket->deleteLater();
    });
}

void ChannelListener::Answer(quint64 request, bool shown)
{
    const auto it = unanswered_.find(request);
    if (it == unanswered_.end()) return;
    QLocalSocket* socket = it->second;
    unanswered_.erase(it);
    socket->write(shown ? kShownAnswer : kEndingAnswer);
    socket->flush();
    if (shown) socket->disconnectFromServer();
}

void ChannelListener::AnswerAllEnding()
{
    while (!unanswered_.empty()) Answer(unanswered_.begin()->first, false);
}

}  // namespace app
