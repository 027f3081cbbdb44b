// A PNG as its decoder is given it: its pixels' data in small chunks, so that
// a read no longer wanted stops within a little of its decoding.
#pragma once

#include <QIODevice>

namespace core {

class BudgetClock;

// The PNG that starts where `source` stands, as libpng is given it: every
// chunk as the file holds it, but an IDAT chunk longer than kPieceBytes cut
// into IDAT chunks of that many bytes at most, each with its own CRC, and the
// budget asked before each. libpng asks for 8 KB of the pixels' data at a read
// and inflates all of it before it reads again, up to 8 MB of rows (a tenth of
// a second and more); a piece inflates to 1 MB at most.
// The decoder finds what it finds in the file: the same pixels, texts and
// faults (the last piece of a chunk whose CRC the file states wrong has a
// wrong one, a chunk the file cuts short is cut short where it is). A chunk
// whose length the decoder refuses passes as it is.
class PngPieces : public QIODevice {
public:
    static constexpr qint64 kPieceBytes = 1024;

    PngPieces(QIODevice& source, BudgetClock& clock);

    bool isSequential() const override { return false; }
    // As far as the chunks read so far tell: the file's bytes, and the heads
    // and CRCs of the pieces they were cut into.
    qint64 size() const override;
    // Anywhere: the chunks are read anew from the start to go back.
    bool seek(qint64 at) override;

protected:
    qint64 readData(char* data, qint64 most) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    enum class Step { Through, Head, Piece, PieceData, Crc };

    // Reads up to `n` bytes of the source into `data`, whole where it holds them.
    qint64 readSource(char* data, qint64 n);
    // Sets what is given before the source's next bytes.
    void give(QByteArray bytes);
    // The next step once a chunk's head (8 bytes, or what the file holds of it) is read.
    void readHead();
    void restart();

    QIODevice& source_;
    BudgetClock& clock_;
    const qint64 start_;
    Step step_ = Step::Through;
    qint64 through_ = 8;       // the source's bytes to pass as they are (the signature first)
    qint64 chunkLeft_ = 0;     // of the IDAT chunk being cut, what its pieces have yet to give
    qint64 pieceLeft_ = 0;     // of the piece being given, its data yet to give
    quint32 chunkCrc_ = 0;     // the CRC of the chunk being cut, as far as it is read
    quint32 pieceCrc_ = 0;     // the CRC of the piece being given, as far as it is given
    QByteArray given_;         // what is given before the source's next bytes
    qsizetype givenAt_ = 0;    // how much of it is given
    qint64 added_ = 0;         // the bytes the pieces add: the heads and CRCs of all but each chunk's first
    qint64 at_ = 0;            // the position, as the decoder sees it
};

}  // namespace core
