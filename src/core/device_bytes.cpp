/*
 * Reads a device through a buffer of one 64 KB piece at a time: fill replaces the buffer with the
 * next piece and moves start_ past the old one, so position() stays start_ plus at_. read, take
 * and passPast copy or scan from the buffer and refill it as it empties; skip passes the buffered
 * bytes, then seeks on a random-access device or reads through otherwise.
 */
#include "core/device_bytes.h"

#include <algorithm>
#include <cstring>

namespace core {

namespace {

constexpr qsizetype kPiece = 64 * 1024;

}  // namespace

DeviceBytes::DeviceBytes(QIODevice& device)
    : device_(device), size_(device.isSequential() ? -1 : device.size()), start_(device.pos())
{
}

DeviceBytes::~DeviceBytes()
{
    // The device has already read up to the end of the buffer; seeking back to position() gives
    // the unread buffered bytes back to it.
    if (!device_.isSequential() && device_.pos() != position()) device_.seek(position());
}

bool DeviceBytes::fill()
{
    // start_ moves past the old buffer before it is replaced: a 65536-byte buffer starting at 0
    // makes the next piece start at 65536.
    start_ += buffer_.size();
    buffer_.resize(kPiece);
    const qint64 got = device_.read(buffer_.data(), buffer_.size());
    // A failed read (-1) leaves an empty buffer rather than a negative size.
    buffer_.resize(std::max<qint64>(got, 0));
    at_ = 0;
    return got > 0;
}

bool DeviceBytes::passPast(char byte)
{
    do {
        const qsizetype found = buffered().indexOf(byte);
        if (found >= 0) {
            at_ += found + 1;
            return true;
        }
        at_ = buffer_.size();
    } while (fill());
    return false;
}

qsizetype DeviceBytes::read(char* out, qsizetype count)
{
    qsizetype done = 0;
    while (done < count && (at_ < buffer_.size() || fill())) {
        const qsizetype n = std::min(count - done, buffer_.size() - at_);
        std::memcpy(out + done, buffer_.constData() + at_, size_t(n));
        at_ += n;
        done += n;
    }
    return done;
}

QByteArray DeviceBytes::take(qint64 count)
{
    QByteArray out;
    while (out.size() < count && (at_ < buffer_.size() || fill())) {
        const qsizetype n = std::min<qint64>(count - out.size(), buffer_.size() - at_);
        out.append(buffer_.constData() + at_, n);
        at_ += n;
    }
    return out;
}

void DeviceBytes::skip(qint64 count)
{
    const qsizetype here = std::min<qint64>(count, buffer_.size() - at_);
    at_ += here;
    count -= here;
    if (count <= 0) return;
    if (size_ >= 0) {
        // Past the buffer: one seek, no further than the end.
        const qint64 to = std::min(position() + count, std::max(size_, position()));
        if (device_.seek(to)) {
            start_ = to;
            buffer_.clear();
            at_ = 0;
            return;
        }
    }
    // A sequential device, or a failed seek, reads through the bytes instead.
    while (count > 0 && (at_ < buffer_.size() || fill())) {
        const qsizetype n = std::min<qint64>(count, buffer_.size() - at_);
        at_ += n;
        count -= n;
    }
}

}  // namespace core
