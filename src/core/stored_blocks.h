// How far a zlib stream is deflate's stored blocks, followed as it passes.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace core {

// A zlib stream's bytes followed as they pass, as far as the stream is
// stored blocks from its start (deflate's blocks of data as it is, which
// encoders write for data they cannot compress): each such byte inflates to
// no more than itself. Anything else ends the following (another kind of
// block, a header zlib refuses, the last block's end); what follows then is
// not known.
class StoredBlocks {
public:
    // The stream's `n` bytes from `from` on, all before them followed (some
    // of these may have been: a look ahead).
    void follow(const char* bytes, qint64 from, qint64 n)
    {
        if (next_ < from + n) read(bytes, from, n);
    }
    // Stops following: the bytes that pass are no longer the stream's.
    void lose()
    {
        next_ = kNever;
        storedEnd_ = 0;
    }
    // Whether none of the bytes to come will be known stored.
    bool lost() const { return next_ == kNever && storedEnd_ == 0; }
    // Of the stream's bytes from `from` on, how many are known to be stored
    // blocks and inflate, with all before them, to `most` at most: up to
    // where the stored blocks' data inflates to `most`, the heads of blocks
    // looked at ahead counted as data (there, or before).
    qint64 storedAhead(qint64 from, qint64 most) const
    {
        return std::max<qint64>(storedEnd_ - std::max<qint64>(inflated_ - most, 0) - from, 0);
    }

private:
    static constexpr qint64 kNever = std::numeric_limits<qint64>::max();
    enum class Part { Cmf, Flg, BlockHead, Length };

    void read(const char* bytes, qint64 from, qint64 n);
    void take(quint8 byte);

    Part part_ = Part::Cmf;
    qint64 next_ = 0;     // where the next byte the following reads lies
    quint8 cmf_ = 0;
    bool last_ = false;   // the block under way is the stream's last
    quint32 length_ = 0;  // a stored block's length and its complement, as read
    int lengthBytes_ = 0;
    qint64 storedEnd_ = 0;  // where the stored blocks known so far end
    qint64 inflated_ = 0;   // and what they inflate to
};

}  // namespace core
