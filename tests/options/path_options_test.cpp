#include "options/path_options.h"

#include "app/services/program.h"
#include "fake_services.h"
#include "test_env.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using options::PathCheck;

namespace {

struct Env {
    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    Program prog{services};
    QTemporaryDir dir;
    QString root;

    Env()
    {
        testenv::ensureApp();
        root = dir.path();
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

class TestPathsTable : public ::testing::TestWithParam<Case> {};

TEST_P(TestPathsTable, NormalisesChecksAndCorrectsTheBox)
{
    Env env;
    const Case& c = GetParam();
    QLineEdit box;
    box.setText(env.p(c.box));
    PathCheck st{QString::fromLatin1(c.kind), box.text(), env.p(c.old), false};
    PathList paths{"untouched"};

    options::TestPaths(env.prog, st, &box, &paths);

    EXPECT_EQ(st.blnPathError, c.error);
    EXPECT_EQ(st.strPathValue, env.p(c.value));
    EXPECT_EQ(box.text(), env.p(c.boxAfter));
    const QStringList texts = env.fakes.prompter.texts();
    if (QByteArray(c.message).isEmpty()) {
        EXPECT_TRUE(texts.isEmpty()) << texts.join(" | ").toStdString();
    } else {
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts.first(), env.p(c.message));
        EXPECT_EQ(env.fakes.prompter.messages.front().title, "Options");
    }
    QStringList expected;
    for (const QString& e : c.paths) expected << env.p(e);
    EXPECT_EQ(paths, expected.isEmpty() ? PathList{"untouched"} : expected);
}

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
        Case{"MissingCheatAccepted", "Cheat", "@/nocheat", "", false, "@/nocheat", "@/nocheat", "", {}},
        Case{"EmptyCheatRefused", "Cheat", "", "", true, "", "", "You must select a Cheat folder.", {}},
        Case{"OptionalEmptyAccepted", "Other ROMs", "", "@/old", false, "", "", "", {}},
        Case{"OptionalMissingRefused", "Hash", "@/nohash", "", true, "", "",
             "The @/nohash folder does not exist.  Please select an existing folder.", {}},
        Case{"UntestedStoredAsTyped", "Cfg", "@/nocfg;@/other", "", false, "@/nocfg;@/other", "@/nocfg;@/other",
             "", {}},
        Case{"UntestedMissing", "Snapshot", "@/nosnap", "", false, "@/nosnap", "@/nosnap", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    for (const char* f : {"roms/arcade/bios", "roms/other/main", "roms/other/device", "hash"})
        QDir(m).mkpath(QString::fromLatin1(f));
    auto exists = [](const QString& p) { return QFileInfo::exists(p); };

    QStringList got;
    for (const auto& f : options::ProposedFolders(m, exists)) got << f.kind + "=" + QString(f.value).replace(m, "@");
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

TEST(PathKinds, MultiAndClasses)
{
    for (const char* k : {"Arcade ROMs", "Other ROMs", "Software", "Artwork"})
        EXPECT_TRUE(options::IsMultiPathKind(k)) << k;
    for (const char* k : {"Samples", "Hash", "Cheat", "Cfg"}) EXPECT_FALSE(options::IsMultiPathKind(k)) << k;
    EXPECT_EQ(options::PathClassOf("Hash"), options::PathClass::Optional);
    EXPECT_EQ(options::PathClassOf("Diff"), options::PathClass::Untested);
    EXPECT_EQ(options::PathClassOf("Language"), options::PathClass::Required);
}

}  // namespace
