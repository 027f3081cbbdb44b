// What ROMs Changed, the pairing of two checksum files: which machines count
// as added, removed and changed, in which order, and the report's text.
#include "tools/crc_compare.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using tools::CrcComparison;
using tools::CrcRecord;

// One checksum-file record: its name, its description and its ROM checksum list, all as string
// literals.
struct Rec {
    const char* name;
    const char* description;
    const char* crcs;
};

// Calls the comparison in the order it needs: Start, every new record, every old record, then
// dropping unchanged records before pairing the changed ones. fresh stands for the new file and
// last for the previous one.
CrcComparison Compare(std::initializer_list<Rec> fresh, std::initializer_list<Rec> last)
{
    CrcComparison c;
    c.Start();
    for (const Rec& r : fresh) c.AddNew(r.name, r.description, r.crcs);
    for (const Rec& r : last) c.AddLast(r.name, r.description, r.crcs);
    c.DropUnchangedCrcRecords();
    c.PairChangedCrcRecords();
    return c;
}

// "name/description" of each record, in report order.
QStringList Names(const std::vector<CrcRecord>& records)
{
    QStringList out;
    for (const CrcRecord& r : records) out << QString::fromUtf8(r.Name + "/" + r.Description);
    return out;
}

TEST(CrcCompare, AddedRemovedAndChangedMachines)
{
    // Each case gives the new and old records and the expected added, removed and changed entries
    // in report order. In the A, B, C case, the record at the front moves into the retired
    // record's slot, which puts B ahead of A.
    struct Case {
        const char* what;
        std::initializer_list<Rec> fresh, last;
        QStringList added, removed, changed;
    } cases[] = {
        {"identical files", {{"pacman", "Pac-Man", "a=1;"}, {"galaga", "Galaga", "b=2;"}},
         {{"pacman", "Pac-Man", "a=1;"}, {"galaga", "Galaga", "b=2;"}}, {}, {}, {}},
        {"one of each, with the old description for a change",
         {{"pacman", "Pac-Man (new)", "a=9;"}, {"newgame", "New Game", "n=1;"}, {"galaga", "Galaga", "b=2;"}},
         {{"pacman", "Pac-Man (old)", "a=1;"}, {"galaga", "Galaga", "b=2;"}, {"gone", "Gone Game", "g=1;"}},
         {"newgame/New Game"}, {"gone/Gone Game"}, {"pacman/Pac-Man (old)"}},
        {"names differing in letter case are two machines", {{"PacMan", "Pac-Man", "a=1;"}},
         {{"pacman", "Pac-Man", "a=1;"}}, {"PacMan/Pac-Man"}, {"pacman/Pac-Man"}, {}},
        {"the same name twice in the old file: the equal ROM list is the partner",
         {{"pacman", "Pac-Man", "a=1;"}}, {{"pacman", "First", "a=0;"}, {"pacman", "Second", "a=1;"}}, {},
         {"pacman/First"}, {}},
        {"the same name twice in the old file, no equal ROM list: the first is the changed one",
         {{"pacman", "Pac-Man", "a=2;"}}, {{"pacman", "First", "a=0;"}, {"pacman", "Second", "a=1;"}}, {},
         {"pacman/Second"}, {"pacman/First"}},
        {"A, B new and C unchanged: the retired C's place goes to A",
         {{"a", "A", "1"}, {"b", "B", "2"}, {"c", "C", "3"}}, {{"c", "C", "3"}}, {"b/B", "a/A"}, {}, {}},
        {"a name twice in the new file: the second is added", {{"x", "X1", "1"}, {"x", "X2", "1"}},
         {{"x", "X", "1"}}, {"x/X2"}, {}, {}},
        {"a new description alone is no change", {{"pacman", "Pac-Man (rev 2)", "a=1;"}},
         {{"pacman", "Pac-Man", "a=1;"}}, {}, {}, {}},
        {"empty files", {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's description.
        SCOPED_TRACE(c.what);
        const CrcComparison result = Compare(c.fresh, c.last);
        EXPECT_EQ(Names(result.Added()), c.added);
        EXPECT_EQ(Names(result.Removed()), c.removed);
        EXPECT_EQ(Names(result.Changed()), c.changed);
        // AnyDifference must be true exactly when at least one of the three lists is non-empty.
        EXPECT_EQ(result.AnyDifference(), !(c.added.isEmpty() && c.removed.isEmpty() && c.changed.isEmpty()));
    }
}

TEST(CrcCompare, ReportText)
{
    const QString intro = "These ROMs have changed in this version of MAME.  BIOS or Device files are not tested.  "
                          "ROMs requiring a BIOS or Device that has changed will not be listed here.";
    // The length matters because the Changed heading is searched for from position 150, inside
    // this 161-character text.
    EXPECT_EQ(intro.size(), 161);
    EXPECT_EQ(tools::WhatROMsChangedIntroduction(), intro);
    // Position 150, where the "Changed" heading is searched from, lies past both "changed".
    EXPECT_LT(intro.lastIndexOf("changed"), 150);

    // With no differences, each heading is followed by its "No … found" line.
    EXPECT_EQ(Compare({{"pacman", "Pac-Man", "a=1;"}}, {{"pacman", "Pac-Man", "a=1;"}}).ReportText(),
              intro + "\n\n\nAdded\t\n\nNo additions found.\n\n\nRemoved\t\n\nNo removals found.\n\n\n"
                      "Changed\t\n\nNo changes found.\n");
    // Three new records and two old ones: new1 and new2 are added, old is removed, and chg is
    // changed and shown with the old file's description.
    EXPECT_EQ(Compare({{"new1", "Ñew One", "1"}, {"new2", "New Two", "2"}, {"chg", "Changed New", "9"}},
                      {{"chg", "Changed Old", "1"}, {"old", "Old", "3"}})
                  .ReportText(),
              // chg's retirement carried new1 into its place.
              intro + "\n\n\nAdded\t\n\nnew2\tNew Two\nnew1\tÑew One\n\n\nRemoved\t\n\nold\tOld\n\n\n"
                      "Changed\t\n\nchg\tChanged Old\n");
}

TEST(CrcCompare, ArraysGrowGeometricallyAndStartAfresh)
{
    std::vector<CrcRecord> records{{"stale", "", ""}};
    tools::CrcListBounds b;
    std::vector<qint32> lasts;
    // 63 appends take the vector through four growths, and each distinct value of Last is kept.
    for (int i = 0; i < 63; ++i) {
        tools::AppendCrcRecord(records, b, QByteArray::number(i), "", "");
        if (lasts.empty() || lasts.back() != b.Last) lasts.push_back(b.Last);
    }
    // The slot at Last is filled only after the next growth.
    EXPECT_EQ(lasts, (std::vector<qint32>{8, 26, 62, 134}));
    // Each growth adds twice the slots of the one before: 9, then 18, 36 and 72. That puts Last at
    // 8, 26, 62 and 134, and the size at 135.
    EXPECT_EQ(b.Next, 63);
    EXPECT_EQ(records.size(), 135u);
    EXPECT_EQ(records[0].Name, "0");  // the earlier comparison's record was dropped

    qint32 first = 0;
    // Retiring index 2 while first is 0 swaps records 0 and 2 and moves first on to 1.
    tools::RetireCrcRecord(records, first, 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(records[0].Name, "2");
    EXPECT_EQ(records[2].Name, "0");
    tools::RetireCrcRecord(records, first, 1);  // the record at First retires in place
    EXPECT_EQ(first, 2);
    EXPECT_EQ(records[1].Name, "1");
}

}  // namespace
