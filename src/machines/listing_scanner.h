// The scanner: one piece of MAME's listing (whole machines, in order) read
// into the bytes of the database files. The listing builder
// (listing_builder.cpp) cuts the listing into pieces, scans them on its
// threads and joins what they give.
#pragma once

#include "machines/listinfo_xml.h"

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace machines::listing {

using sv = std::string_view;

inline const char* findIn(const char* b, const char* e, sv needle)
{
    if (e - b < static_cast<std::ptrdiff_t>(needle.size())) return nullptr;
    return static_cast<const char*>(memmem(b, size_t(e - b), needle.data(), needle.size()));
}

inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

inline std::string lowerCopy(sv s)
{
    std::string out(s);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

inline void append(QByteArray& out, sv s) { out.append(s.data(), qsizetype(s.size())); }
inline void append(std::string& out, sv s) { out.append(s); }

// One INI assignment, kept in listing order so that pieces read apart give the
// same file as one reading from the top.
struct IniSet {
    std::string section, key, value;
};

// Where a record's DeviceROMsRequired goes, and the device names it references
// (indices into Piece::refNames).
struct Patch {
    qsizetype offset;
    size_t refBegin, refEnd;
};

// The files of a piece while it is read: strings, which take small appends
// fast, kept by the reading thread from piece to piece so they seldom grow.
struct Files {
    std::string arcadeInfo, otherInfo, crcInfo, biosFilter, arcadeBios, otherBios;
};

// What one piece of the listing (whole machines, in order) gives.
struct Piece {
    QByteArray arcadeInfo, otherInfo, crcInfo, biosFilter, arcadeBios, otherBios;
    std::vector<Patch> arcadePatches, otherPatches;
    std::vector<uint32_t> refs;
    std::vector<std::string> refNames;
    std::vector<std::string> devicesWithROMs;
    std::vector<IniSet> biosSets, softFilters;
    int arcadeCount = 0, otherCount = 0;
    std::string lastDescription;
    long lines = 0;  // line ends in the piece
    // A failure: which, on which line of a damaged one, and at which step.
    enum class Failure { None, DamagedLine, UnexpectedEnd } failure = Failure::None;
    std::exception_ptr readError;  // the listing could not be read
    bool empty = true;              // a piece without bytes, which changes nothing
    long failedLine = 0;  // counted from the piece's first line
    int step = 0;
};

// Reads one piece: `sep` ends a line, `others` are the short names listed as
// other machines, `catver` gives the categories (none without catver.ini).
// The files are written into `files`, which the caller keeps for its next
// piece, and copied into the piece at their own size.
Piece ScanPiece(const char* data, const char* end, char sep, const std::unordered_set<std::string>& others,
                const CatverCategories* catver, Files& files);

}  // namespace machines::listing
