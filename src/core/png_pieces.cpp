#include "core/png_pieces.h"

#include "core/picture_budget.h"
#include "core/png_chunks.h"
#include "core/reader_message.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include <libdeflate.h>
#include <zlib.h>

namespace core {

namespace {

constexpr qint64 kToTheEnd = std::numeric_limits<qint64>::max();
// The longest chunk the decoder takes; a longer one it refuses at its head.
constexpr qint64 kLongestChunk = 0x7fffffff;
// A chunk's length and type before its data, its CRC after.
constexpr qint64 kHeadBytes = 8, kCrcBytes = 4;

// The CRC-32 of PNG (zlib's crc32_z), as libdeflate gives it, in a fifth of
// zlib's time where the processor multiplies without carries: a piece's is
// the one pass over the pixels' data beside the decoder's own (8192x4096
// noise: 110 MB, some 10 ms; zlib's 45 ms, a twentieth of the whole read).
quint32 CrcOf(quint32 crc, const char* data, qint64 n) { return libdeflate_crc32(crc, data, size_t(n)); }

const quint32 kIdatCrc = CrcOf(0, "IDAT", 4);

// Whether an IDAT chunk of `length` bytes is cut into pieces (unless its data is known stored).
bool Cut(qint64 length) { return length > PngPieces::kPieceBytes && length <= kLongestChunk; }

// A CRC carried over `n` bytes more: the CRC of bytes A then B is A's carried
// over B's length with B's own added (XOR). Carrying is a product by a power
// of x modulo the CRC's polynomial (zlib's crc32_combine_op, 32 steps), and
// linear: over each kPieceBytes it is looked up a byte at a time in tables
// made once, 4 KB, a tenth of zlib's steps; over what is left, zlib's.
quint32 Carried(quint32 crc, qint64 n)
{
    static const auto tables = [] {
        std::array<std::array<quint32, 256>, 4> t;
        const uLong op = crc32_combine_gen(z_off_t(PngPieces::kPieceBytes));
        for (int k = 0; k < 4; ++k)
            for (uLong b = 0; b < 256; ++b) t[k][b] = quint32(crc32_combine_op(b << (8 * k), 0, op));
        return t;
    }();
    for (; n >= PngPieces::kPieceBytes; n -= PngPieces::kPieceBytes)
        crc = tables[0][crc & 0xff] ^ tables[1][crc >> 8 & 0xff] ^ tables[2][crc >> 16 & 0xff] ^ tables[3][crc >> 24];
    return n > 0 ? quint32(crc32_combine_op(crc, 0, crc32_combine_gen(z_off_t(n)))) : crc;
}

}  // namespace

PngPieces::PngPieces(QIODevice& source, BudgetClock& clock) : source_(source), clock_(clock), start_(source.pos())
{
    restart();
    // Unbuffered: each of the decoder's reads reaches readData, and a piece is
    // asked of the budget as the decoder comes to it.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PngPieces::size() const
{
    return source_.size() - start_ + added_;
}

void PngPieces::restart()
{
    step_ = Step::Through;
    through_ = kPngSignature.size();
    chunkLeft_ = pieceLeft_ = 0;
    givenSize_ = givenAt_ = 0;
    aheadSize_ = aheadAt_ = 0;
    added_ = at_ = 0;
    firstChunk_ = true;
    rowBytes_ = streamAt_ = 0;
    stored_ = StoredBlocks();
}

bool PngPieces::seek(qint64 at)
{
    if (at < at_) {
        if (!source_.seek(start_)) return false;
        restart();
    }
    char skipped[4096];
    while (at_ < at)
        if (readData(skipped, std::min<qint64>(sizeof skipped, at - at_)) <= 0) return false;
    return QIODevice::seek(at);
}

qint64 PngPieces::take(char* data, qint64 n)
{
    if (aheadAt_ == aheadSize_) {
        const qint64 got = source_.read(ahead_, sizeof ahead_);
        if (got <= 0) return got;
        aheadSize_ = got;
        aheadAt_ = 0;
    }
    n = std::min(n, aheadSize_ - aheadAt_);
    std::memcpy(data, ahead_ + aheadAt_, size_t(n));
    aheadAt_ += n;
    return n;
}

qint64 PngPieces::takeWhole(char* data, qint64 n)
{
    qint64 got = 0;
    while (got < n) {
        const qint64 r = take(data + got, n - got);
        if (r < 0) return got > 0 ? got : -1;
        if (r == 0) break;
        got += r;
    }
    return got;
}

void PngPieces::give(quint32 value)
{
    qToBigEndian(value, given_);
    givenSize_ = kCrcBytes;
    givenAt_ = 0;
}

// A head is read where it lies among the bytes read ahead, and passed on
// from there unless its chunk is cut into pieces; one that lies across their
// end, and a CRC, are read into what is given next.
void PngPieces::readHead()
{
    const char* head = ahead_ + aheadAt_;
    givenAt_ = givenSize_ = 0;
    if (aheadSize_ - aheadAt_ < kHeadBytes) {
        givenSize_ = std::max<qint64>(takeWhole(given_, kHeadBytes), 0);
        head = given_;
    }
    const bool whole = head != given_ || givenSize_ == kHeadBytes;
    const quint32 length = whole ? qFromBigEndian<quint32>(head) : 0;
    // The rows' bytes, from the header where it lies among the bytes read ahead.
    if (firstChunk_) {
        firstChunk_ = false;
        if (whole && std::memcmp(head + 4, "IHDR", 4) == 0 && length == 13 && head != given_ &&
            aheadSize_ - aheadAt_ >= kHeadBytes + 13)
            rowBytes_ = PngRowBytes(QByteArrayView(head + kHeadBytes, 13));
    }
    const bool idat = whole && std::memcmp(head + 4, "IDAT", 4) == 0;
    const bool stored = idat && !stored_.lost() && followChunk(head, length);
    if (idat && !stored && Cut(length)) {
        if (head != given_) aheadAt_ += kHeadBytes;
        givenSize_ = 0;
        chunkLeft_ = length;
        chunkCrc_ = kIdatCrc;
        added_ += ((length + kPieceBytes - 1) / kPieceBytes - 1) * (kHeadBytes + kCrcBytes);
        step_ = Step::Piece;
        return;
    }
    // Any other chunk, or what the file holds of a head, as it is.
    through_ = !whole ? kToTheEnd : qint64(length) + kCrcBytes + (head != given_ ? kHeadBytes : 0);
    step_ = Step::Through;
}

// Of an IDAT chunk's data, what lies among the bytes read ahead is looked at
// first: a chunk of stored data known whole passes as it is. Other data
// passed as it is is followed where it was seen whole.
bool PngPieces::followChunk(const char* head, qint64 length)
{
    const qint64 seen = lookAhead(aheadAt_ + (head != given_ ? kHeadBytes : 0), length);
    const bool stored = length <= kStoredPieceBytes && stored_.storedAhead(streamAt_, rowBytes_) >= length;
    if (!stored && Cut(length)) return false;  // followed as its pieces are given
    if (stored || seen == length) streamAt_ += length;
    else stored_.lose();
    return stored;
}

qint64 PngPieces::lookAhead(qint64 at, qint64 n)
{
    n = std::min(n, aheadSize_ - at);
    stored_.follow(ahead_ + at, streamAt_, n);
    return n;
}

// A piece of stored data ends where a piece of kPieceBytes would, or at the
// chunk's end, before the rows do: the decoder reads it in other reads than
// those pieces, but goes from the rows' end on as it does given them.
qint64 PngPieces::nextPieceBytes()
{
    if (stored_.lost()) return std::min(kPieceBytes, chunkLeft_);
    lookAhead(aheadAt_, chunkLeft_);
    const qint64 stored = std::min(stored_.storedAhead(streamAt_, rowBytes_), kStoredPieceBytes);
    if (stored >= chunkLeft_) return chunkLeft_;
    return std::min(std::max(stored / kPieceBytes * kPieceBytes, kPieceBytes), chunkLeft_);
}

// At a piece's end, the chunk's CRC carried on over its data without a
// second pass over it: the piece's CRC is "IDAT" carried over the data with
// the data's own added, the chunk's is its CRC so far carried over the data
// with the data's own added, so the two so far carried together with the
// piece's added. Then its CRC, or the next piece.
void PngPieces::endPiece()
{
    chunkCrc_ = Carried(chunkCrc_ ^ kIdatCrc, pieceBytes_) ^ pieceCrc_;
    if (chunkLeft_ > 0) {
        give(pieceCrc_);
        step_ = Step::Piece;
    } else {
        step_ = Step::Crc;
    }
}

void PngPieces::readCrc()
{
    givenAt_ = 0;
    givenSize_ = std::max<qint64>(takeWhole(given_, kCrcBytes), 0);
    if (givenSize_ < kCrcBytes) {
        // What the file holds of it, as it is.
        through_ = kToTheEnd;
        step_ = Step::Through;
        return;
    }
    // Wrong where the file's is wrong.
    const bool right = qFromBigEndian<quint32>(given_) == chunkCrc_;
    give(right ? pieceCrc_ : ~pieceCrc_);
    step_ = Step::Head;
}

qint64 PngPieces::readData(char* data, qint64 most)
{
    // Most reads, of a chunk passed as it is (its head, its data or its CRC)
    // or of a piece's data, lie wholly among the bytes read ahead: given at once.
    if (step_ == Step::Head && givenAt_ == givenSize_) readHead();
    const bool piece = step_ == Step::PieceData;
    if ((piece || step_ == Step::Through) && givenAt_ == givenSize_ && most <= (piece ? pieceLeft_ : through_) &&
        most <= aheadSize_ - aheadAt_) {
        std::memcpy(data, ahead_ + aheadAt_, size_t(most));
        aheadAt_ += most;
        at_ += most;
        if (!piece) {
            through_ -= most;
            if (through_ == 0) step_ = Step::Head;
            return most;
        }
        pieceCrc_ = CrcOf(pieceCrc_, data, most);
        follow(data, most);
        chunkLeft_ -= most;
        pieceLeft_ -= most;
        if (pieceLeft_ == 0) endPiece();
        return most;
    }
    qint64 given = 0;
    qint64 failed = 0;  // what a read that gives nothing returns: 0 at the end, -1 where refused
    while (given < most) {
        if (givenAt_ < givenSize_) {
            const qint64 n = std::min(most - given, givenSize_ - givenAt_);
            std::memcpy(data + given, given_ + givenAt_, size_t(n));
            givenAt_ += n;
            given += n;
            continue;
        }
        if (step_ == Step::Head) {
            readHead();
        } else if (step_ == Step::Crc) {
            readCrc();
        } else if (step_ == Step::Piece) {
            if (clock_.spent()) {
                // Refused as the budgeted file refuses a read.
                clock_.stopRead();
                setErrorString(UnreadablePicture());
                failed = -1;
                break;
            }
            pieceBytes_ = pieceLeft_ = nextPieceBytes();
            if (pieceBytes_ > kPieceBytes)
                added_ -= ((pieceBytes_ + kPieceBytes - 1) / kPieceBytes - 1) * (kHeadBytes + kCrcBytes);
            pieceCrc_ = kIdatCrc;
            qToBigEndian(quint32(pieceLeft_), given_);
            std::memcpy(given_ + 4, "IDAT", 4);
            givenSize_ = kHeadBytes;
            givenAt_ = 0;
            step_ = Step::PieceData;
        } else {
            const bool inPiece = step_ == Step::PieceData;
            qint64& left = inPiece ? pieceLeft_ : through_;
            if (left == 0) {
                if (inPiece) endPiece();
                else step_ = Step::Head;
                continue;
            }
            const qint64 got = take(data + given, std::min(most - given, left));
            // The file's end, or a read the budget refused.
            if (got <= 0) {
                failed = got;
                break;
            }
            if (inPiece) {
                pieceCrc_ = CrcOf(pieceCrc_, data + given, got);
                follow(data + given, got);
                chunkLeft_ -= got;
            }
            left -= got;
            given += got;
        }
    }
    at_ += given;
    return given > 0 ? given : failed;
}

}  // namespace core
