// A device read in pieces of 64 KB, for the walks that look at a picture's
// markers or chunks before its decoder starts, and for an XPM's header: a
// byte or a chunk's head costs no call to the system, a random-access
// device's size is asked once, and a long skip is one seek instead of a read
// of what it passes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

namespace core {

class DeviceBytes {
public:
    explicit DeviceBytes(QIODevice& device);
    // Leaves a random-access device where reading stopped.
    ~DeviceBytes();
    DeviceBytes(const DeviceBytes&) = delete;
    DeviceBytes& operator=(const DeviceBytes&) = delete;

    // The device's size, as it was when reading started; -1 for a sequential one.
    qint64 size() const { return size_; }

    // How many bytes have been read or passed.
    qint64 position() const { return start_ + at_; }

    // The bytes read from the device and not yet taken or passed.
    QByteArrayView buffered() const { return QByteArrayView(buffer_).sliced(at_); }
    // Passes over `count` of the buffered bytes.
    void advance(qsizetype count) { at_ += count; }
    // Reads the next piece in place of the buffered bytes, which must all be
    // passed; false at the end.
    bool fill();

    // Passes over the bytes up to the next `byte` and over it; false, all
    // passed, where none comes before the end.
    bool passPast(char byte);

    // The next byte; -1 at the end.
    int next()
    {
        if (at_ == buffer_.size() && !fill()) return -1;
        return static_cast<unsigned char>(buffer_[at_++]);
    }

    // A big-endian 16-bit number; -1 at the end.
    int word()
    {
        const int high = next(), low = next();
        return high < 0 || low < 0 ? -1 : high << 8 | low;
    }

    // Copies the next `count` bytes to `out`; how many, fewer at the end.
    qsizetype read(char* out, qsizetype count);

    // The next `count` bytes; fewer at the end.
    QByteArray take(qint64 count);

    // Passes over `count` bytes, no further than the device's end.
    void skip(qint64 count);

private:
    QIODevice& device_;
    qint64 size_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    qint64 start_;  // the position of the buffer's first byte
};

}  // namespace core
