// The listing scanner on any bytes: it reads or refuses them (ListingError),
// and a listing fed in small pieces, or read whole in small pieces, gives the
// same files as one fed whole.
#include "machines/listinfo_xml.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Result {
    bool failed = false;
    std::string error;
    QByteArray files;
    int arcade = 0, other = 0;
};

Result Build(QByteArrayView listing, qsizetype pieceBytes, int threads, bool whole = false)
{
    static const std::vector<std::string> otherNames = {"a2600", "coco", "cdsys"};
    static const machines::CatverCategories catver = machines::CatverCategories::fromBytes(
        "[Category]\r\npacman=Maze\r\nmslug=Platform / Run Gun\r\n");
    Result r;
    try {
        machines::ListingBuildOptions options;
        options.pieceBytes = pieceBytes;
        options.threads = threads;
        machines::ListingBuilder builder(otherNames, &catver, {}, options);
        if (whole) {
            // Read whole, each thread reading its own pieces.
            builder.addWhole(listing.size(), [listing](qint64 offset, char* into, qsizetype size) {
                const qsizetype n = std::min<qsizetype>(size, listing.size() - qsizetype(offset));
                std::memcpy(into, listing.data() + offset, size_t(n));
                return n;
            });
        } else {
            // Given as a reader would: in slices of at most 4 KB.
            for (qsizetype at = 0; at < listing.size(); at += 4096) builder.add(listing.sliced(at, std::min<qsizetype>(4096, listing.size() - at)));
        }
        const machines::ListingBuild b = builder.finish();
        r.files = b.arcadeInfo.joined() + '|' + b.otherInfo.joined() + '|' + b.crcInfo.joined() + '|' +
                  b.biosFilter.joined() + '|' + b.arcadeBios.joined() + '|' + b.otherBios.joined() + '|' + b.biosIni +
                  '|' + b.softFilterIni;
        r.arcade = b.arcadeCount;
        r.other = b.otherCount;
    } catch (const machines::ListingError& e) {
        r.failed = true;
        r.error = e.what();
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView listing(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result whole = Build(listing, qsizetype(1) << 20, 1);
    for (const Result& pieces : {Build(listing, 64, 3), Build(listing, 64, 3, true)})
        if (whole.failed != pieces.failed || whole.files != pieces.files || whole.arcade != pieces.arcade ||
            whole.other != pieces.other)
            std::abort();  // the files depend on how the listing was cut or read
    return 0;
}
