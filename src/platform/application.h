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
// between events, 1 inside a handler run straight from the event loop. Always
// 0 where the QApplication is no Application.
int EventDepth();

}  // namespace platform
