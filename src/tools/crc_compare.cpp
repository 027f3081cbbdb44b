/*
 * Holds three growable record arrays, each with bounds that mark its active range. A comparison
 * runs Start, then AddNew and AddLast for the records of the two files, then
 * DropUnchangedCrcRecords before PairChangedCrcRecords. In that order only name matches with
 * different ROM lists count as changed. Whatever stays active in the new array is reported as
 * Added, and whatever stays in the old array as Removed. ReportText reads the three ranges.
 */
#include "tools/crc_compare.h"

#include <utility>

namespace tools {

void AppendCrcRecord(std::vector<CrcRecord>& records, CrcListBounds& bounds, QByteArray name,
                     QByteArray description, QByteArray crcList)
{
    // Example: Last starts at -1, so the first append sets Last to 8 (size 9), then 26 (size 27),
    // then 62. Next is the number of records appended.
    if (bounds.Next >= bounds.Last) {
        // The first append of a comparison drops whatever an earlier one left.
        if (bounds.Last < 0) records.clear();
        bounds.Last = 2 * bounds.Last + 10;
        records.resize(size_t(bounds.Last) + 1);
    }
    CrcRecord& r = records[size_t(bounds.Next)];
    r.Name = std::move(name);
    r.Description = std::move(description);
    r.CrcList = std::move(crcList);
    ++bounds.Next;
}

void RetireCrcRecord(std::vector<CrcRecord>& records, qint32& first, qint32 index)
{
    // Swapping instead of erasing keeps retirement constant-time. In the outer scans, index is
    // never below first, so the record moved up to index has already been examined.
    if (index != first) std::swap(records[size_t(first)], records[size_t(index)]);
    ++first;
}

void CrcComparison::Start()
{
    bndNewCrcs = {};
    bndLastCrcs = {};
    bndChangedCrcs = {};
}

void CrcComparison::AddNew(QByteArray name, QByteArray description, QByteArray crcList)
{
    AppendCrcRecord(arrNewCrcs, bndNewCrcs, std::move(name), std::move(description), std::move(crcList));
}

void CrcComparison::AddLast(QByteArray name, QByteArray description, QByteArray crcList)
{
    AppendCrcRecord(arrLastCrcs, bndLastCrcs, std::move(name), std::move(description), std::move(crcList));
}

void CrcComparison::DropUnchangedCrcRecords()
{
    const qint32 end = bndNewCrcs.Next;
    for (qint32 i = bndNewCrcs.First; i < end; ++i) {
        const CrcRecord& fresh = arrNewCrcs[size_t(i)];
        // The inner scan restarts at the old array's current First, so an old record retired
        // earlier is never matched again.
        for (qint32 j = bndLastCrcs.First; j < bndLastCrcs.Next; ++j) {
            const CrcRecord& old = arrLastCrcs[size_t(j)];
            // Name and ROM list must match byte for byte. A new record with no exact match stays
            // active for PairChangedCrcRecords.
            if (old.Name == fresh.Name && old.CrcList == fresh.CrcList) {
                RetireCrcRecord(arrNewCrcs, bndNewCrcs.First, i);
                RetireCrcRecord(arrLastCrcs, bndLastCrcs.First, j);
                break;
            }
        }
    }
}

void CrcComparison::PairChangedCrcRecords()
{
    const qint32 end = bndNewCrcs.Next;
    for (qint32 i = bndNewCrcs.First; i < end; ++i) {
        const CrcRecord& fresh = arrNewCrcs[size_t(i)];
        for (qint32 j = bndLastCrcs.First; j < bndLastCrcs.Next; ++j) {
            const CrcRecord& old = arrLastCrcs[size_t(j)];
            if (old.Name == fresh.Name) {
                // The old record is copied before the retirements, because after the swaps `old`
                // and `fresh` refer to other records.
                AppendCrcRecord(arrChangedCrcs, bndChangedCrcs, old.Name, old.Description, old.CrcList);
                RetireCrcRecord(arrNewCrcs, bndNewCrcs.First, i);
                RetireCrcRecord(arrLastCrcs, bndLastCrcs.First, j);
                break;
            }
        }
    }
}

bool CrcComparison::AnyDifference() const
{
    // True if any of the three active ranges is non-empty.
    return bndNewCrcs.First < bndNewCrcs.Next || bndLastCrcs.First < bndLastCrcs.Next ||
           bndChangedCrcs.First < bndChangedCrcs.Next;
}

std::vector<CrcRecord> CrcComparison::range(const std::vector<CrcRecord>& records, const CrcListBounds& bounds)
{
    // A copy of the active range. Before any append First and Next are both 0, so the result is
    // empty.
    return {records.begin() + bounds.First, records.begin() + bounds.Next};
}

QString WhatROMsChangedIntroduction()
{
    return QStringLiteral("These ROMs have changed in this version of MAME.  BIOS or Device files are not tested.  "
                          "ROMs requiring a BIOS or Device that has changed will not be listed here.");
}

QString CrcComparison::ReportText() const
{
    QString text = WhatROMsChangedIntroduction() + QStringLiteral("\n\n\n");
    auto section = [&text](const QString& heading, const std::vector<CrcRecord>& records, const QString& none) {
        // Each heading ends in a tab and a blank line, and each record line is the name, a tab and
        // the description.
        text += heading + QStringLiteral("\t\n\n");
        for (const CrcRecord& r : records)
            text += QString::fromUtf8(r.Name) + QLatin1Char('\t') + QString::fromUtf8(r.Description) +
                    QLatin1Char('\n');
        // A section with no records gets its placeholder line instead.
        if (records.empty()) text += none + QLatin1Char('\n');
    };
    section(QStringLiteral("Added"), Added(), QStringLiteral("No additions found."));
    text += QStringLiteral("\n\n");
    section(QStringLiteral("Removed"), Removed(), QStringLiteral("No removals found."));
    text += QStringLiteral("\n\n");
    section(QStringLiteral("Changed"), Changed(), QStringLiteral("No changes found."));
    return text;
}

}  // namespace tools
