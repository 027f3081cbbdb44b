// One running copy per user: the first copy holds a lock file and listens on a
// local socket; a second copy asks it to show its main window and ends.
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
    // Asks the running copy to restore and raise its main window; false when
    // none answered.
    bool AskRunningCopyToShow(int timeoutMs = 2000);
    // Run in the first copy when a second copy asks.
    std::function<void()> onShowRequest;

private:
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

// The per-user channel name.
QString DefaultInstanceName();

// What the first copy does when a second one asks: the window restored and in
// front, its open dialogs above it, the front one active.
void BringToFront(QWidget& window);

}  // namespace app
