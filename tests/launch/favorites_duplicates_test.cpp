// Adding a favourite that is already in a file of several lines: every line's
// key is looked at, whatever its place and its line end.
#include "launch/favorites.h"

#include "machines/list_columns.h"
#include "main_window_env.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Each case holds one favourites file as it stands before the add and whether adding pong must be
// refused; `name` goes to SCOPED_TRACE so a failure says which file broke, and `arcade` picks
// arcadefavs.txt with the arcade list or otherfavs.txt with lvMESSMachine.
struct DuplicateCase {
    const char* name;
    bool arcade;
    QByteArray stored;  // the favourites file before the add
    bool duplicate;
};

}  // namespace

TEST(FavoritesDuplicates, EveryStoredLineIsLookedAtNotOnlyTheFirst)
{
    // Pong sits second, last or third, behind CRLF, LF or CR line ends, with no final line end or
    // after a blank line; "pongf" begins with "pong" but is another key, so a prefix match would
    // refuse it wrongly.
    const DuplicateCase cases[] = {
        {"arcade, second of three", true, "\"galaga\",\"Galaga\"\r\n\"pong\",\"Pong\"\r\n\"zaxxon\",\"Zaxxon\"\r\n", true},
        {"arcade, last without a line end", true, "\"galaga\",\"Galaga\"\r\n\"zaxxon\",\"Zaxxon\"\r\n\"pong\",\"Pong\"", true},
        {"arcade, LF line ends", true, "\"galaga\",\"Galaga\"\n\"zaxxon\",\"Zaxxon\"\n\"pong\",\"Pong\"\n", true},
        {"arcade, CR line ends", true, "\"galaga\",\"Galaga\"\r\"pong\",\"Pong\"\r", true},
        {"arcade, after a blank line", true, "\"galaga\",\"Galaga\"\r\n\r\n\"pong\",\"Pong\"\r\n", true},
        {"arcade, only longer names", true, "\"galaga\",\"Galaga\"\r\n\"pongf\",\"Pong (speedup)\"\r\n", false},
        {"other, third of three", false, "\"a2600\",\"Atari\"\r\n\"coco\",\"CoCo\"\r\n\"pong\",\"Pong\"\r\n", true},
        {"other, only other names", false, "\"a2600\",\"Atari\"\r\n\"coco\",\"CoCo\"\r\n", false},
    };
    for (const DuplicateCase& t : cases) {
        SCOPED_TRACE(t.name);
        // A fresh environment for each case, so no file or prompter message from the case before
        // is carried over.
        MainWindowEnv e;
        QDir(e.dir.path()).mkpath("output");
        // The arcade add reads the selected row of the view named here; this name makes it read
        // lvAll.
        e.prog.g.strListView = "All Arcade Machines";
        platform::ListView* lv = t.arcade ? e.frm->lvAll : e.frm->lvMESSMachine;
        t.arcade ? machines::DesignArcadeColumns(*lv) : machines::DesignOtherMachineColumns(*lv);
        platform::ListItem row = lv->add("k.pong", "Pong");
        // The favourite's key comes from the ROM column ("pong"), not from the row key "k.pong".
        row.setSubItem(t.arcade ? int(machines::arcade_col::ROM) : int(machines::other_col::ROM), "pong");
        lv->setSelectedItem(row);
        const QString file = e.dir.path() + (t.arcade ? "/output/arcadefavs.txt" : "/output/otherfavs.txt");
        testenv::writeAll(file, t.stored);

        t.arcade ? e.prog.favorites().AddFavoriteArcade() : e.prog.favorites().AddFavoriteOther();
        const QByteArray after = testenv::readAll(file);
        // A refused add leaves the file byte for byte as it was and brings exactly one message.
        if (t.duplicate) {
            EXPECT_EQ(after, t.stored);
            EXPECT_EQ(e.fakes.prompter.texts(),
                      QStringList{t.arcade ? "Game already on list." : "Machine already on list."});
            for (const platform::Message& m : e.fakes.prompter.messages) EXPECT_EQ(m.title, "Add To Favorites");
        } else {
            EXPECT_TRUE(e.fakes.prompter.messages.empty());
            // An accepted add keeps the stored bytes and appends the new record after them.
            EXPECT_TRUE(after.startsWith(t.stored));
            EXPECT_TRUE(after.mid(t.stored.size()).startsWith("\"pong\",\"Pong\","));
        }
    }
}
