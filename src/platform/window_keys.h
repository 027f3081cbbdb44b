// Which window has the keys. A window manager gives them to a window as it
// maps it, and back to the window a box or dialog was opened from as the box
// closes. On a bare X server nothing does: Qt's xcb platform activates a modal
// box as it maps it and nothing else, and when the box goes the server leaves
// the keys to no window. So the program asks for them itself; under a window
// manager it asks for what the manager does anyway.
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

// Asks for the keys for `window`, a top-level window just shown: Qt's xcb
// platform holds the request until the window is mapped (the server gives the
// keys only to a window on the screen). The window is also the one a box gets
// them back to when it opened while no window had them: while this request
// is still on its way, or while another program had them.
void ActivateShown(QWidget& window);

// The window system's time now (the X server's; 0 where the program does not
// run on X): the time of a user's action, such as starting the program, as
// the window system counts it.
quint32 UserTimeNow();

// Gives `window` (a top-level window shown) the keys as of `userTime` (the
// window system's time of the user's action that asked for it; 0: now), over
// another program's window that has them. Qt's own request carries the time
// of the last event the program took, older than that window's: the server
// ignores it. With no window manager the server's input focus is set with
// that time; under one, the manager is asked to activate the window with it,
// which its rules against stealing the keys judge as the user's latest action.
void ActivateAt(QWidget& window, quint32 userTime);

// Made before a modal box or dialog runs, ended after it has gone: the window
// it was opened from then gets the keys back. That is `owner`'s window; without
// an owner, the window active as the box opened, or with none active the window
// last shown through ActivateShown, while it is shown. A window no longer shown
// gets nothing.
class KeysBackToOpener {
public:
    explicit KeysBackToOpener(QWidget* owner = nullptr);
    ~KeysBackToOpener();
    KeysBackToOpener(const KeysBackToOpener&) = delete;
    KeysBackToOpener& operator=(const KeysBackToOpener&) = delete;
    // The window that gets the keys back (null: none), the owner of a box
    // opened without one.
    QWidget* opener() const { return opener_; }

private:
    QPointer<QWidget> opener_;
};

}  // namespace platform
