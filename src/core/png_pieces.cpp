#include "core/png_pieces.h"

#include "core/picture_budget.h"
#include "core/png_chunks.h"
#include "core/reader_message.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

#include <zlib.h>

namespace core {

namespace {

constexpr qint64 kToTheEnd = std::numeric_limits<qint64>::max();
// The longest chunk the decoder takes; a longer one it refuses at its head.
constexpr qint64 kLongestChunk = 0x7fffffff;
// A chunk's length and type before its data, its CRC after.
constexpr qint64 kHeadBytes = 8, kCrcBytes = 4;

quint32 CrcOf(quint32 crc, const char* data, qint64 n)
{
    return quint32(crc32_z(crc, reinterpret_cast<const Bytef*>(data), size_t(n)));
}

const quint32 kIdatCrc = CrcOf(0, "IDAT", 4);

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

// A head, and a CRC, are read into what is given next, and given as they are
// unless the chunk is cut into pieces.
void PngPieces::readHead()
{
    givenAt_ = 0;
    givenSize_ = std::max<qint64>(takeWhole(given_, kHeadBytes), 0);
    const bool whole = givenSize_ == kHeadBytes;
    const quint32 length = whole ? qFromBigEndian<quint32>(given_) : 0;
    if (whole && std::memcmp(given_ + 4, "IDAT", 4) == 0 && length > kPieceBytes && length <= kLongestChunk) {
        givenSize_ = 0;
        chunkLeft_ = length;
        chunkCrc_ = kIdatCrc;
        added_ += ((length + kPieceBytes - 1) / kPieceBytes - 1) * (kHeadBytes + kCrcBytes);
        step_ = Step::Piece;
        return;
    }
    // Any other chunk, or what the file holds of a head, as it is.
    through_ = whole ? qint64(length) + kCrcBytes : kToTheEnd;
    step_ = Step::Through;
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
            pieceLeft_ = std::min(kPieceBytes, chunkLeft_);
            pieceCrc_ = kIdatCrc;
            qToBigEndian(quint32(pieceLeft_), given_);
            std::memcpy(given_ + 4, "IDAT", 4);
            givenSize_ = kHeadBytes;
            givenAt_ = 0;
            step_ = Step::PieceData;
        } else {
            const bool piece = step_ == Step::PieceData;
            qint64& left = piece ? pieceLeft_ : through_;
            if (left == 0) {
                if (!piece) step_ = Step::Head;
                else if (chunkLeft_ > 0) give(pieceCrc_), step_ = Step::Piece;
                else step_ = Step::Crc;
                continue;
            }
            const qint64 got = take(data + given, std::min(most - given, left));
            // The file's end, or a read the budget refused.
            if (got <= 0) {
                failed = got;
                break;
            }
            if (piece) {
                pieceCrc_ = CrcOf(pieceCrc_, data + given, got);
                chunkCrc_ = CrcOf(chunkCrc_, data + given, got);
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
