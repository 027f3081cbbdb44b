/*
 * Sends fake mouse and keyboard input to the X server through XTest, and flushes after each click
 * or key press so the events reach the server before the caller goes on.
 */
#include "x_input.h"

#include "x_keycode.h"

#include <xcb/xtest.h>

namespace bench {

namespace {

constexpr uint32_t kDownKeysym = 0xff54;  // XK_Down

}  // namespace

XInput::XInput(xcb_connection_t* connection, xcb_window_t root) : conn_(connection), root_(root)
{
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conn_, &xcb_test_id);
    down_ = testenv::KeycodeOf(conn_, kDownKeysym);
    // XInput is usable only when XTest is present and a keycode was found for Down; a zero keycode
    // means there is none.
    ok_ = ext && ext->present && down_ != 0;
}

void XInput::send(uint8_t type, uint8_t detail, QPoint where)
{
    xcb_test_fake_input(conn_, type, detail, XCB_CURRENT_TIME, root_, int16_t(where.x()), int16_t(where.y()), 0);
}

void XInput::Click(QPoint where)
{
    send(XCB_MOTION_NOTIFY, 0, where);
    send(XCB_BUTTON_PRESS, 1);
    send(XCB_BUTTON_RELEASE, 1);
    xcb_flush(conn_);
}

void XInput::Down()
{
    send(XCB_KEY_PRESS, down_);
    send(XCB_KEY_RELEASE, down_);
    xcb_flush(conn_);
}

}  // namespace bench
