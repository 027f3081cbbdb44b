// Input sent to the watched X server as a user's would come (XTest): the
// program receives it as it receives a real mouse and keyboard, through the
// server, in order with the stamps the watch asks for on the same connection.
#pragma once

#include <xcb/xcb.h>

#include <QPoint>

namespace bench {

class XInput {
public:
    XInput(xcb_connection_t* connection, xcb_window_t root);
    // False when the server lacks XTest or has no key for Down.
    bool ok() const { return ok_; }

    // A left click at `where` on the screen.
    void Click(QPoint where);
    // One press and release of the Down arrow key.
    void Down();

private:
    void send(uint8_t type, uint8_t detail, QPoint where = {});

    xcb_connection_t* conn_;
    xcb_window_t root_;
    uint8_t down_ = 0;  // the Down key's keycode
    bool ok_ = false;
};

}  // namespace bench
