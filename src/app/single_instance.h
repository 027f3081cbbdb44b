// One running copy per user: the first copy holds a lock file and listens on a
// local socket; a second copy asks it to show its main window and ends. A copy
// whose window closes takes no more hand-overs: a start then waits for it to
// end and goes on as the only copy.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance() override;
    // True when this is the only copy (it now holds the lock and listens).
    bool TryBecomePrimary();
    // Asks the running copy to restore its main window and bring it to the
    // front, with the keys as of `userTime` (the window system's time of this
    // start, 0 where it has none); true when it answered. A copy that is
    // ending, or one too busy starting to answer within `timeoutMs`, does not.
    bool AskRunningCopyToShow(quint32 userTime = 0, int timeoutMs = 2000);
    // Waits up to `timeoutMs` for the running copy to end; true once this is
    // the only copy (it then holds the lock and listens, as TryBecomePrimary).
    bool WaitToBecomePrimary(int timeoutMs);
    // This copy is ending: from now on it takes no hand-over (a start that
    // asks gets no answer). The lock stays until the copy has ended.
    void Retire();
    // Run in the first copy when a second copy asks, with the time it gave.
    std::function<void(quint32 userTime)> onShowRequest;

private:
    // Listens for later starts; the lock is held.
    void listen();

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

// The per-user channel name.
QString DefaultInstanceName();

// What the first copy does when a second one asks: the window restored and in
// front, its open dialogs above it, the front one active with the keys as of
// `userTime` (the second start's; 0: now).
void BringToFront(QWidget& window, quint32 userTime = 0);

}  // namespace app
