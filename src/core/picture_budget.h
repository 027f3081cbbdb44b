// What one read of a picture file may cost, on the CPU clock of the thread
// that reads: every decoding of a picture goes through a device that refuses
// to read on once the read has spent it.
#pragma once

#include "core/reader_message.h"

#include <atomic>

namespace core {

// The CPU time one read of a picture file may take, its walks, its decoding
// and every try of an icon or cursor file together: some times what a real
// picture like it costs, of its size, its format and its data, so that a busy
// or a slower machine shows every real picture, and whatever no walk foresees
// costs a few times what a real picture would.
// - `seconds`, whatever the file.
// - `perByte` for each byte of the largest picture the file states, as the
//   reader makes it (4 bytes a pixel at least); a picture of a format no walk
//   reads, its share of it (PerByteShare). The costliest real pictures
//   cost up to some 25 ns a byte, walks, decoding and fresh memory together
//   (32x1,000,000 interlaced, noise on a gradient, 3.1 s; 8192x4096 RGBA so
//   2.5 s; a JPEG of 5792x5792 noise at quality 100, Huffman-coded, its colour
//   whole, 2.7 s), a fifth more with eight busy loops or eight loops copying
//   memory beside: a fifth of their budget at most.
// - `perArithmeticByte` for each byte of a JPEG's arithmetic-coded data, no
//   more than its frame's blocks hold in the densest real picture: such data
//   costs its decoder some 150 ns a byte (5792x5792 noise at quality 100, its
//   colour whole: 100 MB, 15.6 s, 16.3 s with loops copying memory beside).
// - `perHuffmanByte` for each byte of its Huffman-coded data, as far: such
//   data costs its decoder up to some 35 ns a byte, all its decoding, and a
//   CMYK picture costs the most (5792x5792 noise at quality 100,
//   progressive, its colour whole: 135 MB, 4.2-5.0 s, 5.1-8.0 s with loops
//   copying memory beside; one of little data 2.1 s).
// - `perXpmColour` for each colour an XPM's header states,
//   `perXpmTableByte` for each byte its colours' entries may take (those of
//   the longest real entries at most: XpmHeader::kMostEntryBytes), and
//   `perXpmLookup` for each of its pixels times the cube root of the colours
//   its codes tell apart, no more than the file can hold
//   (core/xpm_header.h): the reader parses each colour's entry, word by
//   word, into a map, where it looks up each pixel's code, the more slowly
//   the more the map outgrows the caches. An entry of its code and colour
//   costs up to some 2.3 microseconds, whatever its colour ("#RRGGBB",
//   "#RRRRGGGGBBBB", a name, "None": 524,176 of them 0.4-1.1 s; 16,777,216
//   at 4 characters a pixel 20-27 s, 31-38 s with loops copying memory
//   beside); a longer one some 40-60 ns a byte, its words the more (777,924
//   entries with a symbolic name and colours for other displays, 45 bytes
//   each 1.4-2.2 s, 96 bytes each 2.8 s, on a loaded machine); a pixel's
//   look-up some 6-23 ns times that cube root (4,194,304 pixels among 257
//   colours 0.25-0.45 s, among 65,536 1.3-2.4 s, 524,176 5.4-7.4 s,
//   4,194,304 11-16 s, quiet and beside loops). The costliest real XPMs, a
//   colour a pixel, cost a quarter of their budget at most, long entries too
//   (724x724 at 3 characters 1.0-1.4 s; 882x882 at 3 characters, entries of
//   96 bytes, 2.8-2.9 s, 4.1-4.9 s with loops copying memory beside;
//   4096x4096 at 4 characters 87-96 s, 101-107 s with loops copying memory
//   beside, entries of 101 bytes 129 s, 176 s).
// - all of it times `slowness`: how much slower this machine decodes a
//   reference picture than the one these figures were measured on.
// Past it the read stops where its decoder next reads the file (a JPEG's
// decoder, driven by the program, at once: core/jpeg_decoder.h), and the file
// is refused as one too slow to read.
struct PictureBudget {
    double seconds = 1.0;
    double perByte = 120e-9;
    double perArithmeticByte = 600e-9;
    double perHuffmanByte = 100e-9;
    double perXpmColour = 7e-6;
    double perXpmLookup = 70e-9;
    double perXpmTableByte = 150e-9;
    double slowness = 1;
    // Set, from any thread, once the read is no longer wanted (another
    // machine selected, the window closed): it is then spent at once, and the
    // read stops at its decoder's next read of the file (a JPEG's decoder at
    // once).
    const std::atomic<bool>* unwanted = nullptr;

    // The figures above, as this machine runs them.
    static PictureBudget OfThisMachine();
};

// The share of PictureBudget::perByte a byte of a picture in `format` (as the
// image reader names it) may cost. Its whole for a PNG, a JPEG and an icon
// file: the walks bound what their decoders do beyond their pictures' size.
// A format no walk reads, whose decoder may work far past its picture (an
// LZW code of a GIF may repeat 3,839 pixels, past the picture's end all the
// same), some three times what its costliest real pictures cost, beside eight
// busy loops or eight loops copying memory.
double PerByteShare(const QByteArray& format);

// How much slower this machine decodes a small reference picture than the one
// the budget's figures were measured on, 1 at least; measured once a run, in
// some 20 ms of the first thread to ask.
double MachineSlowness();

// How much slower a machine that decodes the reference pictures in
// `referenceSeconds` is than the one the figures were measured on, 1 at
// least: a budget only ever grows with it.
double SlownessOf(double referenceSeconds);

// One read's budget as it is spent.
class BudgetClock {
public:
    explicit BudgetClock(const PictureBudget& budget);

    // Grows to what a picture of `bytes` (as the reader makes it) may cost at
    // `share` of the figure a byte (PerByteShare), if more.
    void allowFor(qint64 bytes, double share = 1);
    // Grows by what `bytes` of arithmetic-coded data may cost.
    void allowForArithmeticData(qint64 bytes);
    // Grows by what `bytes` of Huffman-coded data may cost.
    void allowForHuffmanData(qint64 bytes);
    // Grows to what an XPM's `colours`, listed in `tableBytes`, may cost, its
    // `pixels` looked up among `distinct` of them, if more.
    void allowForXpm(qint64 colours, qint64 tableBytes, qint64 distinct, qint64 pixels);
    // The CPU seconds it allows now.
    double allowed() const;

    // Whether it is spent, or the read no longer wanted. The thread's CPU clock is a call to the system (a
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
    // Whether the read is no longer wanted, rather than spent.
    bool unwanted() const { return budget_.unwanted && budget_.unwanted->load(std::memory_order_relaxed); }

private:
    const PictureBudget budget_;
    const double start_;
    qint64 arithmeticBytes_ = 0, huffmanBytes_ = 0;
    double pictureBytes_ = 0, xpmSeconds_ = 0, asked_ = 0;
    bool spent_ = false, stopped_ = false;
};

// A device of a picture file's bytes that refuses to read on once the read's
// budget is spent, as the reader refuses a picture it cannot read: the
// decoder stops at its next read of the device (some 16 KB of a file, 4 KB
// of a PNG or a GIF; a PNG's pixels' data comes to its decoder in pieces of
// 1 KB, stored data's of up to 64 KB, each asking the budget:
// core/png_pieces.h), never asking the clock
// more often than BudgetClock does.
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

    // Refuses a read, as the reader refuses a picture it cannot read.
    qint64 refuse()
    {
        clock_.stopRead();
        this->setErrorString(UnreadablePicture());
        return -1;
    }

private:
    BudgetClock& clock_;
};

}  // namespace core
