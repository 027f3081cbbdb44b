/*
 * Tests the readers behind the filter lists. ReadBiosFilterList returns a file's lines,
 * ReadCategoryList turns the [Category] section into "Hide ... Systems" entries, and
 * FilterEntryName strips the added words back off. Both readers return a value that tests false
 * for a missing file; the category reader throws std::runtime_error for a damaged one.
 */
#include "options/filter_lists.h"

#include "test_env.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct Files {
    QTemporaryDir dir;
    // Every call writes the same file.txt, so each write replaces the one before.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath("file.txt");
        testenv::writeAll(path, bytes);
        return path;
    }
};

TEST(BiosFilterList, TakesEveryLineAsItStands)
{
    Files f;
    EXPECT_FALSE(options::ReadBiosFilterList(f.dir.filePath("missing.txt")));
    // An empty file gives no list, just as a missing one does.
    EXPECT_FALSE(options::ReadBiosFilterList(f.write("")));
    const auto lines =
        options::ReadBiosFilterList(f.write("Hide Neo-Geo MV-6F Machines: Neogeo \r\n\r\nHide atari 7800 Machines: A7800"));
    ASSERT_TRUE(lines);
    // Lines are split on CRLF with no trimming, so the trailing space and the blank line are both
    // kept.
    EXPECT_EQ(*lines, (QStringList{"Hide Neo-Geo MV-6F Machines: Neogeo ", "", "Hide atari 7800 Machines: A7800"}));
}

TEST(CategoryList, ReadsTheCategorySectionOnce)
{
    Files f;
    EXPECT_FALSE(options::ReadCategoryList(f.dir.filePath("missing.ini")));
    // Traced: mspacman repeats pacman apart from case and is dropped. Both BIOS spellings, the
    // device entry and y's category are left out. sf2 loses its outer spaces. Reading ends before
    // "after", and in the second case before [VerAdded].
    const auto entries = options::ReadCategoryList(f.write(
        ";; catver.ini\r\n[Category]\r\npacman=Maze / Collect\r\nmspacman=maze / collect\r\nneogeo=System / BIOS\r\n"
        "x=system / bios\r\ndev=System / Device\r\ny=Unknown / Other\r\nsf2= Fighter / Versus \r\n"
        "galaxian=Shooter / Gallery\r\n\r\nafter=Not Read\r\n"));
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (QStringList{"Hide Maze / Collect Systems", "Hide Fighter / Versus Systems",
                                     "Hide Shooter / Gallery Systems"}));
    const auto upToVerAdded =
        options::ReadCategoryList(f.write("[Category]\npacman=Maze\n[VerAdded]\npacman=0.01\n"));
    EXPECT_EQ(*upToVerAdded, QStringList{"Hide Maze Systems"});
}

TEST(CategoryList, FortyThousandLinesOfTwoHundredCategoriesGiveTwoHundredEntries)
{
    // Of the 40000 lines, every third (i % 3 == 0) is in capitals, so case-insensitive duplicates
    // fold to 200 categories. i = 0 is capitalised, so Genre 0 first appears in capitals, while i
    // = 1 gives Genre 1 in its own spelling.
    QByteArray text = "[Category]\r\n";
    for (int i = 0; i < 40000; ++i) {
        QByteArray category = "Genre " + QByteArray::number(i % 200) + " / Kind";
        if (i % 3 == 0) category = category.toUpper();
        text += "m" + QByteArray::number(i) + '=' + category + "\r\n";
    }
    text += "bios=System / BIOS\r\n";
    Files f;
    const auto entries = options::ReadCategoryList(f.write(text));
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 200);
    EXPECT_TRUE(entries->contains("Hide GENRE 0 / KIND Systems"));  // the first spelling met is kept
    EXPECT_TRUE(entries->contains("Hide Genre 1 / Kind Systems"));
}

TEST(CategoryList, ADamagedFileIsAnError)
{
    // Three damaged cases: no [Category] header, a line without '=', and a section whose only
    // entry is one that gets left out.
    for (const QByteArray& text : {QByteArray("pacman=Maze\r\n"), QByteArray("[Category]\r\npacman\r\n"),
                                   QByteArray("[Category]\r\nneogeo=System / BIOS\r\n")}) {
        Files f;
        EXPECT_THROW(options::ReadCategoryList(f.write(text)), std::runtime_error) << text.constData();
    }
}

TEST(FilterEntryName, DropsTheWordsTheListAdds)
{
    EXPECT_EQ(options::FilterEntryName("Hide Neo-Geo MV-6F Machines: Neogeo", false), "Neo-Geo MV-6F Machines: Neogeo");
    // A true second argument marks a category, which also drops the trailing " Systems".
    EXPECT_EQ(options::FilterEntryName("Hide Sports / Ball Systems", true), "Sports / Ball");
}

}  // namespace
