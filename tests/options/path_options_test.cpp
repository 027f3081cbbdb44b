/*
 * Tests TestPaths, ProposedFolders and the path kind tables. The table test types text into a
 * QLineEdit, runs TestPaths with a PathCheck of kind, typed text, old value and error flag, then
 * checks the flag, the stored value, the corrected box, at most one prompt and the rebuilt folder
 * list. ProposedFolders gets a FolderProbe whose lambdas stand in for the file system, MAME's
 * showconfig output, the home folder and which rows still want a value.
 */
#include "options/path_options.h"

#include "core/program.h"
#include "fake_services.h"
#include "test_env.h"

#include <QDir>
#include <QSet>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

using core::PathList;
using core::Program;

using options::PathCheck;

namespace {

// The fakes record prompts; fakes, services and prog are declared in that order so each is built
// before the next one uses it.
struct Env {
    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    Program prog{services};
    QTemporaryDir dir;
    QString root;

    Env()
    {
        // A Qt application must exist before any QLineEdit is made.
        testenv::ensureApp();
        root = dir.path();
        // These six folders exist; any other "@/..." path in the cases does not.
        for (const char* f : {"roms", "roms2", "art", "samples", "x", "x2"}) QDir(root).mkpath(QString::fromLatin1(f));
    }
    // "@" stands for the temporary folder.
    QString p(QString s) const { return s.replace('@', root); }
};

struct Case {
    const char* name;
    const char* kind;
    const char* box;       // typed text
    const char* old;       // value when the dialog opened
    bool error;
    const char* value;     // strPathValue afterwards
    const char* boxAfter;  // box text afterwards
    const char* message;   // "" for none
    QStringList paths;     // the rebuilt list, for several folders
};
// Failure messages name the case rather than dump its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TestPathsTable : public ::testing::TestWithParam<Case> {};

TEST_P(TestPathsTable, NormalisesChecksAndCorrectsTheBox)
{
    Env env;
    const Case& c = GetParam();
    QLineEdit box;
    box.setText(env.p(c.box));
    // The error flag starts false, so any true afterwards was set by TestPaths.
    PathCheck st{QString::fromLatin1(c.kind), box.text(), env.p(c.old), false};
    // Pre-filled with "untouched", so a case that leaves the list alone is told apart from one
    // that rebuilds it.
    PathList paths{"untouched"};

    options::TestPaths(env.prog, st, &box, &paths);

    EXPECT_EQ(st.blnPathError, c.error);
    EXPECT_EQ(st.strPathValue, env.p(c.value));
    EXPECT_EQ(box.text(), env.p(c.boxAfter));
    const QStringList texts = env.fakes.prompter.texts();
    // An empty message in the case means no prompt may appear.
    if (QByteArray(c.message).isEmpty()) {
        EXPECT_TRUE(texts.isEmpty()) << texts.join(" | ").toStdString();
    } else {
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts.first(), env.p(c.message));
        EXPECT_EQ(env.fakes.prompter.messages.front().title, "Options");
    }
    QStringList expected;
    for (const QString& e : c.paths) expected << env.p(e);
    // A case with no paths expects the list to still hold "untouched".
    EXPECT_EQ(paths, expected.isEmpty() ? PathList{"untouched"} : expected);
}

// Example: "MissingLastElementRemoved" types "@/roms;@/missing"; @/missing does not exist, so the
// error is set, the value stays "@/old", the box drops that element to "@/roms", and the list
// holds both split elements. Only the first missing element is reported and removed
// ("OnlyTheWholeElementGoes"). Required kinds refuse empty, "/" and ";;". Hash accepts empty but
// refuses a missing folder. Cheat accepts a missing folder but not an empty one. Cfg and Snapshot
// are stored as typed.
INSTANTIATE_TEST_SUITE_P(
    Folders, TestPathsTable,
    ::testing::Values(
        Case{"OneExistingFolder", "Samples", "@/samples", "", false, "@/samples", "@/samples", "", {}},
        Case{"TrailingSlashRemoved", "Samples", "@/samples/", "", false, "@/samples", "@/samples/", "", {}},
        Case{"DoubleSemicolonsCollapsed", "Arcade ROMs", "@/roms;;;@/roms2/", "", false, "@/roms;@/roms2",
             "@/roms;;;@/roms2/", "", {"@/roms", "@/roms2"}},
        Case{"EmptyElementsDropped", "Artwork", ";@/art;@/roms;", "", false, "@/art;@/roms", ";@/art;@/roms;",
             "", {"@/art", "@/roms"}},
        Case{"MissingLastElementRemoved", "Arcade ROMs", "@/roms;@/missing", "@/old", true, "@/old", "@/roms",
             "The @/missing folder does not exist.  Please select an existing folder.", {"@/roms", "@/missing"}},
        Case{"MissingFirstElementRemoved", "Arcade ROMs", "@/missing;@/roms", "@/old", true, "@/old", "@/roms",
             "The @/missing folder does not exist.  Please select an existing folder.", {"@/missing", "@/roms"}},
        Case{"OnlyTheWholeElementGoes", "Artwork", "@/art;@/missing;@/missing2", "", true, "",
             "@/art;@/missing2", "The @/missing folder does not exist.  Please select an existing folder.",
             {"@/art", "@/missing", "@/missing2"}},
        Case{"OnePathFolderRefusesTwo", "Samples", "@/samples;@/x", "@/old", true, "@/samples;@/x",
             "@/samples;@/x", "The @/samples;@/x folder can only have one path.  Please remove one.", {}},
        Case{"MissingSingleFolder", "Controller", "@/nothing", "@/old", true, "@/old", "",
             "The @/nothing folder does not exist.  Please select an existing folder.", {}},
        Case{"RequiredEmpty", "Arcade ROMs", "", "@/old", true, "@/old", "",
             "You must select a Arcade ROMs folder.", {}},
        Case{"RequiredRoot", "Plugins", "/", "", true, "", "", "You must select a Plugins folder.", {}},
        Case{"RequiredOnlySemicolons", "Artwork", ";;", "@/old", true, "@/old", "",
             "You must select a Artwork folder.", {}},
        Case{"OptionalOnlySemicolonsIsEmpty", "Software", ";", "", false, "", ";", "", {}},
        Case{"MissingCheatAccepted", "Cheat", "@/nocheat", "", false, "@/nocheat", "@/nocheat", "", {}},
        Case{"EmptyCheatRefused", "Cheat", "", "", true, "", "", "You must select a Cheat folder.", {}},
        Case{"OptionalEmptyAccepted", "Other ROMs", "", "@/old", false, "", "", "", {}},
        Case{"OptionalMissingRefused", "Hash", "@/nohash", "", true, "", "",
             "The @/nohash folder does not exist.  Please select an existing folder.", {}},
        Case{"UntestedStoredAsTyped", "Cfg", "@/nocfg;@/other", "", false, "@/nocfg;@/other", "@/nocfg;@/other",
             "", {}},
        Case{"UntestedMissing", "Snapshot", "@/nosnap", "", false, "@/nosnap", "@/nosnap", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// At start-up TestPaths still flags the missing folder but keeps the typed value instead of
// restoring the old one.
TEST(TestPaths, AtStartUpTheOldValueIsNotPutBack)
{
    Env env;
    env.prog.g.blnStartUp = true;
    QLineEdit box;
    box.setText(env.p("@/missing"));
    PathCheck st{"Samples", box.text(), env.p("@/old"), false};
    options::TestPaths(env.prog, st, &box);
    EXPECT_TRUE(st.blnPathError);
    EXPECT_EQ(st.strPathValue, env.p("@/missing"));
}

TEST(ProposedFolders, FillsFromTheMameFolderByWhatExists)
{
    QTemporaryDir dir;
    const QString m = dir.path();
    // Only these four folders are made; rows for the others are still proposed under fixed names
    // beside the MAME folder.
    for (const char* f : {"roms/arcade/bios", "roms/other/main", "roms/other/device", "hash"})
        QDir(m).mkpath(QString::fromLatin1(f));
    // The real file system answers whether a folder exists.
    auto exists = [](const QString& p) { return QFileInfo::exists(p); };

    QStringList got;
    // MAME is not asked here: it could not be, or every row's folder is beside it.
    for (const auto& f : options::ProposedFolders(m, {exists, {}, {}, {}})) got << f.kind + "=" + QString(f.value).replace(m, "@");
    // Arcade ROMs names roms/arcade/main, which was not made, followed by the bios folder that
    // was; Other ROMs lists both folders that were made.
    EXPECT_EQ(got, (QStringList{
                       "Arcade ROMs=@/roms/arcade/main;@/roms/arcade/bios",
                       "Samples=@/samples",
                       "Other ROMs=@/roms/other/main;@/roms/other/device",
                       "Hash=@/hash",
                       "Artwork=@/artwork",
                       "Controller=@/ctrlr",
                       "Cheat=@/cheat",
                       "Plugins=@/plugins",
                       "Language=@/language",
                       "Cfg=@/cfg",
                       "Nvram=@/nvram",
                       "Input=@/inp",
                       "State=@/sta",
                       "Snapshot=@/snap",
                       "Diff=@/diff",
                   }));
}

TEST(ProposedFolders, TakesMamesOwnFoldersWhereNoneIsBesideIt)
{
    // MAME's showconfig output, read from a fixture.
    const QString config = QString::fromUtf8(testenv::readAll(testenv::fixture("options/showconfig-0.251.txt")));
    const QString h = "/home/ann", deb = "/usr/share/games/mame/", local = "/usr/local/share/games/mame/";
    const QStringList debian{deb + "roms",   deb + "samples", deb + "artwork", deb + "ctrlr",   deb + "cheat",
                             deb + "plugins", deb + "language", deb + "hash",   local + "artwork"};
    // Each case sets which folders exist, what MAME reports, which rows are already filled, the
    // proposals expected and how often MAME is asked.
    struct Case {
        const char* name;
        QString mame;
        QStringList existing;
        QString showConfig;        // empty: MAME could not be asked
        QStringList filledBoxes;   // rows whose box already holds text
        QStringList expected;
        int asked;                 // times MAME is asked
    };
    const Case cases[] = {
        {"Debian's MAME",
         "/usr/games",
         debian + QStringList{h + "/mame/roms"},
         config,
         {},
         {"Arcade ROMs=" + h + "/mame/roms", "Samples=" + deb + "samples", "Hash=" + deb + "hash",
          "Artwork=" + local + "artwork", "Controller=" + deb + "ctrlr", "Cheat=" + deb + "cheat",
          "Plugins=" + deb + "plugins", "Language=" + deb + "language", "Cfg=" + h + "/.mame/cfg",
          "Nvram=" + h + "/.mame/nvram", "Input=" + h + "/.mame/inp", "State=" + h + "/.mame/sta",
          "Snapshot=" + h + "/.mame/snap", "Diff=" + h + "/.mame/diff"},
         1},
        {"none of MAME's folders exists: its first one, but no optional row",
         "/usr/games",
         {},
         config,
         {"Cfg", "Nvram", "Input", "State", "Snapshot", "Diff"},
         {"Arcade ROMs=" + h + "/mame/roms", "Samples=" + h + "/mame/samples", "Artwork=" + h + "/mame/artwork",
          "Controller=" + deb + "ctrlr", "Cheat=" + h + "/mame/cheat", "Plugins=" + deb + "plugins",
          "Language=" + deb + "language"},
         1},
        {"a self-contained MAME folder keeps its own folders",
         "/emu",
         debian + QStringList{"/emu/roms/arcade/main", "/emu/samples", "/emu/cfg", "/emu/hash"},
         config,
         {"Software", "Artwork", "Controller", "Cheat", "Plugins", "Language", "Nvram", "Input", "State", "Snapshot",
          "Diff"},
         {"Arcade ROMs=/emu/roms/arcade/main", "Samples=/emu/samples", "Hash=/emu/hash", "Cfg=/emu/cfg"},
         0},
        {"MAME could not be asked",
         "/usr/games",
         debian,
         QString(),
         {"Artwork", "Controller", "Cheat", "Plugins", "Language", "Nvram", "Input", "State", "Snapshot", "Diff"},
         {"Arcade ROMs=/usr/games/roms/arcade/main", "Samples=/usr/games/samples", "Cfg=/usr/games/cfg"},
         1},
    };
    for (const Case& c : cases) {
        int asked = 0;
        const QSet<QString> existing(c.existing.begin(), c.existing.end());
        options::FolderProbe probe;
        // Only the case's listed paths exist.
        probe.exists = [&](const QString& p) { return existing.contains(p); };
        // Counts each time ProposedFolders asks MAME.
        probe.showConfig = [&] {
            ++asked;
            return c.showConfig;
        };
        probe.home = h;
        // A row whose box already holds text is not wanted and is left out of the result.
        probe.wanted = [&](const QString& kind) { return !c.filledBoxes.contains(kind); };
        QStringList got;
        for (const auto& f : options::ProposedFolders(c.mame, probe)) got << f.kind + "=" + f.value;
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

TEST(PathKinds, MultiAndClasses)
{
    // These four kinds take several folders joined by ";"; the others below take one.
    for (const char* k : {"Arcade ROMs", "Other ROMs", "Software", "Artwork"})
        EXPECT_TRUE(options::IsMultiPathKind(k)) << k;
    for (const char* k : {"Samples", "Hash", "Cheat", "Cfg"}) EXPECT_FALSE(options::IsMultiPathKind(k)) << k;
    // Each kind falls into one of three classes, such as Hash as Optional, Diff as Untested and
    // Language as Required; TestPaths checks each class in its own way.
    EXPECT_EQ(options::PathClassOf("Hash"), options::PathClass::Optional);
    EXPECT_EQ(options::PathClassOf("Diff"), options::PathClass::Untested);
    EXPECT_EQ(options::PathClassOf("Language"), options::PathClass::Required);
}

}  // namespace
