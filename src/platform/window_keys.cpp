/*
 * Brings windows to the front and hands keyboard focus back to them, on X11 through xcb and
 * elsewhere through Qt's activateWindow. UserTimeNow gets a current X server timestamp by
 * appending to a property of a throwaway window on a separate connection. ActivateAt sends that
 * time in a _NET_ACTIVE_WINDOW request when the window manager supports it, and otherwise sets the
 * input focus directly. ActivateShown remembers the window it activates. KeysBackToOpener picks an
 * opener when it is made and reactivates it when it is destroyed.
 */
#include "platform/window_keys.h"

#include <QApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// xcb replies are malloc'd by the library, so free releases them when the pointer goes; a null
// reply stays null.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply)
{
    return {reply, &std::free};
}

// Only the xcb platform has an X connection; on any other platform callers take their Qt fallback.
bool OnX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The program's own connection to the X server, Qt's.
xcb_connection_t* QtConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits for a server round trip; with only_if_exists 0 the atom is created when missing, and
// XCB_ATOM_NONE is returned when no reply comes.
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const auto reply =
        Owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The root of the first screen in the connection setup.
xcb_window_t RootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The first value of the 32-bit property `name` of `window`, and whether it has one.
bool Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t* value)
{
    // Asks for one 32-bit unit at offset 0; a failed reply, another format or fewer than four
    // bytes counts as no value.
    const auto reply = Owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return false;
    *value = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return true;
}

// Whether a window manager runs that activates a window on request: its check
// window names itself, and it lists _NET_ACTIVE_WINDOW among what it does.
bool ManagerActivates(xcb_connection_t* c, xcb_window_t root, xcb_atom_t activeWindow)
{
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    uint32_t manager = 0, itself = 0;
    // The check window must name itself, so a property left behind by a manager that has exited
    // does not count.
    if (!Property(c, root, check, XCB_ATOM_WINDOW, &manager) ||
        !Property(c, manager, check, XCB_ATOM_WINDOW, &itself) || itself != manager)
        return false;
    const xcb_atom_t supported = Atom(c, "_NET_SUPPORTED");
    const auto reply =
        Owned(xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, four per atom; at most 4096 atoms are read.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == activeWindow) return true;
    return false;
}

// Cleared by QPointer when the widget is destroyed.
QPointer<QWidget> shown;

// Prefers the owner's top-level window, then the active window, then the window last given to
// ActivateShown while it is still visible.
QWidget* Opener(QWidget* owner)
{
    if (owner) return owner->window();
    if (QWidget* active = QApplication::activeWindow()) return active;
    return shown && shown->isVisible() ? shown.data() : nullptr;
}

}  // namespace

quint32 UserTimeNow()
{
    // 0 is returned on failure; X reads a time of 0 as CurrentTime.
    if (!OnX()) return 0;
    // Asked on a connection of its own: the events of the program's are Qt's.
    // The server stamps the change of a property with its time.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return 0;
    }
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // A 1×1 input-only window that is never mapped; the event mask makes the server report its
    // property changes.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, RootOf(c), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    // Appending zero bytes still counts as a change, so the server sends a PropertyNotify carrying
    // its timestamp.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, Atom(c, "_GALLIVEX_TIME"), XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    quint32 time = 0;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        // Masking off the high bit also accepts events delivered by SendEvent.
        const bool stamped = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        if (stamped) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (stamped) break;
    }
    // Disconnecting also destroys the window made on this connection.
    xcb_disconnect(c);
    return time;
}

void ActivateAt(QWidget& window, quint32 userTime)
{
    xcb_connection_t* c = OnX() ? QtConnection() : nullptr;
    // Without X, or before the window is shown and has a native handle, only Qt's activation is
    // attempted.
    if (!c || !window.isVisible() || !window.windowHandle()) {
        window.activateWindow();
        return;
    }
    if (!userTime) userTime = UserTimeNow();
    const auto id = xcb_window_t(window.winId());
    const xcb_window_t root = RootOf(c);
    const xcb_atom_t activeWindow = Atom(c, "_NET_ACTIVE_WINDOW");
    if (ManagerActivates(c, root, activeWindow)) {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = id;
        request.type = activeWindow;
        request.data.data32[0] = 1;  // asked by an application
        request.data.data32[1] = userTime;
        QWidget* active = QApplication::activeWindow();
        // The requester's currently active window, or none.
        request.data.data32[2] = active ? xcb_window_t(active->winId()) : xcb_window_t(XCB_NONE);
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&request));
    } else {
        // Without such a manager the focus is set directly; the timestamp lets the server ignore a
        // request older than the last focus change.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, userTime);
    }
    xcb_flush(c);
}

void ActivateShown(QWidget& window)
{
    shown = &window;
    window.activateWindow();
}

KeysBackToOpener::KeysBackToOpener(QWidget* owner) : opener_(Opener(owner)) {}

KeysBackToOpener::~KeysBackToOpener()
{
    if (opener_ && opener_->isVisible()) opener_->activateWindow();
}

}  // namespace platform
