/*
 * Drives the X server's keyboard, pointer and input focus for tests over a connection of its own,
 * with keys and motion faked through XTEST. The constructor leaves conn_ null if it cannot connect
 * or XTEST gives no version reply, and the other methods expect ok() to be true. Each method ends
 * by calling Focus, a round trip, so the server has acted on the requests before it returns.
 */
#include "x_keyboard.h"

#include "x_keycode.h"

#include <xcb/xtest.h>

#include <QDeadlineTimer>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace testenv {

namespace {

// Hands an xcb reply to a unique_ptr that frees it with std::free; a null reply gives an empty
// pointer.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> Take(T* reply)
{
    return {reply, &std::free};
}

}  // namespace

XKeyboard::XKeyboard(const QString& display)
{
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    // On failure conn_ stays null, so ok() reports false.
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    // A null reply means the server lacks XTEST or the request failed.
    const auto version = Take(xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 2), nullptr));
    if (!version) {
        xcb_disconnect(c);
        return;
    }
    conn_ = c;
    // Faked motion is relative to this, the first screen's root.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

XKeyboard::~XKeyboard()
{
    if (conn_) xcb_disconnect(conn_);
}

xcb_window_t XKeyboard::Focus()
{
    const auto reply = Take(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    return reply ? reply->focus : xcb_window_t(XCB_NONE);
}

void XKeyboard::FocusPointerRoot()
{
    xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    Focus();
}

void XKeyboard::Press(xcb_keysym_t keysym)
{
    const xcb_keycode_t code = KeycodeOf(conn_, keysym);
    xcb_test_fake_input(conn_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(conn_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // A round trip: the server has taken the keys when it answers.
    Focus();
}

void XKeyboard::MovePointer(int x, int y)
{
    // Detail 0 marks absolute motion, so (x, y) are root coordinates.
    xcb_test_fake_input(conn_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(x), int16_t(y), 0);
    Focus();
}

xcb_window_t XKeyboard::ShowOtherWindow()
{
    const xcb_window_t window = xcb_generate_id(conn_);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 400, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(conn_, window);
    // The server's time now, as it stamps a change of a property of the
    // window: the time of a click that would give it the keys. Taken here, not
    // through the program's own UserTimeNow, which is under test.
    xcb_change_property(conn_, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(conn_);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    // Polls for up to 5000 ms; if no PropertyNotify comes, time stays XCB_CURRENT_TIME.
    for (const QDeadlineTimer deadline(5000); time == XCB_CURRENT_TIME && !deadline.hasExpired();) {
        xcb_generic_event_t* event = xcb_poll_for_event(conn_);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // Masking with 0x7F clears the bit set on events sent through SendEvent.
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
            time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
    }
    // If the window goes, the focus falls back to its parent, the root.
    xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_PARENT, window, time);
    Focus();
    return window;
}

}  // namespace testenv
