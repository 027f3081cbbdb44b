/*
 * Times a program's windows and its drawing on an X server through the DAMAGE extension, in server
 * milliseconds counted from a start stamp. The constructor connects to the server, listens for
 * top-level windows coming and going under the root, and creates an invisible stamp window and a
 * damage object on the root. ServerTime and Stamp read the server's clock by changing a property
 * on the stamp window. Follow polls the connection and turns map, unmap, configure and damage
 * events into PaintTimes, asking a Step callback after each drawing and after each pass whether to
 * go on. Watch uses Follow to stop once the main window has stayed quiet, and Grab copies a screen
 * rectangle into a QImage.
 */
#include "x_paint_watch.h"

#include <xcb/damage.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

namespace bench {

// Uses monotonic seconds, so the quiet and limit tests are unaffected by changes to the wall
// clock.
double Clock()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

namespace {

// xcb replies are allocated with malloc and must be released with free; Reply owns one such reply,
// and a null reply gives an empty Reply.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Take(T* reply)
{
    return Reply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    // only_if_exists is 0, so the atom is created when it is missing; a failed request gives NONE.
    const auto r = Take(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// True when the program has ended, without collecting it: its parent still reads its figures.
bool Ended(pid_t pid)
{
    siginfo_t info{};
    // WNOWAIT leaves the child waitable and WNOHANG returns at once; info starts zeroed, so si_pid
    // matches only when waitid filled it in for an exit.
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

}  // namespace

PaintWatch::PaintWatch(const QString& display)
{
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) {
        xcb_disconnect(c);
        return;
    }
    // DAMAGE requires its version query before any other request; when there is no reply, the
    // connection is given up.
    const auto version =
        Take(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    if (!version) {
        xcb_disconnect(c);
        return;
    }
    conn_ = c;
    // Extension events are numbered from the extension's first event code, so Follow recognises
    // DamageNotify by this offset.
    damageEvent_ = uint8_t(ext->first_event + XCB_DAMAGE_NOTIFY);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    pidAtom_ = Atom(c, "_NET_WM_PID");
    typeAtom_ = Atom(c, "_NET_WM_WINDOW_TYPE");
    normalAtom_ = Atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
    splashAtom_ = Atom(c, "_NET_WM_WINDOW_TYPE_SPLASH");
    dialogAtom_ = Atom(c, "_NET_WM_WINDOW_TYPE_DIALOG");
    stampAtom_ = Atom(c, "GALLIVEX_BENCH_STAMP");

    // Top-level windows come and go as children of the root: there is no window manager.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &rootMask);
    stamp_ = xcb_generate_id(c);
    const uint32_t stampMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // A 1x1 input-only window never draws, so stamping it causes no damage; it listens only for
    // its own property changes.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, stamp_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &stampMask);
    damage_ = xcb_generate_id(c);
    // Raw rectangles report each drawn area separately, so every drawing gives its own event with
    // a server timestamp.
    xcb_damage_create(c, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(c);
}

std::unique_ptr<PaintWatch> WatchOn(const testenv::Xvfb& xvfb)
{
    if (!xvfb.ok()) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return nullptr;
    }
    auto watch = std::make_unique<PaintWatch>(xvfb.display());
    if (watch->ok()) return watch;
    std::fprintf(stderr, "no DAMAGE extension on %s\n", qPrintable(xvfb.display()));
    return nullptr;
}

PaintWatch::~PaintWatch()
{
    if (conn_) xcb_disconnect(conn_);
}

void PaintWatch::drain()
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) std::free(e);
}

// Discards queued events, stamps, then blocks until the stamp's PropertyNotify delivers the server
// time. Other events that arrive meanwhile are dropped, and 0 is returned if the connection fails.
uint32_t PaintWatch::ServerTime()
{
    drain();
    Stamp();
    while (xcb_generic_event_t* e = xcb_wait_for_event(conn_)) {
        const Reply<xcb_generic_event_t> event = Take(e);
        // The high bit marks events sent with SendEvent, so it is masked off before the type is
        // compared.
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->window == stamp_ && p->atom == stampAtom_) return p->time;
    }
    return 0;
}

// Accepts a window only when its _NET_WM_PID is one 32-bit value equal to pid and its geometry can
// be read; normal stays false when the type property cannot be fetched.
bool PaintWatch::windowOf(uint32_t window, pid_t pid, QRect* geometry, bool* normal)
{
    const auto pidReply = Take(xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!pidReply || xcb_get_property_value_length(pidReply.get()) != 4) return false;
    if (pid_t(*static_cast<const uint32_t*>(xcb_get_property_value(pidReply.get()))) != pid) return false;
    const auto typeReply = Take(xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, window, typeAtom_, XCB_ATOM_ATOM, 0, 8), nullptr));
    *normal = false;
    if (typeReply) {
        // The length is in bytes, four per atom; at most eight atoms were requested, so any later
        // types are not seen.
        const int n = xcb_get_property_value_length(typeReply.get()) / 4;
        const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(typeReply.get()));
        // A frameless window lists a desktop's own type first, a splash screen lists "normal"
        // after its own; a window without any type counts as normal.
        auto has = [&](xcb_atom_t a) { return std::find(types, types + n, a) != types + n; };
        *normal = n == 0 || (has(normalAtom_) && !has(splashAtom_) && !has(dialogAtom_));
    }
    const auto g = Take(xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr));
    if (!g) return false;
    *geometry = QRect(g->x, g->y, g->width, g->height);
    return true;
}

// Stops once the main window is mapped, something has been drawn, and quiet seconds have passed
// since both the last drawing arrived and the main window was chosen. Drawings never stop it
// themselves, and tick runs once per pass without a drawing.
PaintTimes PaintWatch::Watch(pid_t pid, uint32_t start, double quiet, double limit, int fd,
                             const std::function<void()>& tick)
{
    bool reached = false;
    PaintTimes t = Follow(pid, start, limit, fd, [&](const PaintTimes& seen, const Drawing* drawn) {
        if (drawn) return true;
        if (tick) tick();
        reached = seen.mapped && seen.lastArrived >= 0 &&
                  Clock() - std::max(seen.lastArrived, seen.mainSince) >= quiet;
        return !reached;
    });
    t.quiet = reached;
    return t;
}

void PaintWatch::Stamp()
{
    // An empty append changes nothing but is stamped by the server.
    xcb_change_property(conn_, XCB_PROP_MODE_APPEND, stamp_, stampAtom_, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(conn_);
}

PaintTimes PaintWatch::Follow(pid_t pid, uint32_t start, double limit, int fd, const Step& step)
{
    PaintTimes t;
    struct Shown {
        QRect geometry;
        bool normal = false;
    };
    std::map<uint32_t, Shown> shown;  // mapped top-level windows of the program
    uint32_t main = 0;
    const double begin = Clock();
    // Server times are 32-bit milliseconds that wrap around; subtracting unsigned and casting to
    // signed keeps the difference right, e.g. start 4294967000 and stamp 296 give 592, i.e. 0.592
    // s.
    auto since = [start](uint32_t stamp) { return int32_t(stamp - start) / 1000.0; };
    const int xfd = xcb_get_file_descriptor(conn_);
    bool going = true;
    while (going && Clock() - begin < limit) {
        pollfd fds[2] = {{xfd, POLLIN, 0}, {fd, POLLIN, 0}};
        // Waits at most 10 ms, so the limit, step and exit checks run at least that often; a
        // negative fd leaves only the X connection polled.
        poll(fds, fd >= 0 ? 2 : 1, 10);
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
            const Reply<xcb_generic_event_t> event = Take(e);
            const uint8_t type = e->response_type & 0x7f;
            if (type == damageEvent_) {
                const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
                if (int32_t(d->timestamp - start) < 0) continue;
                ++t.damageEvents;
                if (t.firstPaint < 0) t.firstPaint = since(d->timestamp);
                if (main && t.windowMapped < 0) t.windowMapped = since(d->timestamp);
                t.lastPaint = since(d->timestamp);
                t.lastArrived = Clock();
                const Drawing drawn{QRect(d->area.x, d->area.y, d->area.width, d->area.height), t.lastPaint};
                going = going && step(t, &drawn);
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                if (p->window == stamp_ && p->atom == stampAtom_) t.stamp = since(p->time);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
                Shown s;
                if (!windowOf(m->window, pid, &s.geometry, &s.normal)) continue;
                shown[m->window] = s;
                // The largest normal window of the program becomes main; a smaller or non-normal
                // window leaves main as it is, and each new main restarts mainSince and with it
                // the quiet wait.
                const bool larger = !main || s.geometry.width() * s.geometry.height() >
                                                 shown[main].geometry.width() * shown[main].geometry.height();
                if (s.normal && larger) {
                    main = m->window;
                    t.mainSince = Clock();
                }
            } else if (type == XCB_UNMAP_NOTIFY) {
                shown.erase(reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window);
            } else if (type == XCB_DESTROY_NOTIFY) {
                shown.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window);
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
                const auto it = shown.find(c->window);
                if (it != shown.end()) it->second.geometry = QRect(c->x, c->y, c->width, c->height);
            }
        }
        if (main && !shown.count(main)) main = 0;  // the window went again: wait for the next
        t.mapped = main != 0;
        t.window = t.mapped ? shown[main].geometry : QRect();
        t.dialog = false;
        // Any mapped program window other than main, such as a splash or a dialog, sets dialog.
        for (const auto& [window, s] : shown) t.dialog = t.dialog || window != main;
        if (!going || !step(t, nullptr)) break;
        // Checked after the events are handled, so drawing up to the exit is still counted; Ended
        // leaves the process for its parent to collect.
        if (Ended(pid)) {
            t.ended = true;
            break;
        }
    }
    return t;
}

QImage PaintWatch::Grab(const QRect& r)
{
    const auto image = Take(xcb_get_image_reply(
        conn_,
        xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                      uint16_t(r.height()), ~0u),
        nullptr));
    // Accepts only depth 24 with four bytes per pixel, as RGB32 needs; anything else gives a null
    // image.
    if (!image || image->depth != 24) return {};
    const int length = xcb_get_image_data_length(image.get());
    if (length != r.width() * r.height() * 4) return {};
    QImage out(r.size(), QImage::Format_RGB32);
    const uint8_t* data = xcb_get_image_data(image.get());
    // The length check above ensures each source row is width times four bytes, copied into the
    // image's own scanline.
    for (int y = 0; y < r.height(); ++y) std::memcpy(out.scanLine(y), data + size_t(y) * r.width() * 4, size_t(r.width()) * 4);
    return out;
}

}  // namespace bench
