#include "core/png_pieces.h"

#include "core/picture_budget.h"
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

QByteArray BigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

quint32 CrcOf(quint32 crc, const char* data, qint64 n)
{
    return quint32(crc32_z(crc, reinterpret_cast<const Bytef*>(data), size_t(n)));
}

const quint32 kIdatCrc = CrcOf(0, "IDAT", 4);

}  // namespace

PngPieces::PngPieces(QIODevice& source, BudgetClock& clock) : source_(source), clock_(clock), start_(source.pos())
{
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
    through_ = 8;
    chunkLeft_ = pieceLeft_ = 0;
    given_.clear();
    givenAt_ = 0;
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

qint64 PngPieces::readSource(char* data, qint64 n)
{
    qint64 got = 0;
    while (got < n) {
        const qint64 r = source_.read(data + got, n - got);
        if (r < 0) return got > 0 ? got : -1;
        if (r == 0) break;
        got += r;
    }
    return got;
}

void PngPieces::give(QByteArray bytes)
{
    given_ = std::move(bytes);
    givenAt_ = 0;
}

void PngPieces::readHead()
{
    char head[kHeadBytes];
    const qint64 got = readSource(head, kHeadBytes);
    const quint32 length = got == kHeadBytes ? qFromBigEndian<quint32>(head) : 0;
    if (got == kHeadBytes && std::memcmp(head + 4, "IDAT", 4) == 0 && length > kPieceBytes &&
        length <= kLongestChunk) {
        chunkLeft_ = length;
        chunkCrc_ = CrcOf(0, head + 4, 4);
        added_ += ((length + kPieceBytes - 1) / kPieceBytes - 1) * (kHeadBytes + kCrcBytes);
        step_ = Step::Piece;
        return;
    }
    // Any other chunk, or what the file holds of a head, as it is.
    give(QByteArray(head, std::max<qint64>(got, 0)));
    through_ = got == kHeadBytes ? qint64(length) + kCrcBytes : kToTheEnd;
    step_ = Step::Through;
}

qint64 PngPieces::readData(char* data, qint64 most)
{
    qint64 given = 0;
    const auto end = [&](qint64 failed) {
        at_ += given;
        return given > 0 ? given : failed;
    };
    while (given < most) {
        if (givenAt_ < given_.size()) {
            const qint64 n = std::min(most - given, qint64(given_.size()) - givenAt_);
            std::memcpy(data + given, given_.constData() + givenAt_, size_t(n));
            givenAt_ += n;
            given += n;
            continue;
        }
        switch (step_) {
        case Step::Head:
            readHead();
            break;
        case Step::Piece:
            if (clock_.spent()) {
                // Refused as the budgeted file refuses a read.
                clock_.stopRead();
                setErrorString(UnreadablePicture());
                return end(-1);
            }
            pieceLeft_ = std::min(kPieceBytes, chunkLeft_);
            pieceCrc_ = kIdatCrc;
            give(BigEndian(quint32(pieceLeft_)) + "IDAT");
            step_ = Step::PieceData;
            break;
        case Step::Crc: {
            char stated[kCrcBytes];
            const qint64 got = readSource(stated, kCrcBytes);
            if (got == kCrcBytes) {
                // Wrong where the file's is wrong.
                const bool right = qFromBigEndian<quint32>(stated) == chunkCrc_;
                give(BigEndian(right ? pieceCrc_ : ~pieceCrc_));
                step_ = Step::Head;
            } else {
                give(QByteArray(stated, std::max<qint64>(got, 0)));
                through_ = kToTheEnd;
                step_ = Step::Through;
            }
            break;
        }
        case Step::Through:
        case Step::PieceData: {
            const bool piece = step_ == Step::PieceData;
            qint64& left = piece ? pieceLeft_ : through_;
            if (left == 0) {
                if (!piece) step_ = Step::Head;
                else if (chunkLeft_ > 0) give(BigEndian(pieceCrc_)), step_ = Step::Piece;
                else step_ = Step::Crc;
                break;
            }
            const qint64 got = source_.read(data + given, std::min(most - given, left));
            // The file's end, or a read the budget refused.
            if (got <= 0) return end(got);
            if (piece) {
                pieceCrc_ = CrcOf(pieceCrc_, data + given, got);
                chunkCrc_ = CrcOf(chunkCrc_, data + given, got);
                chunkLeft_ -= got;
            }
            left -= got;
            given += got;
            break;
        }
        }
    }
    return end(0);
}

}  // namespace core
