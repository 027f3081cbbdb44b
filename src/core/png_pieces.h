// A PNG as its decoder is given it: its pixels' data in small chunks, so that
// a read no longer wanted stops within a little of its decoding.
#pragma once

#include "core/stored_blocks.h"

#include <QIODevice>
#include <QtGlobal>

namespace core {

class BudgetClock;

// The PNG that starts where `source` stands, as libpng is given it: every
// chunk as the file holds it, but an IDAT chunk longer than kPieceBytes cut
// into IDAT chunks of that many bytes at most, each with its own CRC, and the
// budget asked before each. libpng asks for 8 KB of the pixels' data at a
// read and inflates all of it before it reads again, up to 8 MB of rows (a
// tenth of a second and more); a piece inflates to 1 MB at most. Where the
// data is deflate's stored blocks from its start (data encoders cannot
// compress, which inflates to no more than itself), pieces of kPieceBytes
// known stored and within the rows go together, up to kStoredPieceBytes, and
// a chunk of no more passes as it is (each piece costs the decoder some reads
// and a call of inflate): one inflates to 64 KB at most. A read no longer
// wanted stops at the next piece, or within such a chunk at the source's
// next read (4 KB at a time, each asking). The pieces'
// CRCs are the one pass over the data beside the decoder's own; the chunk's,
// which tells whether the file's is right, is put together from theirs.
// The decoder finds what it finds in the file: the same pixels, texts and
// faults (the last piece of a chunk whose CRC the file states wrong has a
// wrong one, a chunk the file cuts short is cut short where it is). A chunk
// whose length the decoder refuses passes as it is.
class PngPieces : public QIODevice {
public:
    static constexpr qint64 kPieceBytes = 1024;
    static constexpr qint64 kStoredPieceBytes = 64 * 1024;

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
    // Whether the IDAT chunk whose head is read passes as it is, stored data.
    bool followChunk(const char* head, qint64 length);
    // The data of the piece to give next.
    qint64 nextPieceBytes();
    // Follows the pixels' data given.
    void follow(const char* data, qint64 n)
    {
        stored_.follow(data, streamAt_, n);
        streamAt_ += n;
    }
    // Follows, before they are given, those of the pixels' data's next `n`
    // bytes that lie among the bytes read ahead, from `at` there; how many.
    qint64 lookAhead(qint64 at, qint64 n);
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
    bool firstChunk_ = true;   // no chunk's head read yet
    qint64 rowBytes_ = 0;      // what the rows inflate to, as the header states (0 unknown)
    StoredBlocks stored_;      // the pixels' data, followed as it is given
    qint64 streamAt_ = 0;      // the pixels' data given
    char ahead_[4096];         // the source's bytes read ahead, and how many of them are taken
    qint64 aheadSize_ = 0;
    qint64 aheadAt_ = 0;
};

}  // namespace core
