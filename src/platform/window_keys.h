// Which window has the keys once a modal box or dialog closes. A window
// manager gives them back to the window the box was opened from. On a bare X
// server nothing does: Qt's xcb platform activates a modal box as it maps it,
// and when the box goes the server leaves the keys to no window. So the
// program asks for them itself; under a window manager it asks for what the
// manager does anyway.
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

// Made before a modal box or dialog runs, ended after it has gone: the window
// it was opened from then gets the keys back. That is `owner`'s window, or
// without an owner the window active as the box opened; a window no longer
// shown gets nothing.
class KeysBackToOpener {
public:
    explicit KeysBackToOpener(QWidget* owner = nullptr);
    ~KeysBackToOpener();
    KeysBackToOpener(const KeysBackToOpener&) = delete;
    KeysBackToOpener& operator=(const KeysBackToOpener&) = delete;
    // The window that gets the keys back (null: none), the box's owner.
    QWidget* opener() const { return opener_; }

private:
    QPointer<QWidget> opener_;
};

}  // namespace platform
