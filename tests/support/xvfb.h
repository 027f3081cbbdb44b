// An X server of our own (Xvfb) on a display it picks itself (-displayfd), so
// other servers on the machine are never touched; ended with the object. The
// benchmarks watch the real program on one, the tests of what the window
// system does run on one.
#pragma once

#include <QString>

#include <sys/types.h>

namespace testenv {

class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    bool ok() const { return !display_.isEmpty(); }
    // ":N"
    const QString& display() const { return display_; }

private:
    pid_t pid_ = -1;
    QString display_;
};

}  // namespace testenv
