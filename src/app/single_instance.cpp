#include "app/single_instance.h"

#include <QApplication>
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

bool SingleInstance::TryBecomePrimary()
{
    lock_ = std::make_unique<QLockFile>(lockPath(name_));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // A socket left over by a copy that crashed would block listening.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(name_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (s->readAll().startsWith("show") && onShowRequest) onShowRequest();
                s->write("ok");
                s->flush();
                s->disconnectFromServer();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}

bool SingleInstance::AskRunningCopyToShow(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write("show\n");
    socket.flush();
    socket.waitForBytesWritten(timeoutMs);
    socket.waitForReadyRead(timeoutMs);
    return true;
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

void BringToFront(QWidget& window)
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
    front->activateWindow();
}

}  // namespace app
