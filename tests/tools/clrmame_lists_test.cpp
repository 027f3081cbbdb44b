/*
 * Checks the ClrMAME list builders. BuildMachineList appends each favourite's name after the
 * arcade names and collects their software lists. BuildSoftwareList writes list#software for
 * wanted lists only and calls the pump callback while it reads. Damaged input throws
 * std::runtime_error with a message naming the line.
 */
#include "tools/clrmame_lists.h"

#include "core/machine_record.h"
#include "test_env.h"

#include <gtest/gtest.h>

namespace {

// Writes one favourites line for rom with the same OtherInfoLine the program uses; the description
// is the name in upper case.
QByteArray favourite(const QString& rom, const QString& lists)
{
    core::MachineRecord rec;
    rec.ROM = rom;
    rec.Machine = rom.toUpper();
    rec.SoftwareLists = lists;
    return core::OtherInfoLine(rec);
}

}  // namespace

TEST(ClrMAMELists, MachineListTakesTheArcadeListThenTheFavouritesAndTheirSoftwareLists)
{
    const QByteArray favs = favourite("coco", "coco_cart;coco_flop") + favourite("nes", "N/A") +
                            favourite("coco3", "coco_cart;coco_cart_x") + "\r\n";
    const tools::MachineListResult r = tools::BuildMachineList({"pacman", "galaxian"}, favs);
    EXPECT_EQ(r.text, QByteArray("pacman\r\ngalaxian\r\ncoco\r\nnes\r\ncoco3\r\n"));
    // N/A adds no list, and coco_cart, named twice, appears once in the set.
    EXPECT_EQ(r.wantedLists, (QSet<QString>{"coco_cart", "coco_flop", "coco_cart_x"}));

    // No favourites: the arcade list alone.
    EXPECT_EQ(tools::BuildMachineList({"pacman"}, QByteArray()).text, QByteArray("pacman\r\n"));
    try {
        tools::BuildMachineList({}, favourite("coco", "N/A") + "\"cut\",\"line\"\r\n");
        FAIL() << "a damaged favourite line passed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "otherfavs.txt line 2 is not a favourite other machine");
    }
}

TEST(ClrMAMELists, SoftwareListOnlyAfterTheSoftwareListsLineAndOnlyWantedLists)
{
    const QByteArray listing = testenv::readAll(testenv::fixture("tools/listsoftware.xml"));
    int pumps = 0;
    EXPECT_EQ(tools::BuildSoftwareList(listing, {"32x"}, [&pumps] { ++pumps; }),
              QByteArray("32x#doom\r\n32x#motox\r\n"));
    EXPECT_GT(pumps, 60);
    // The wanted names form an unordered set, so the output follows the listing's order: vc4000
    // before 32x.
    EXPECT_EQ(tools::BuildSoftwareList(listing, {"vc4000", "32x"}),
              QByteArray("vc4000#carraces\r\nvc4000#blckjack\r\n32x#doom\r\n32x#motox\r\n"));
    EXPECT_EQ(tools::BuildSoftwareList(listing, {}), QByteArray());
    // The software-list example of a list named lista holding gamea.
    EXPECT_EQ(tools::BuildSoftwareList("<softwarelists>\n\t<softwarelist name=\"lista\" description=\"A\">\n"
                                       "\t\t<software name=\"gamea\">\n",
                                       {"lista"}),
              QByteArray("lista#gamea\r\n"));
    // A softwarelist line with no softwarelists line before it throws.
    EXPECT_THROW(tools::BuildSoftwareList("\t<softwarelist name=\"lista\">\n", {"lista"}), std::runtime_error);
}
