// A request to end the program from outside (SIGTERM: a logout, a shutdown,
// `kill`) turned into a Qt signal on the main thread, so that the program can
// end the way a close of its window does instead of dying where it stands.
#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;
class QTimer;

namespace platform {

// True from SIGTERM's arrival while a TerminationSignal catches it until that
// one is gone: set by the signal's handler itself, so that any thread knows at
// once, whatever the main thread is busy with (the single-instance channel
// answers later starts from it while a machine runs or a save takes long).
bool TerminationArrived();

// One at a time; while it lives SIGTERM is caught, afterwards it is handled
// as it was before. `arrived` comes at once; `received` comes once no event is being handled
// (platform/application.h): a request that arrives while a command runs (its
// dialogs, its questions, its MAME run) waits until that command has ended.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // A request has come and waits for the command that runs to end: work
    // that should not go on for a program about to close (a message it would
    // show next) can see it before `received` comes.
    bool pending() const;

signals:
    // The request has come: at once, whatever runs, for what must not wait
    // for the command to end (later starts are told the program is ending).
    void arrived();
    void received();

private:
    // Emits `received` when nothing runs around this handler, else looks again shortly.
    void deliver();

    QSocketNotifier* notifier_ = nullptr;
    QTimer* waiting_ = nullptr;  // looks again while a command runs
    struct sigaction before_ {};
};

}  // namespace platform
