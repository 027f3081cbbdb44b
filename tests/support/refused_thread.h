// A thread the system will not make, as a process or memory limit refuses it
// (EAGAIN), for the tests of what the program does without it. Every thread
// made in the program this is linked into (the app tests, tests/CMakeLists.txt),
// Qt's and the standard library's too, passes through here.
#pragma once

namespace testenv {

// While it lives, the next thread the process would make is refused.
class RefusedThread {
public:
    RefusedThread();
    ~RefusedThread();
    RefusedThread(const RefusedThread&) = delete;
    RefusedThread& operator=(const RefusedThread&) = delete;
    // A thread was refused.
    bool refused() const;
};

}  // namespace testenv
