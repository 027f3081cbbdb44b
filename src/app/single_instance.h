// One running copy per user and session: the first copy holds a lock file and
// listens on a local socket beside it, both in the user's own runtime folder,
// which nobody else can enter; a later start asks it to show its main window
// and ends. A copy asked to end takes no more hand-overs: it tells a start so,
// and the start waits for its end, however long, and goes on as the only copy.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class QLocalSocket;
class QLockFile;
class QWidget;

namespace app {

class ChannelListener;

// The user's own runtime folder ($XDG_RUNTIME_DIR, or the one Qt makes for the
// user in the temporary folder where that is unset or not the user's): a
// folder the user owns and only they can enter. Empty where there is none.
QString UserRuntimeFolder();

// The name of the channel and its lock in that folder, by the user's id.
QString DefaultInstanceName();

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // What the running copy answered a start.
    enum class Answer {
        Shown,   // it showed its window: the start ends
        Ending,  // it has been asked to end: the start waits for its end
        None,    // nothing (a copy still starting, too busy to answer, or gone)
    };

    // The channel `name` and its lock `name`.lock in `folder`; with no folder
    // (no private runtime folder) every start goes on as a copy of its own.
    explicit SingleInstance(const QString& name, const QString& folder = UserRuntimeFolder());
    ~SingleInstance() override;
    // True when this is the only copy: it now holds the lock and listens, or,
    // where it cannot listen, runs on its own and leaves the lock to later
    // starts, which then run on their own too.
    bool TryBecomePrimary();
    // How long a start waits for the running copy's answer.
    static constexpr int kAnswerWaitMs = 2000;
    // Asks the running copy to restore its main window and bring it to the
    // front, with the keys as of `userTime` (the window system's time of this
    // start, 0 where it has none), waiting `timeoutMs` at most for its answer.
    Answer AskRunningCopyToShow(quint32 userTime = 0, int timeoutMs = kAnswerWaitMs);
    // After an Answer::Ending: waits, however long it takes, until that copy has ended.
    void WaitForEndingCopy();
    // Waits up to `timeoutMs` for the running copy to end; true once this is
    // the only copy (it then holds the lock and listens, as TryBecomePrimary).
    bool WaitToBecomePrimary(int timeoutMs);
    // This copy has been asked to end: from now on it takes no hand-over, and
    // tells every start, those that have asked already too, that it is ending,
    // even while its own thread is busy. The lock stays until the copy has ended.
    void Retire();
    // Asked to end: by Retire, or by SIGTERM from its arrival, whatever this
    // copy's thread is doing (any thread may ask).
    bool retired() const;
    // Run in the running copy, on its thread, when a later start asks, with the time it gave.
    std::function<void(quint32 userTime)> onShowRequest;
    // The starts' requests taken by the listener that wait for this copy's thread.
    int requestsWaiting() const { return waiting_; }

private:
    // Listens for later starts on a thread of its own; the lock is held. False
    // where it cannot (no listener is left).
    bool listen();
    // On this object's thread: a start's request, taken by the listener.
    void showRequested(quint64 request, quint32 userTime);

    QString channel_, lockPath_;
    std::unique_ptr<QLockFile> lock_;
    std::atomic<bool> retired_{false};
    std::atomic<int> waiting_{0};
    QThread thread_;
    ChannelListener* listener_ = nullptr;  // lives in thread_
    std::unique_ptr<QLocalSocket> ending_;  // the connection to a copy that is ending
};

// What the first copy does when a second one asks: the window restored and in
// front, its open dialogs above it, the front one active with the keys as of
// `userTime` (the second start's; 0: now).
void BringToFront(QWidget& window, quint32 userTime = 0);

}  // namespace app
