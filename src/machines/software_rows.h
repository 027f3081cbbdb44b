// One software title of a MAME software list as the software list view and
// the software cache hold it: ten short fields read from one <software>
// element of a hash file, or back from one line of output/soft/<machine>.txt.
#pragma once

#include "machines/software_extractor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace machines {

// The fields are UTF-8, as the list's cells and the cache hold them.
struct SoftwareTitle {
    QByteArray status;       // "A" found in the software folders, "U" not
    QByteArray title;        // description, without < > "
    QByteArray year;
    QByteArray supported;    // Yes, Partial, No
    QByteArray publisher;
    QByteArray parts;        // part names in proper case, ";" between
    QByteArray software;     // the set's short name
    QByteArray requirement;  // "N/A" when none
    QByteArray disks;        // disk names in proper case, ";" between; "N/A" when none
    QByteArray list;         // the software list (hash file stem)
    bool hasDisks = false;

    // The ten fields in cache order, as text.
    QStringList fields() const;
    // One cache line (quoted fields, CR LF).
    QByteArray cacheLine() const;
    // The same line appended to `out`; false when a field lost a double
    // quote on the way (the line then reads back otherwise than the fields).
    bool appendCacheLine(QByteArray& out) const;
};

// The first letter of every word upper case, every other letter lower case;
// words are separated by blanks, tabs, CR, LF, VT, FF and NUL.
QString SoftwareProperCase(const QString& text);

// The publisher (UTF-8) as the list shows it: < > " removed, "ø" as "o",
// "unknown" as "Unknown", and "homebrew", "pirate", " pirate", "unlicensed" in
// proper case.
QByteArray CleanSoftwarePublisher(QByteArrayView publisher);

// The values a machine accepts for one of its lists, from its entry in
// softfilter.ini; an empty entry gives none (no filter).
QStringList CompatibilityFilter(const QString& entry);

// Reads one <software> element (node 0 of its document). False when the
// compatibility filter drops the title (a filter is active and none of the
// title's compatibility values is one of it). Fills everything but status and list,
// each on one line: a line break in the file's text shows as a blank.
bool ReadSoftwareElement(const XmlDocument& software, const QString& name, const QStringList& filter,
                         SoftwareTitle& out);
// The same with the name as UTF-8. One SoftwareTitle used for title after
// title keeps the room of its fields.
bool ReadSoftwareElement(const XmlDocument& software, QByteArrayView nameUtf8, const QStringList& filter,
                         SoftwareTitle& out);

}  // namespace machines
