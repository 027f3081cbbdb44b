// Turning MAME's -listxml -nodtd output into the bytes of the machine database
// files. The listing is read as lines (one element a line, tabs ignored), never
// parsed as XML: the full listing is 270 MB and is scanned in well under a
// second this way. No files are touched here; database_builder.cpp reads and
// writes them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace machines {

// The [Category] section of catver.ini: short name (lower case) -> category.
class CatverCategories {
public:
    // Reads the section from the file's bytes: section and key match without
    // regard to case, the first key wins, key and value are trimmed of blanks.
    static CatverCategories fromBytes(QByteArrayView ini);
    // The category, or nullptr when the machine is not listed.
    const std::string* find(QByteArrayView shortName) const;
    size_t size() const { return map_.size(); }

private:
    std::unordered_map<std::string, std::string> map_;
};

// The short names of support/other.txt: a line holding "[" or "#" and an empty
// line are skipped; the rest of each line, untrimmed, is a name.
std::vector<std::string> ReadOtherNames(QByteArrayView otherTxt);

// A database file's bytes in the parts that the pieces of the listing gave,
// in order: they are written one after the other, never copied into one.
struct ListingText {
    std::vector<QByteArray> parts;
    QByteArray joined() const;
};

struct ListingBuild {
    ListingText arcadeInfo;   // ArcadeInfoRecord lines
    ListingText otherInfo;    // OtherInfoRecord lines
    ListingText crcInfo;      // CrcRecord lines
    ListingText biosFilter;   // "Hide <bios> Machines: <Name>" lines
    ListingText arcadeBios;   // "<name>: <description>> <bios set>" lines
    ListingText otherBios;
    QByteArray biosIni;      // empty when no recorded machine has BIOS sets
    QByteArray softFilterIni;  // empty when no machine has a software-list filter
    int arcadeCount = 0;
    int otherCount = 0;
    QString lastDescription;  // description of the last machine read
};

struct ListingHooks {
    // Called on the building thread as the count of arcade (other) machines
    // written passes the first one and each 25th: with the newest such count.
    std::function<void(int)> arcadeCount;
    std::function<void(int)> otherCount;
    // Called between pieces of the listing, to let pending input through.
    std::function<void()> pump;
};

// A listing that cannot be read to its end: a damaged line or a machine that
// the file ends inside. `step` numbers the part of the build that failed.
class ListingError : public std::runtime_error {
public:
    ListingError(const std::string& what, int step) : std::runtime_error(what), step(step) {}
    int step;
};

struct ListingBuildOptions {
    // Threads that read pieces of the listing; 0: one per core.
    int threads = 0;
    // A piece of the listing is cut once this many bytes are waiting.
    qsizetype pieceBytes = qsizetype(1) << 20;
};

// Builds the databases from a listing given in pieces as it is read or as MAME
// prints it. The listing is cut at machine boundaries, the pieces are read by
// worker threads, and their results are joined in listing order, so the files
// are the same bytes whatever the number of threads or the size of the pieces.
class ListingBuilder {
public:
    ListingBuilder(const std::vector<std::string>& otherNames, const CatverCategories* catver,
                   const ListingHooks& hooks = {}, const ListingBuildOptions& options = {});
    ~ListingBuilder();
    ListingBuilder(const ListingBuilder&) = delete;
    ListingBuilder& operator=(const ListingBuilder&) = delete;

    // Adds the next bytes of the listing.
    void add(QByteArrayView bytes);
    // Reads `size` more bytes from `offset` into `into`: fewer only where the
    // listing ends; it may throw, and may be called by several threads at once.
    using ReadAt = std::function<qsizetype(qint64 offset, char* into, qsizetype size)>;
    // Adds a whole listing of `size` bytes read through `readAt`: each reading
    // thread finds the ends of its own pieces and reads them itself, so no
    // thread waits for one that reads for all. Not mixed with add(). What
    // `readAt` throws is thrown again by finish().
    void addWhole(qint64 size, ReadAt readAt);
    // Joins the pieces read so far (count hooks) without waiting for the others.
    void poll();
    // True when the bytes so far end with "</mame>" (blanks and line ends after it allowed).
    bool complete() const;
    qint64 bytesAdded() const;
    // Reads what is left, waits for every piece and returns the files; throws
    // ListingError. `threads` put the files together (0: as many as read the
    // listing): once MAME has ended, every core is free for that.
    ListingBuild finish(int threads = 0);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Builds every database from a whole listing in memory. `catver` is null
// when catver.ini was not found (Category then reads "Catver.ini Not Found").
ListingBuild BuildFromListing(QByteArrayView listing, const std::vector<std::string>& otherNames,
                              const CatverCategories* catver, const ListingHooks& hooks = {},
                              const ListingBuildOptions& options = {});

// Text helpers of the build, exposed for the category refresh and the tests.
// Deletes "amp;", "&lt;", "&gt;", '"' and "&quot;" (so "&amp;" reads "&").
void CleanEntities(std::string_view in, std::string& out);
// First letter of each blank-separated word upper case, the other letters lower case.
void ProperCase(std::string_view in, std::string& out);

}  // namespace machines
