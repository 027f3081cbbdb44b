// Keeping the window responsive while a long loop runs on the main thread.
#pragma once

#include <QElapsedTimer>

namespace core {

// Lets pending input through, at most every 50 ms: call it on each turn of
// the loop. Without an application object it does nothing.
class InputPump {
public:
    InputPump() { since_.start(); }
    void operator()();

private:
    QElapsedTimer since_;
};

}  // namespace core
