#include "core/png_pieces.h"

#include "core/picture_budget.h"

#include "picture_samples.h"
#include "png_bytes.h"
#include "test_env.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <vector>
#include <zlib.h>

namespace {

using core::PngPieces;

// libpng's warnings as the reader passes them on (in its category of image
// input and output, at the level of information), while it lives.
class PngWarnings {
public:
    PngWarnings()
    {
        taken_.clear();
        filter_ = QLoggingCategory::installFilter(&Filter);
        handler_ = qInstallMessageHandler(&Take);
    }
    ~PngWarnings()
    {
        qInstallMessageHandler(handler_);
        QLoggingCategory::installFilter(filter_);
    }
    PngWarnings(const PngWarnings&) = delete;
    PngWarnings& operator=(const PngWarnings&) = delete;
    QStringList taken() const { return taken_; }

private:
    static void Filter(QLoggingCategory* category)
    {
        if (filter_) filter_(category);
        if (qstrcmp(category->categoryName(), "qt.gui.imageio") == 0) category->setEnabled(QtInfoMsg, true);
    }
    static void Take(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (message.startsWith(QLatin1String("libpng warning"))) taken_ << message;
    }

    static inline QStringList taken_;
    static inline QLoggingCategory::CategoryFilter filter_ = nullptr;
    static inline QtMessageHandler handler_ = nullptr;
};

// What the reader makes of a PNG on `device`: the picture, its texts, its
// error and libpng's warnings.
struct Decoded {
    QImage picture;
    QString error;
    QStringList warnings;
};

Decoded DecodedFrom(QIODevice& device)
{
    const PngWarnings warnings;
    QImageReader reader(&device, "png");
    Decoded d{reader.read(), QString(), {}};
    if (d.picture.isNull()) d.error = reader.errorString();
    d.warnings = warnings.taken();
    return d;
}

// Where the first chunk of `type` starts in `png`.
qsizetype ChunkAt(const QByteArray& png, QByteArrayView type, qsizetype from = 8)
{
    return png.indexOf(QByteArray(type.data(), type.size()), from) - 4;
}

// `png` with the CRC of its chunk at `at` wrong.
QByteArray WithCrcWrong(QByteArray png, qsizetype at)
{
    const qsizetype crcAt = at + 8 + qFromBigEndian<quint32>(png.constData() + at);
    png[crcAt + 3] = char(png[crcAt + 3] ^ 1);
    return png;
}

// The chunks of the PNG `stream` as length, type and whether its CRC is right.
struct Chunk {
    quint32 length;
    QByteArray type, data;
    bool crcRight;
};

std::vector<Chunk> ChunksOf(const QByteArray& stream)
{
    std::vector<Chunk> chunks;
    for (qsizetype at = 8; at + 12 <= stream.size();) {
        const quint32 length = qFromBigEndian<quint32>(stream.constData() + at);
        if (at + 12 + qsizetype(length) > stream.size()) break;
        const QByteArray typeAndData = stream.mid(at + 4, 4 + length);
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size())));
        chunks.push_back({length, typeAndData.left(4), typeAndData.mid(4),
                          crc == qFromBigEndian<quint32>(stream.constData() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

// What `device` gives from where it stands to its end (its size tells only
// of the chunks read so far).
QByteArray ReadToEnd(QIODevice& device)
{
    QByteArray all;
    char piece[4096];
    for (qint64 n; (n = device.read(piece, sizeof piece)) > 0;) all.append(piece, n);
    return all;
}

QByteArray IdatDataOf(const std::vector<Chunk>& chunks)
{
    QByteArray data;
    for (const Chunk& c : chunks)
        if (c.type == "IDAT") data += c.data;
    return data;
}

// The IDAT chunks of no data, each as its CRC is right.
std::vector<bool> EmptyIdatsOf(const std::vector<Chunk>& chunks)
{
    std::vector<bool> empty;
    for (const Chunk& c : chunks)
        if (c.type == "IDAT" && c.length == 0) empty.push_back(c.crcRight);
    return empty;
}

// The decoder finds in the pieces what it finds in the file: the same picture,
// texts, errors and libpng's warnings, whatever the file's chunks, its faults
// and where it ends. The pixels' data comes in IDAT chunks of 1 KB at most
// (64 KB of stored data), each CRC right but where the file's is wrong, its
// data the file's, an empty one as the file holds it; the stream's size is
// its length, and it reads alike from anywhere it is sought.
TEST(PngPieces, TheDecoderFindsWhatTheFileHolds)
{
    testenv::ensureApp();
    const QImage picture = testenv::Noise(211, 97);
    const QByteArray png = testenv::RgbPng(picture);
    const QByteArray pieces = testenv::WithIdatPieces(png, 5000);
    QByteArray refused = png;
    qToBigEndian<quint32>(0x80000000u, refused.data() + ChunkAt(png, "IDAT"));
    // An empty IDAT chunk, its CRC right or wrong, and where each goes among
    // the pieces: before the second.
    const QByteArray empty = testenv::PngChunk("IDAT", {});
    QByteArray emptyWrong = empty;
    emptyWrong[11] = char(emptyWrong[11] ^ 1);
    const qsizetype second = ChunkAt(pieces, "IDAT", ChunkAt(pieces, "IDAT") + 9);
    const QByteArray text = testenv::PngChunk("tEXt", QByteArrayView("Title\0Pong", 10));
    // Deflate's stored blocks, and one whose length's complement is wrong.
    const QByteArray stored = testenv::WithPixelsStored(png);
    QByteArray storedLengthSpoilt = stored;
    storedLengthSpoilt[ChunkAt(stored, "IDAT") + 8 + 2 + 4] ^= 1;
    storedLengthSpoilt = testenv::WithIdatPieces(storedLengthSpoilt, storedLengthSpoilt.size());  // its CRC right
    const struct {
        const char* file;
        QByteArray bytes;
        bool shown;
        bool cutShort = false;
    } cases[] = {
        {"one IDAT chunk", png, true},
        {"interlaced", testenv::RgbPng(picture, true), true},
        {"IDAT chunks of 5,000 bytes", pieces, true},
        {"IDAT chunks of 700 bytes", testenv::WithIdatPieces(png, 700), true},
        {"IDAT chunks of 1,025 bytes", testenv::WithIdatPieces(png, 1025), true},
        {"a row to each IDAT chunk", testenv::RowFlushedPng(picture), true},
        {"a text after the pixels", testenv::WithPngChunks(png, testenv::PngChunk("tEXt", "Title\0Pong"), "IEND"),
         true},
        {"the pixels' stream running on", testenv::WithPixelsRunningOn(png, 10000), true},
        {"the last row spoilt", testenv::RgbPng(picture, false, true), false},
        {"the IDAT chunk's CRC wrong", WithCrcWrong(png, ChunkAt(png, "IDAT")), false},
        {"the second IDAT chunk's CRC wrong", WithCrcWrong(pieces, ChunkAt(pieces, "IDAT", ChunkAt(pieces, "IDAT") + 9)),
         false},
        {"cut short in the pixels' data", png.left(png.size() / 2), false, true},
        {"cut short in the IDAT chunk's CRC", png.left(png.size() - 14), false, true},
        {"an IDAT chunk longer than any the decoder takes", refused, false},
        {"an empty IDAT chunk before the pixels' data", testenv::WithPngChunks(png, empty), true},
        {"an empty IDAT chunk among the pixels' data", QByteArray(pieces).insert(second, empty), true},
        {"an empty IDAT chunk after the pixels' data", testenv::WithPngChunks(png, empty, "IEND"), true},
        {"an empty IDAT chunk after a text after the pixels' data",
         testenv::WithPngChunks(png, text + empty, "IEND"), true},
        {"an empty IDAT chunk's CRC wrong, before the pixels' data", testenv::WithPngChunks(png, emptyWrong), false},
        {"an empty IDAT chunk's CRC wrong, among the pixels' data", QByteArray(pieces).insert(second, emptyWrong),
         false},
        {"an empty IDAT chunk's CRC wrong, after the pixels' data", testenv::WithPngChunks(png, emptyWrong, "IEND"),
         false},
        {"stored data", stored, true},
        {"stored data, interlaced", testenv::WithPixelsStored(testenv::RgbPng(picture, true)), true},
        {"stored data in IDAT chunks of 5,000 bytes", testenv::WithIdatPieces(stored, 5000), true},
        {"stored data, then deflated", testenv::WithPixelsStored(png, 20000), true},
        {"stored data running on past the rows", testenv::WithPixelsStored(png, -1, 3000), true},
        {"stored data, the IDAT chunk's CRC wrong", WithCrcWrong(stored, ChunkAt(stored, "IDAT")), false},
        {"stored data cut short", stored.left(stored.size() / 2), false, true},
        {"stored data, a block's length spoilt", storedLengthSpoilt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QByteArray bytes = c.bytes;
        QBuffer file(&bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const Decoded fromFile = DecodedFrom(file);
        ASSERT_EQ(!fromFile.picture.isNull(), c.shown) << fromFile.error.toStdString();

        file.seek(0);
        core::BudgetClock clock(core::PictureBudget{1e9, 0});
        PngPieces given(file, clock);
        const Decoded fromPieces = DecodedFrom(given);
        EXPECT_EQ(fromPieces.picture, fromFile.picture);
        EXPECT_EQ(fromPieces.error, fromFile.error);
        EXPECT_EQ(fromPieces.picture.text(), fromFile.picture.text());
        EXPECT_EQ(fromPieces.warnings, fromFile.warnings);


        // The stream as given, from its start.
        ASSERT_TRUE(given.seek(0));
        const QByteArray stream = ReadToEnd(given);
        const std::vector<Chunk> inFile = ChunksOf(c.bytes), inStream = ChunksOf(stream);
        // Of a chunk cut short, its pieces the file holds whole.
        if (!c.cutShort) {
            EXPECT_EQ(given.size(), stream.size());
            EXPECT_EQ(IdatDataOf(inStream), IdatDataOf(inFile));
            EXPECT_EQ(EmptyIdatsOf(inStream), EmptyIdatsOf(inFile));
        } else {
            EXPECT_TRUE(c.bytes.contains(IdatDataOf(inStream)));
        }
        int wrong = 0;
        for (const Chunk& chunk : inStream) {
            if (chunk.type == "IDAT") {
                EXPECT_LE(chunk.length, PngPieces::kStoredPieceBytes);
            }
            wrong += !chunk.crcRight;
        }
        int wrongInFile = 0;
        for (const Chunk& chunk : inFile) wrongInFile += !chunk.crcRight;
        EXPECT_EQ(wrong, wrongInFile);
        // Sought anywhere, back or on, it reads on alike.
        for (const qint64 at : {qint64(stream.size() / 3), qint64(20), qint64(stream.size() - 5)}) {
            ASSERT_TRUE(given.seek(at));
            EXPECT_EQ(ReadToEnd(given), stream.mid(at)) << "from " << at;
        }
    }
}

// What each IDAT chunk of `stream` inflates to, the pixels' data inflated in turn.
std::vector<qint64> InflatedByEach(const std::vector<Chunk>& stream)
{
    std::vector<qint64> inflated;
    z_stream z{};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    std::vector<Bytef> out(1 << 20);
    for (const Chunk& c : stream) {
        if (c.type != "IDAT") continue;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(c.data.constData()));
        z.avail_in = uInt(c.data.size());
        qint64 made = 0;
        int result = Z_OK;
        while (z.avail_in > 0 && result == Z_OK) {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            result = inflate(&z, Z_NO_FLUSH);
            made += qint64(out.size() - z.avail_out);
        }
        inflated.push_back(made);
    }
    inflateEnd(&z);
    return inflated;
}

// Deflate's stored blocks, which inflate to no more than themselves, come in
// pieces of up to 64 KB, far fewer than pieces of 1 KB: a piece longer than
// 1 KB inflates to no more than its length, and with all before it to no
// more than the rows (past them the decoder reads as it reads pieces of 1 KB).
TEST(PngPieces, GivesStoredDataInLargerPiecesWithinTheRows)
{
    testenv::ensureApp();
    const QByteArray png = testenv::RgbPng(testenv::Noise(256, 256)), zeros = testenv::ZerosPng(1024, 1024);
    const qint64 rows = testenv::PixelsInflated(png).size(), zeroRows = testenv::PixelsInflated(zeros).size();
    const QByteArray stored = testenv::WithPixelsStored(png);
    const struct {
        const char* file;
        QByteArray bytes;
        qint64 rows;
        qint64 mostPieces;  // where the data is stored in all
    } cases[] = {
        {"stored data", stored, rows, rows / (16 * 1024)},
        {"stored data in IDAT chunks of 8,192 bytes", testenv::WithIdatPieces(stored, 8192), rows, rows / 4096},
        {"stored data running on past the rows", testenv::WithPixelsStored(png, -1, 100000), rows,
         std::numeric_limits<qint64>::max()},
        {"zeros, 64 KB of them stored, the rest deflated", testenv::WithPixelsStored(zeros, 64 * 1024), zeroRows,
         std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QByteArray bytes = c.bytes;
        QBuffer file(&bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        core::BudgetClock clock(core::PictureBudget{1e9, 0});
        PngPieces given(file, clock);
        const std::vector<Chunk> stream = ChunksOf(ReadToEnd(given));
        std::vector<Chunk> pieces;
        for (const Chunk& chunk : stream)
            if (chunk.type == "IDAT") pieces.push_back(chunk);
        const std::vector<qint64> inflated = InflatedByEach(stream);
        ASSERT_EQ(inflated.size(), pieces.size());
        qint64 total = 0;
        int large = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            total += inflated[i];
            if (pieces[i].length <= PngPieces::kPieceBytes) continue;
            ++large;
            EXPECT_LE(pieces[i].length, PngPieces::kStoredPieceBytes) << "piece " << i;
            EXPECT_LE(inflated[i], pieces[i].length) << "piece " << i;
            EXPECT_LE(total, c.rows) << "piece " << i;
        }
        EXPECT_GT(large, 0);
        EXPECT_LE(qint64(pieces.size()), c.mostPieces);
    }
}

// The budget is asked before each piece: marked no longer wanted, the stream
// gives at most the piece under way and a piece's head more, then refuses as
// the budgeted file does.
TEST(PngPieces, StopsAtTheNextPieceOnceNoLongerWanted)
{
    testenv::ensureApp();
    QByteArray png = testenv::ZerosPng(2048, 2048);
    QBuffer file(&png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::atomic<bool> unwanted{false};
    core::PictureBudget budget{1e9, 0};
    budget.unwanted = &unwanted;
    core::BudgetClock clock(budget);
    PngPieces given(file, clock);
    const qint64 markAt = ChunkAt(png, "IDAT") + 8 + 2500;
    ASSERT_EQ(given.read(markAt).size(), markAt);
    unwanted = true;
    qint64 after = 0;
    char byte;
    while (given.read(&byte, 1) == 1) ++after;
    EXPECT_LE(after, PngPieces::kPieceBytes + 12);
    EXPECT_TRUE(clock.stoppedARead());
    EXPECT_FALSE(given.errorString().isEmpty());
}

}  // namespace
