// The BIOS lists of start-up and the BIOS choices of the page.
#include "settings_page_env.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <gtest/gtest.h>

using namespace settings_page;

namespace {

// Creates the parent folders first, because QFile cannot open a path whose folder is missing. On
// failure the ASSERT_TRUE ends only this helper, so the test goes on and fails on the missing
// entries.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Collects the entry texts in list order, so a whole list is checked with one comparison.
QStringList items(const ListBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

}  // namespace

// Only the frame title changes between the first two loads. A class caption offers just Default.
// Custom Settings splits the machine's bios.ini value at each ";;" and adds every part after
// Default, with the "> euro" tails kept as written.
TEST(BiosChoices, ClassPagesOfferDefaultOnlyCustomPagesTheMachinesSets)
{
    SettingsPageEnv e;
    writeFile(e.dir.path() + QStringLiteral("/output/bios.ini"),
              "[BIOS]\r\nneogeo=Europe MVS (Ver. 2)> euro;;US MVS (Ver. 2?)> us;;Japan MVS (J3)> japan\r\n"
              "pgm=Default> v2\r\n");
    ListBox* bios = e.c().cboBIOS;
    e.prog.g.recMachine.ROM = QStringLiteral("neogeo");

    e.frm->fraDefaults->setTitle(QStringLiteral("Raster Settings"));
    e.page().LoadcboBIOS();
    EXPECT_EQ(items(bios), QStringList{"Default"});

    e.frm->fraDefaults->setTitle(QStringLiteral("Custom Settings"));
    e.page().LoadcboBIOS();
    EXPECT_EQ(items(bios), (QStringList{"Default", "Europe MVS (Ver. 2)> euro", "US MVS (Ver. 2?)> us",
                                        "Japan MVS (J3)> japan"}));
    // Loading fills the list but selects no entry.
    EXPECT_EQ(bios->currentIndex(), -1);

    // Another machine replaces the entries; one without a key gets "Default" once.
    e.prog.g.recMachine.ROM = QStringLiteral("pacman");
    e.page().LoadcboBIOS();
    EXPECT_EQ(items(bios), QStringList{"Default"});
    // A stored value that is "Default" itself is not doubled.
    e.prog.g.recMachine.ROM = QStringLiteral("pgm");
    e.page().LoadcboBIOS();
    EXPECT_EQ(items(bios), (QStringList{"Default", "Default> v2"}));
}

// The second file mixes LF and lone CR endings, and its last line has none; all three lines still
// come back. The CR LF ends of the first file are not kept in the texts.
TEST(BiosChoices, StartUpReadsBothBiosListsWhateverTheLineEnds)
{
    SettingsPageEnv e;
    writeFile(e.dir.path() + QStringLiteral("/output/arcadebios.txt"),
              "neogeo: Europe MVS (Ver. 2)> euro\r\nneogeo: US MVS (Ver. 2?)> us\r\n");
    writeFile(e.dir.path() + QStringLiteral("/output/otherbios.txt"), "a: One> one\nb: Two> two\rc: Three> three");
    e.page().LoadBiosLists();
    EXPECT_EQ(e.page().arcadeBiosList(),
              (QStringList{"neogeo: Europe MVS (Ver. 2)> euro", "neogeo: US MVS (Ver. 2?)> us"}));
    EXPECT_EQ(e.page().otherBiosList(), (QStringList{"a: One> one", "b: Two> two", "c: Three> three"}));
}
