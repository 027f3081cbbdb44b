// The running copy's end of the single-instance channel, on a thread of its
// own: it takes a later start's request and answers it once the copy's own
// thread has shown the window; once the copy is ending it tells every start
// so at once, whatever the copy's own thread is busy with (a save, a dialog,
// a machine's run).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace app {

// What a start and the running copy say: the start's request, with the window
// system's time of the start, and the copy's two answers. A copy that is ending
// keeps the connection open until it has ended.
inline constexpr char kShowRequest[] = "show";
inline constexpr char kShownAnswer[] = "ok\n";
inline constexpr char kEndingAnswer[] = "ending\n";

class ChannelListener : public QObject {
public:
    // `forward` runs on the listener's thread with each request's number and
    // time while the copy is not ending (`ending`, asked from this thread); the
    // copy answers it with Answer.
    ChannelListener(std::function<bool()> ending, std::function<void(quint64 request, quint32 userTime)> forward);

    // Listens at `path`, a socket in the user's private folder; false where it cannot.
    bool Listen(const QString& path);
    // Takes no more starts and removes the socket; the connections taken stay
    // open until this listener goes.
    void StopListening();
    // Answers `request`, unless it is answered already or its start has gone:
    // shown, or ending (the connection then stays open until the copy has
    // ended), as the copy is by then: a copy ending since it showed its window
    // answers ending.
    void Answer(quint64 request, bool shown);
    // Every request still unanswered is told that the copy is ending.
    void AnswerAllEnding();

private:
    void taken(QLocalSocket* socket);

    std::function<bool()> ending_;
    std::function<void(quint64, quint32)> forward_;
    QLocalServer* server_ = nullptr;
    std::map<quint64, QLocalSocket*> unanswered_;
    // Looks whether the copy is ending while a request waits for its thread.
    QTimer* waiting_ = nullptr;
    quint64 next_ = 0;
};

}  // namespace app
