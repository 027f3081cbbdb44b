// The program's QApplication. Beside what QApplication does it counts the
// events the main thread is handling one inside another: a handler that lets
// input through (a long loop, a MAME run) or runs a dialog is still on the
// stack while the events it lets through are handled. A request from outside
// (SIGTERM) waits by this count until whatever the user started has ended.
#pragma once

#include <QApplication>

namespace platform {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// How many events the calling thread is handling, one inside another: 0
// between events, 1 inside a handler run straight from the event loop. Where
// the QApplication is no Application no event is counted.
int EventDepth();

// While it lives, the calling thread counts one event more: for work run
// straight from main() rather than from an event (the start's last steps,
// before the event loop runs), so that what waits by EventDepth() waits for
// it as for any command.
class CountedAsEvent {
public:
    CountedAsEvent();
    ~CountedAsEvent();
    CountedAsEvent(const CountedAsEvent&) = delete;
    CountedAsEvent& operator=(const CountedAsEvent&) = delete;
};

}  // namespace platform
