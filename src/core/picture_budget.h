// What one read of a picture file may cost, on the CPU clock of the thread
// that reads: every decoding of a picture goes through a device that refuses
// to read on once the read has spent it.
#pragma once

#include "core/reader_message.h"

namespace core {

// The CPU time one read of a picture file may take, its walks, its decoding and
// every try of an icon or cursor file together: `seconds`, and `perByte` more
// for each byte of the largest picture the file states (as the reader makes
// it, 4 bytes a pixel at least). A good picture costs some 10 to 30 ns a byte,
// its walk, its decoding and its fresh memory together (8192x4096 RGBA of
// noise 2.6 s, 32x1,000,000 interlaced 3.7 s; the same with eight busy loops
// on eight cores); this leaves room for a slower or busier machine. Past it
// the read stops where the decoder next reads, and the file is refused as one
// the reader cannot read: whatever no walk foresees costs about a second.
struct PictureBudget {
    double seconds = 1.0;
    double perByte = 50e-9;
};

// One read's budget as it is spent.
class BudgetClock {
public:
    explicit BudgetClock(const PictureBudget& budget);

    // Grows to what a picture of `bytes` (as the reader makes it) may cost, if more.
    void allowFor(qint64 bytes);

    // Whether it is spent. The thread's CPU clock is a call to the system (a
    // microsecond or so), so it is asked once a millisecond at most (or a tick
    // of the coarse wall clock, a few ms), as the wall clock tells: the thread
    // cannot have spent more than that since. The coarse wall clock is read
    // without a call to the system, in a few ns: a decoder reading an icon
    // file's PNG from memory may read a byte at a time.
    bool spent();

    // Whether a read was refused for it: some decoders take a read refused
    // for the file's end, and make a picture of what they read before.
    bool stoppedARead() const { return stopped_; }
    void stopRead() { stopped_ = true; }

private:
    const PictureBudget budget_;
    const double start_;
    double allowed_, asked_ = 0;
    bool spent_ = false, stopped_ = false;
};

// A device of a picture file's bytes that refuses to read on once the read's
// budget is spent, as the reader refuses a picture it cannot read: the
// decoder stops at its next read of the device (some 16 KB of a file; a
// chunk of a PNG held in memory), never asking the clock more often than
// BudgetClock does.
template <class Device>
class Budgeted : public Device {
public:
    explicit Budgeted(BudgetClock& clock) : clock_(clock) {}

    BudgetClock& clock() const { return clock_; }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        return clock_.spent() ? refuse() : Device::readData(data, most);
    }
    qint64 readLineData(char* data, qint64 most) override
    {
        return clock_.spent() ? refuse() : Device::readLineData(data, most);
    }

private:
    qint64 refuse()
    {
        clock_.stopRead();
        this->setErrorString(UnreadablePicture());
        return -1;
    }

    BudgetClock& clock_;
};

}  // namespace core
