// The keyboard and the input focus as the X server has them: keys sent through
// its XTEST extension, which the server delivers as a keyboard's own, to the
// window that has its input focus.
#pragma once

#include <xcb/xcb.h>

#include <QString>

namespace testenv {

class XKeyboard {
public:
    explicit XKeyboard(const QString& display);
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;
    bool ok() const { return conn_ != nullptr; }

    // The window that has the server's input focus: a window's id, or
    // XCB_NONE, or XCB_INPUT_FOCUS_POINTER_ROOT (the keys go to whatever
    // window the pointer is over).
    xcb_window_t Focus();
    // Gives the keys to whatever window the pointer is over, as the server
    // does when the window that had them goes (another program's, say).
    void FocusPointerRoot();
    // Presses and lets go the key that gives `keysym` (from X11/keysymdef.h).
    void Press(xcb_keysym_t keysym);
    // Moves the pointer to (x, y) on the screen.
    void MovePointer(int x, int y);
    // Maps a window of this connection's own over the screen's top left and
    // gives it the keys as of the server's time now: another program's window,
    // as a click into it would give it them. Its id.
    xcb_window_t ShowOtherWindow();

private:
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
};

}  // namespace testenv
