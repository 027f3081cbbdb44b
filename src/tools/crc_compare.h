// What ROMs Changed, the comparison itself: the checksum side files of two
// MAME versions (crcinfo.txt and crcinfolast.txt) paired machine by machine
// into the machines added, removed and changed, and the report text.
//
// Records leave play by being swapped below an array's active range, so the
// order of what is left (and so of the report) is the one those swaps give.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace tools {

// One machine of a checksum side file: short name, description and its ROMs
// with a checksum ("<rom>=<crc>;" each), as the file holds them (UTF-8).
struct CrcRecord {
    QByteArray Name;
    QByteArray Description;
    QByteArray CrcList;
};

// The active range of an array is First <= index < Next; Last is the highest
// index allocated by this comparison (-1 before its first append).
struct CrcListBounds {
    qint32 First = 0;
    qint32 Next = 0;
    qint32 Last = -1;
};

// Appends one record, growing the array geometrically (2 x Last + 10).
void AppendCrcRecord(std::vector<CrcRecord>& records, CrcListBounds& bounds, QByteArray name,
                     QByteArray description, QByteArray crcList);
// Takes the record at `index` out of the active range: it swaps places with
// the record at `first`, and `first` moves up by one.
void RetireCrcRecord(std::vector<CrcRecord>& records, qint32& first, qint32 index);

class CrcComparison {
public:
    // Every bound back to 0, 0, -1; the arrays are reallocated on their next append.
    void Start();
    void AddNew(QByteArray name, QByteArray description, QByteArray crcList);
    void AddLast(QByteArray name, QByteArray description, QByteArray crcList);

    // Retires every new record whose machine has an old record with the same
    // name and the same ROM list (the first such old record in scan order).
    void DropUnchangedCrcRecords();
    // Retires the records left that share a name, keeping the old record as changed.
    void PairChangedCrcRecords();

    // True when something was added, removed or changed.
    bool AnyDifference() const;
    // The report, lines ended by "\n" (the report box's line break).
    QString ReportText() const;

    // The active ranges, in report order.
    std::vector<CrcRecord> Added() const { return range(arrNewCrcs, bndNewCrcs); }
    std::vector<CrcRecord> Removed() const { return range(arrLastCrcs, bndLastCrcs); }
    std::vector<CrcRecord> Changed() const { return range(arrChangedCrcs, bndChangedCrcs); }

private:
    static std::vector<CrcRecord> range(const std::vector<CrcRecord>& records, const CrcListBounds& bounds);

    std::vector<CrcRecord> arrNewCrcs;
    std::vector<CrcRecord> arrLastCrcs;
    std::vector<CrcRecord> arrChangedCrcs;
    CrcListBounds bndNewCrcs;
    CrcListBounds bndLastCrcs;
    CrcListBounds bndChangedCrcs;
};

// The report's first line.
QString WhatROMsChangedIntroduction();

}  // namespace tools
