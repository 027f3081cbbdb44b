#include "core/stored_blocks.h"

namespace core {

// The bytes at `next_` and on among the `n` from `from`: none may lie before.
void StoredBlocks::read(const char* bytes, qint64 from, qint64 n)
{
    if (next_ < from) return lose();
    while (next_ < from + n) take(quint8(bytes[next_ - from]));
}

// The stream's byte at `next_`: its header (zlib's own checks, no preset
// dictionary), then each block's head and, of a stored one, its length and
// the length's complement; its data is passed over.
void StoredBlocks::take(quint8 byte)
{
    const qint64 at = next_++;
    switch (part_) {
    case Part::Cmf:
        cmf_ = byte;
        part_ = Part::Flg;
        return;
    case Part::Flg:
        if ((cmf_ & 0x0f) != 8 || cmf_ >> 4 > 7 || (cmf_ * 256 + byte) % 31 != 0 || (byte & 0x20) != 0) return lose();
        storedEnd_ = next_;
        part_ = Part::BlockHead;
        return;
    case Part::BlockHead:
        // The last block's flag, then its kind: 0 for stored, its other
        // bits unused.
        if ((byte >> 1 & 3) != 0) return lose();
        last_ = (byte & 1) != 0;
        length_ = 0;
        lengthBytes_ = 0;
        part_ = Part::Length;
        return;
    case Part::Length: {
        length_ |= quint32(byte) << 8 * lengthBytes_;
        if (++lengthBytes_ < 4) return;
        const quint32 length = length_ & 0xffff;
        if (length_ >> 16 != (~length & 0xffff)) return lose();
        storedEnd_ = at + 1 + length;
        inflated_ += length;
        next_ = last_ ? kNever : storedEnd_;
        part_ = Part::BlockHead;
        return;
    }
    }
}

}  // namespace core
