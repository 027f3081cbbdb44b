#include "app/single_instance.h"

#include "platform/window_keys.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace app {

namespace {

QString lockPath(const QString& name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

}  // namespace

QString DefaultInstanceName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = QStringLiteral("user");
    return QStringLiteral("Gallivex-") + user;
}

SingleInstance::SingleInstance(const QString& name) : name_(name) {}

SingleInstance::~SingleInstance()
{
    if (server_) server_->close();
}

bool SingleInstance::TryBecomePrimary() { return WaitToBecomePrimary(0); }

bool SingleInstance::WaitToBecomePrimary(int timeoutMs)
{
    lock_ = std::make_unique<QLockFile>(lockPath(name_));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(timeoutMs)) {
        lock_.reset();
        return false;
    }
    listen();
    return true;
}

void SingleInstance::listen()
{
    // A socket left over by a copy that crashed would block listening.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(name_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (!s->canReadLine()) return;
                // "show <time>": the later start's time, 0 or none where it had none.
                const QByteArray request = s->readLine().trimmed();
                if (request.startsWith("show") && onShowRequest) onShowRequest(request.mid(4).trimmed().toUInt());
                s->write("ok");
                s->flush();
                s->disconnectFromServer();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

void SingleInstance::Retire()
{
    if (!server_) return;
    // A start that has asked already gets no answer either: it waits for this copy's end.
    for (QLocalSocket* s : server_->findChildren<QLocalSocket*>()) s->abort();
    server_->close();
}

bool SingleInstance::AskRunningCopyToShow(quint32 userTime, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write("show " + QByteArray::number(userTime) + "\n");
    socket.flush();
    socket.waitForBytesWritten(timeoutMs);
    // Its answer; a copy that is ending closes the connection unanswered.
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray answer;
    while (answer.size() < 2 && socket.waitForReadyRead(int(deadline.remainingTime()))) answer += socket.readAll();
    answer += socket.readAll();
    return answer.startsWith("ok");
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
