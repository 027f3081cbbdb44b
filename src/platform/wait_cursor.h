// The busy pointer for as long as a piece of work runs: set when the guard is
// made, put back when it ends (or earlier, by Restore, before a message shows).
// Without a GUI application (tests of non-window code) it does nothing.
#pragma once

namespace platform {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void Restore();

private:
    bool on_ = false;
};

}  // namespace platform
