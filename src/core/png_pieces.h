// A PNG as its decoder is given it: its pixels' data in small chunks, so that
// a read no longer wanted stops within a little of its decoding.
#pragma once

#include <QIODevice>
#include <QtGlobal>

namespace core {

class BudgetClock;

// The PNG that starts where `source` stands, as libpng is given it: every
// chunk as the file holds it, but an IDAT chunk longer than kPieceBytes cut
// into IDAT chunks of that many bytes at most, each with its own CRC, and the
// budget asked before each. libpng asks for 8 KB of the pixels' data at a
// read and inflates all of it before it reads again, up to 8 MB of rows (a
// tenth of a second and more); a piece inflates to 1 MB at most. The pieces'
// CRCs are the one pass over the data beside the decoder's own; the chunk's,
// which tells whether the file's is right, is put together from theirs.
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

    // Up to `n` of the source's next bytes into `data`, from what was read
    // ahead of them (the source is read 4 KB at a time: the decoder's reads
    // of a few bytes, a million of them in some real files, cost no more
    // than they cost it reading the file); 0 at its end, -1 where refused.
    qint64 take(char* data, qint64 n);
    // As many as the source holds of `n`, whole where it holds them.
    qint64 takeWhole(char* data, qint64 n);
    // Sets a CRC to give before the source's next bytes.
    void give(quint32 value);
    // The next step once a chunk's head, a piece's data or the chunk's CRC
    // is read (or what the file holds of it).
    void readHead();
    void endPiece();
    void readCrc();
    void restart();

    QIODevice& source_;
    BudgetClock& clock_;
    const qint64 start_;
    Step step_ = Step::Through;
    qint64 through_ = 0;       // the source's bytes to pass as they are (the signature first)
    qint64 chunkLeft_ = 0;     // of the IDAT chunk being cut, what its pieces have yet to give
    qint64 pieceLeft_ = 0;     // of the piece being given, its data yet to give
    quint32 chunkCrc_ = 0;     // the CRC of the chunk being cut, over the pieces given whole
    quint32 pieceCrc_ = 0;     // the CRC of the piece being given, as far as it is given
    qint64 pieceBytes_ = 0;    // of the piece being given, its data
    char given_[8] = {};       // what is given before the source's next bytes
    qint64 givenSize_ = 0;
    qint64 givenAt_ = 0;       // how much of it is given
    qint64 added_ = 0;         // the bytes the pieces add: the heads and CRCs of all but each chunk's first
    qint64 at_ = 0;            // the position, as the decoder sees it
    char ahead_[4096];         // the source's bytes read ahead, and how many of them are taken
    qint64 aheadSize_ = 0;
    qint64 aheadAt_ = 0;
};

}  // namespace core
