#include "core/icon_pictures.h"

#include "core/png_chunks.h"

#include <QByteArray>
#include <QHash>

#include <unistd.h>

namespace core {

namespace {

// Up to `count` bytes at `offset`, read beside the file's own position.
QByteArray ReadAt(const QFile& file, qint64 offset, qint64 count)
{
    QByteArray out(count, '\0');
    const ssize_t got = ::pread(file.handle(), out.data(), size_t(count), off_t(offset));
    out.resize(got > 0 ? got : 0);
    return out;
}

unsigned Little(const QByteArray& b, int at, int bytes)
{
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

bool Plausible(unsigned bits) { return bits >= 1 && bits <= 64; }

// The old bitmap header's size, where the others' give 40 or more.
constexpr unsigned kOldHeader = 12;

// The bits a pixel of the picture whose data starts with `head`; 0 unknown.
int HeaderDepth(const QByteArray& head)
{
    // A PNG's IHDR data starts 16 bytes in.
    if (head.startsWith(kPngSignature)) return PngBitsPerPixel(head.mid(16, 13));
    if (head.size() < 16) return 0;
    // A bitmap's header: the old 12-byte one gives the bit count 10 bytes in, the others 14.
    const unsigned bits = Little(head, 0, 4) == kOldHeader ? Little(head, 10, 2) : Little(head, 14, 2);
    return Plausible(bits) ? int(bits) : 0;
}

}  // namespace

std::vector<IconPicture> IconPictures(QFile& file)
{
    const QByteArray start = ReadAt(file, 0, 6);
    // Type 1, an icon; type 2, a cursor, whose list holds its hot spot where
    // an icon's holds its depth.
    if (start.size() < 6 || Little(start, 0, 2) != 0) return {};
    const unsigned type = Little(start, 2, 2);
    if (type != 1 && type != 2) return {};
    const int count = int(Little(start, 4, 2));
    const QByteArray list = ReadAt(file, 6, 16LL * count);
    std::vector<IconPicture> pictures;
    struct Header {
        int depth;
        bool old, png;
    };
    QHash<quint32, Header> atOffset;  // a file may list one picture many times
    for (int i = 0; i < count; ++i) {
        if (list.size() < 16 * (i + 1)) {
            pictures.push_back({});
            continue;
        }
        const quint32 offset = Little(list, 16 * i + 12, 4);
        auto known = atOffset.constFind(offset);
        if (known == atOffset.constEnd()) {
            const QByteArray head = ReadAt(file, offset, 26);
            known = atOffset.insert(offset, {HeaderDepth(head), head.size() >= 4 && Little(head, 0, 4) == kOldHeader,
                                             head.startsWith(kPngSignature)});
        }
        int depth = known->depth;
        if (depth == 0) {
            const unsigned listedBits = Little(list, 16 * i + 6, 2), colours = Little(list, 16 * i + 2, 1);
            if (type == 1 && Plausible(listedBits)) {
                depth = int(listedBits);
            } else {
                while (colours > 1u << depth) ++depth;
            }
        }
        const QByteArray entry = list.mid(16 * i, 16);
        pictures.push_back({depth, entry, known->png ? entry.mid(8) : entry, offset, Little(list, 16 * i + 8, 4),
                            known->old, known->png});
    }
    return pictures;
}

}  // namespace core
