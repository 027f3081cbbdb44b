// When a program's window is painted, as the X server sees it: a private Xvfb
// (testenv::Xvfb), a DAMAGE object on its root window (every drawing to the
// screen reports), and server timestamps from a property change on a window of
// our own, so that the start and the last paint are stamped by the same clock,
// the server's.
#pragma once

#include "xvfb.h"

#include <xcb/xcb.h>

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <sys/types.h>

namespace bench {

// Seconds on the monotonic clock.
double Clock();

// What one watch saw, in seconds after the start stamp (server clock).
struct PaintTimes {
    bool mapped = false;    // the program's main window was mapped
    bool quiet = false;     // and the screen then stayed quiet
    bool dialog = false;    // another window of the program was still shown at the end
    bool ended = false;     // the program ended during the watch
    double firstPaint = -1;   // first drawing to the screen
    double windowMapped = -1; // the main window mapped (the first paint after it)
    double lastPaint = -1;    // the last drawing before the quiet
    unsigned long damageEvents = 0;
    QRect window;             // the main window on the screen
    double stamp = -1;        // the last stamp asked for by Stamp()
    // On this process's clock: when the main window, as it is now, mapped, and
    // when the last drawing arrived.
    double mainSince = -1, lastArrived = -1;
};

// One drawing to the screen: where, and when (seconds after the start stamp, server clock).
struct Drawing {
    QRect area;
    double at = 0;
};

class PaintWatch {
public:
    explicit PaintWatch(const QString& display);
    ~PaintWatch();
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;
    bool ok() const { return conn_ != nullptr; }

    // The server's time now, in ms (a property change's PropertyNotify stamp).
    uint32_t ServerTime();

    // Watches the program `pid` from the stamp `start` until its main window
    // (the largest normal top-level window whose _NET_WM_PID is `pid`) is
    // mapped and no drawing has reached the screen for `quiet` seconds, or
    // until `limit` seconds pass or the program ends. `tick` is called about
    // every 10 ms and whenever `fd` (when not -1) is readable.
    PaintTimes Watch(pid_t pid, uint32_t start, double quiet, double limit, int fd = -1,
                     const std::function<void()>& tick = {});

    // Called with what was seen so far: at each drawing (`drawn`), and with
    // none about every 10 ms and whenever `fd` is readable. False ends the follow.
    using Step = std::function<bool(const PaintTimes& seen, const Drawing* drawn)>;
    // Follows the program `pid` from the stamp `start` until `step` ends it,
    // `limit` seconds pass or the program ends.
    PaintTimes Follow(pid_t pid, uint32_t start, double limit, int fd, const Step& step);

    // Asks the server for a stamp without waiting for it: a Follow under way
    // gives its time as `stamp`. Requests sent after it on connection() are
    // carried out after it.
    void Stamp();

    xcb_connection_t* connection() const { return conn_; }
    xcb_window_t root() const { return root_; }

    // What the screen shows inside `r` now.
    QImage Grab(const QRect& r);

private:
    bool windowOf(uint32_t window, pid_t pid, QRect* geometry, bool* normal);
    void drain();

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0, stamp_ = 0;
    xcb_atom_t pidAtom_ = 0, typeAtom_ = 0, normalAtom_ = 0, splashAtom_ = 0, dialogAtom_ = 0, stampAtom_ = 0;
    uint8_t damageEvent_ = 0;
    uint32_t damage_ = 0;
};

// The watch on `xvfb`'s server; null, having said why on stderr, when the
// server did not start or lacks DAMAGE.
std::unique_ptr<PaintWatch> WatchOn(const testenv::Xvfb& xvfb);

}  // namespace bench
