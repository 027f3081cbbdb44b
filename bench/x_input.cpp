#include "x_input.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace bench {

namespace {

constexpr uint32_t kDownKeysym = 0xff54;  // XK_Down

// The keycode the server's keyboard map gives `keysym`; 0 when none.
uint8_t KeycodeOf(xcb_connection_t* c, uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t first = setup->min_keycode, count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr), &std::free);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < per; ++i)
            if (syms[k * per + i] == keysym) return uint8_t(first + k);
    return 0;
}

}  // namespace

XInput::XInput(xcb_connection_t* connection, xcb_window_t root) : conn_(connection), root_(root)
{
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conn_, &xcb_test_id);
    down_ = KeycodeOf(conn_, kDownKeysym);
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
