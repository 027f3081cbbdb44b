// What the information sources say about one machine: the entry of a .dat
// text database (command.dat, gameinit.dat, mameinfo.dat, messinfo.dat), the
// history of a machine and of a piece of software in history.xml, and the
// cheats of MAME's cheat.7z. The sources are read line by line as text, with a
// few fixed replacements, never parsed as XML. Every report part ends with a
// line break; lines break with "\n", as the report page shows them.
#pragma once

#include "core/size_limits.h"
#include "core/text_decoding.h"

#include <QByteArrayView>
#include <QString>

#include <stdexcept>

namespace launch {

// An error a viewer meets: shown on the page as "Error: <number>", then the description.
struct ViewerError : std::runtime_error {
    ViewerError(int number, const QString& description);
    int number;
    QString description;
};
// The numbers the page shows for the usual errors.
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrInputPastEnd = 62;
inline constexpr int kErrDeviceIO = 57;
inline constexpr int kErrTooLarge = 7;  // "Out of memory": more than the viewer takes in

// Text of a source file, read as every outside text file is.
inline QString DecodeSourceText(QByteArrayView bytes) { return core::DecodeText(bytes); }

// A lookup reads its file from the start in pieces of this many bytes, so that
// a click costs no more memory than one piece however large the file; tests
// choose small pieces to put entries across their edges.
inline constexpr qsizetype kSourceReadSize = 256 * 1024;

// A lookup keeps one line at a time and at most `lineLimit` bytes of it: a
// longer line (a damaged file, or one that is no text) stops the lookup,
// ViewerError kErrTooLarge. A source that is no regular file (a FIFO, a
// device, a link to one) is not even opened: ViewerError kErrDeviceIO. No
// piece is larger than the limit; the fuzz driver chooses a small one.

// The text section of the machine's first .dat entry, or
// "No information found for this machine.". ViewerError when the file cannot
// be read or ends inside the entry.
QString DatReport(const QString& file, const QString& machine, qsizetype readSize = kSourceReadSize,
                  qsizetype lineLimit = core::kTextLimitBytes);

struct HistoryRequest {
    QString machine{};
    // The other-machines view: a machine without history is named by its title,
    // and the software's history follows when `withSoftware` is set.
    bool otherView = false;
    QString machineTitle{};
    bool withSoftware = false;
    QString software{};
    QString list{};
    QString softwareTitle{};
};
QString HistoryReport(const QString& file, const HistoryRequest& request, qsizetype readSize = kSourceReadSize,
                      qsizetype lineLimit = core::kTextLimitBytes);

struct CheatRequest {
    QString machine{};
    bool otherView = false;
    // Other-machines view: a software row is selected and the panel's status
    // label is not empty; `softwareCount` is the panel's label 0 ("Software: 0").
    bool softwareSelected = false;
    QString softwareCount{};
    QString software{};
    QString softwareTitle{};
    // A cheat file larger than this is not read (ViewerError kErrTooLarge).
    qint64 maxEntryBytes = core::kTextLimitBytes;
};
// Extracts the machine's (or the software's) cheat file from `archive` into
// `tempFolder`, lists its cheats and deletes it again.
QString CheatReport(const QString& archive, const QString& tempFolder, const CheatRequest& request);

// The cheats of one cheat file: every "<cheat desc=" line, one a line.
QString CheatLines(QByteArrayView cheatFile);

// Writes the first entry of the archive named `entry` (a "\" in an entry's name
// counts as "/") to `destination`. False when the archive has no such entry.
// ViewerError when the archive cannot be read or is no regular file, the file
// cannot be written, or the entry is larger than `maxBytes` (nothing is then
// left at `destination`).
bool ExtractArchiveEntry(const QString& archive, const QString& entry, const QString& destination, qint64 maxBytes);

}  // namespace launch
