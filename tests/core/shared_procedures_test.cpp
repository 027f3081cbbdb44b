/*
 * Tests core's shared procedures against a temporary folder and fake services: file and folder
 * tests, path and name splitting, asking MAME for its version, reading attributes and element text
 * from single XML lines, text helpers, the monochrome list, desktop calls and the splitting of
 * path options. ProgramTest gives each test a Program built on FakeServices, so messages, beeps,
 * screens and printing are recorded instead of shown. Every test file is written into the
 * fixture's QTemporaryDir. Tests that need a real MAME, or no installed printer, skip themselves
 * otherwise.
 */
#include "core/shared_procedures.h"

#include "core/program.h"
#include "fake_services.h"
#include "platform/qt_services.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <stdexcept>

using core::BeepSignal;
using core::BuiltInMonochromeNames;
using core::CollectionHasKey;
using core::CountLines;
using core::CountMonitors;
using core::CreateMultiplePathArray;
using core::FileExists;
using core::FileMissing;
using core::FindFileInPaths;
using core::FindFileInPathsDir;
using core::Folder;
using core::GetFileBaseName;
using core::GetFileExtension;
using core::GetFileVersion;
using core::GetFolderOfPath;
using core::GetShortPath;
using core::GetXmlAttribute;
using core::GetXmlElementText;
using core::IsMonochrome;
using core::PathList;
using core::PrintRichText;
using core::Program;
using core::RegExReplace;
using core::SoftwareSetExists;
using core::WordToInteger;

namespace {

using testenv::readAll;
using testenv::writeAll;

// Members are built in declaration order: fakes before services is taken from it, and services
// before prog is built on it. Reordering them would read a member that does not yet exist.
class ProgramTest : public ::testing::Test {
protected:
    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    Program prog{services};
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // The cases below touch files in folders that were never made with folder(), so writeAll is
    // relied on to create the folders on the way.
    void touch(const QString& name, const QByteArray& bytes = "x") { writeAll(path(name), bytes); }
    void folder(const QString& name) { QDir(dir.path()).mkpath(name); }
};

// --- Files and folders ---

using FileTest = ProgramTest;

TEST_F(FileTest, FileExistsAndFileMissing)
{
    touch("roms/pacman.zip");
    touch("roms/noext");
    touch("roms/Tron [bootleg].zip");
    touch("roms/.hidden");
    folder("roms/cabinets");
    struct Case {
        const char* path;
        bool exists;   // FileExists
        bool missing;  // FileMissing
    };
    // The two calls are not opposites. FileExists tests the exact path, and a folder counts.
    // FileMissing searches the directory with wild cards and matches only ordinary files. So a
    // folder is both existing and missing, and a pattern that matches no file by its literal name
    // can still be not missing.
    const Case cases[] = {
        {"roms/pacman.zip", true, false},
        {"roms/PACMAN.ZIP", false, true},           // the file system decides letter case
        {"roms/cabinets", true, true},              // a folder exists but is no ordinary file
        {"roms/absent.zip", false, true},
        {"roms/*.zip", false, false},               // wild cards only for the directory search
        {"roms/pac*.z?p", false, false},
        {"roms/*.7z", false, true},
        {"roms/cab*", false, true},                 // folders do not match
        {"roms/*.*", false, false},
        {"roms/Tron [bootleg].zip", true, false},   // "[" is no wild card
        {"roms/Tron [bootleg]*", false, false},
        {"roms/.hidden", true, false},
        {"", false, true},
    };
    for (const Case& c : cases) {
        // An empty path field is passed as a null QString rather than as the temporary folder
        // itself, so the last case really tests an empty argument.
        const QString p = *c.path ? path(c.path) : QString();
        EXPECT_EQ(FileExists(p), c.exists) << c.path;
        EXPECT_EQ(FileMissing(p), c.missing) << c.path;
    }
}

TEST_F(FileTest, PathSearchesRunInOrderAndSkipEmptyFolders)
{
    touch("second/pacman.zip");
    folder("second/pacman");
    folder("first");
    const PathList both{path("first"), path("second")};
    // An empty list of folders finds nothing, as does a list holding only a folder without the
    // file.
    EXPECT_FALSE(FindFileInPaths("pacman.zip", PathList{}));
    EXPECT_FALSE(FindFileInPaths("pacman.zip", PathList{path("first")}));
    EXPECT_TRUE(FindFileInPaths("pacman.zip", both));
    EXPECT_TRUE(FindFileInPaths("pacman", both));  // a folder counts for the attribute test
    // FindFileInPathsDir matches files only, so the folder second/pacman does not count here.
    EXPECT_FALSE(FindFileInPathsDir("pacman", both));
    EXPECT_TRUE(FindFileInPathsDir("pac*.zip", both));
    EXPECT_FALSE(FindFileInPathsDir("pac*.7z", both));
    EXPECT_FALSE(FindFileInPathsDir("*", PathList{}));

    // An empty element (from ";;") names no folder: it must not become the root.
    touch("root-like.zip");
    // mid(1) drops the leading '/', leaving a path relative to the root. If the empty element were
    // joined as "" + "/" + name, it would rebuild the real absolute path and find the file, so a
    // true result would show that the empty element was treated as the root.
    EXPECT_FALSE(FindFileInPaths(path("root-like.zip").mid(1), PathList{""}));
    EXPECT_FALSE(FindFileInPathsDir(path("root-like.zip").mid(1), PathList{""}));
}

TEST_F(FileTest, SoftwareSetExists)
{
    touch("sw1/a2600/foxgoat.7z");
    touch("sw2/a2600/foxgoat.zip");
    touch("sw2/a2600/combat.zip");
    touch("sw2/a2600/pitfall");
    folder("sw1/psx/ff7");
    const PathList paths{path("sw1"), path("sw2")};
    struct Case {
        bool asFolder;
        const char* set;
        const char* list;
        bool expected;
    };
    // Without asFolder, a set counts only as list/set.zip or list/set.7z in any of the path
    // folders. With asFolder, list/set counts whatever it is. An empty or ".." set name, an empty
    // list name, and a set name with a slash under an empty list all give false.
    const Case cases[] = {
        {false, "foxgoat", "a2600", true},   // .7z in the first folder
        {false, "combat", "a2600", true},    // only in the second folder
        {false, "pitfall", "a2600", false},  // neither .zip nor .7z
        {false, "ff7", "psx", false},        // a folder is not an archive
        {true, "ff7", "psx", true},
        {true, "pitfall", "a2600", true},    // a disk area is found whatever it is
        {true, "combat", "a2600", false},
        {true, "", "psx", false},            // would address the list folder itself
        {true, "..", "psx", false},
        {false, "foxgoat", "", false},
        {true, "psx/ff7", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoftwareSetExists(c.asFolder, c.set, c.list, paths), c.expected)
            << c.asFolder << " " << c.list << "/" << c.set;
    // With no path folders there is nothing to search, even for a set that exists.
    EXPECT_FALSE(SoftwareSetExists(false, "foxgoat", "a2600", PathList{}));
}

// --- Paths and names ---

TEST(PathNames, SplitAsTheFileSystemObjectDoes)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* base;
        const char* ext;
    };
    // The folder keeps its trailing slash, and the base name and extension come back in lower
    // case. Only the last dot splits the name, a dot in a folder name is never an extension, and a
    // path ending in a slash gives its last folder as the base name.
    const Case cases[] = {
        {"/srv/Roms/PacMan.ZIP", "/srv/Roms/", "pacman", "zip"},
        {"pacman.zip", "", "pacman", "zip"},
        {"/srv/roms/archive.tar.gz", "/srv/roms/", "archive.tar", "gz"},
        {"/srv/roms/NoExt", "/srv/roms/", "noext", ""},
        {"/srv/roms.d/noext", "/srv/roms.d/", "noext", ""},
        {"/srv/roms/", "/srv/roms/", "roms", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFolderOfPath(c.path), c.folder) << c.path;
        EXPECT_EQ(GetFileBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(GetFileExtension(c.path), c.ext) << c.path;
    }
    // The short path comes back unchanged, spaces and letter case included.
    EXPECT_EQ(GetShortPath("/Home/My Roms/x.zip"), "/Home/My Roms/x.zip");
}

TEST_F(ProgramTest, GetFileVersionAsksTheRealMame)
{
    if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
    // The run uses services from fakes.services(true) and a Program whose MAME folder points at
    // the real installation from testenv.
    platform::Services real = fakes.services(true);
    Program withMame(real);
    const testenv::RealMameFolder folder;
    withMame.g.strPath[Folder::MAME] = folder.folder();
    EXPECT_EQ(GetFileVersion(withMame, folder.executable()), "0.251");

    // A file that cannot be run has no version; nothing is shown, the run goes on.
    touch("not-a-program.exe");
    EXPECT_EQ(GetFileVersion(withMame, path("not-a-program.exe")), "");
    // Marked executable but not a program: the system refuses to start it.
    touch("broken-mame", "not a program\n");
    QFile::setPermissions(path("broken-mame"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(GetFileVersion(withMame, path("broken-mame")), "");
    EXPECT_EQ(GetFileVersion(withMame, path("missing")), "");
    // None of the three failures shows a message or ends the program.
    EXPECT_TRUE(fakes.prompter.messages.empty());
    EXPECT_FALSE(withMame.ended());
}

// --- One line of MAME's XML output ---

class XmlLineTest : public ::testing::Test {
protected:
    // The fixture is split on LF only. lineWith returns the first line that holds the marker, and
    // throws when none does, so a changed fixture fails loudly instead of testing an empty line.
    QStringList lines = QString::fromUtf8(readAll(testenv::fixture("xml/listxml_lines.xml"))).split('\n');
    QString lineWith(const QString& marker) const
    {
        for (const QString& l : lines)
            if (l.contains(marker)) return l;
        throw std::runtime_error("fixture lacks " + marker.toStdString());
    }
};

TEST_F(XmlLineTest, AttributesOfRealLines)
{
    struct Case {
        const char* marker;
        const char* key;
        const char* expected;  // nullptr: the key does not occur
    };
    // The key is matched as plain text including its '=', and the first occurrence wins. The value
    // runs up to the closing quote and its entities are left as they are.
    const Case cases[] = {
        {"<machine name=\"pacman\"", "machine name=", "pacman"},
        {"<machine name=\"pacman\"", "cloneof=", "puckman"},
        {"<machine name=\"pacman\"", "sourcefile=", "pacman/pacman.cpp"},
        {"<machine name=\"pacman\"", "isbios=", nullptr},
        {"<machine name=\"pacman\"", "of=", "puckman"},            // inside "cloneof=", the first occurrence
        {"<rom name=\"82s123.7f\"", "name=", "82s123.7f"},         // before "merge=" holds another
        {"<rom name=\"82s123.7f\"", "merge=", "pm1-1.7f"},
        {"<rom name=\"pacman.6e\"", "merge=", nullptr},
        {"<display", "rotate=", "90"},
        {"<display", "refresh=", "60.606061"},
        {"tag=\"rsp\"", "name=", "Nintendo &amp; SGI Reality Signal Processor RSP"},  // no decoding
        {"<software name=\"foxgoat\"", "software name=", "foxgoat"},
    };
    for (const Case& c : cases) {
        const QString line = lineWith(c.marker);
        const QString got = GetXmlAttribute(line, QString::fromUtf8(c.key));
        if (c.expected) {
            EXPECT_EQ(got, c.expected) << c.key;
        } else {
            // A key that does not occur gives a null string, which is distinct from an empty
            // value.
            EXPECT_TRUE(got.isNull()) << c.key;
        }
        // The byte form serves the large scans and must agree.
        const QByteArray bytes = line.toUtf8();
        // The byte overload returns a view into bytes, so bytes is kept in a named local that
        // outlives b.
        const QByteArrayView b = GetXmlAttribute(bytes, QByteArrayView(c.key));
        EXPECT_EQ(b.isNull(), c.expected == nullptr) << c.key;
        if (c.expected) {
            EXPECT_EQ(b, QByteArrayView(c.expected)) << c.key;
        }
    }
}

TEST_F(XmlLineTest, ElementTextOfRealLines)
{
    // Element text runs from the opening tag to its closing tag, entities untouched. An absent
    // element gives null, and an empty one gives an empty, non-null result.
    EXPECT_EQ(GetXmlElementText(lineWith("<description>Pac"), "<description>"), "Pac-Man (Midway)");
    EXPECT_EQ(GetXmlElementText(lineWith("<year>"), "<year>"), "1980");
    EXPECT_EQ(GetXmlElementText(lineWith("AT&amp;T"), "<manufacturer>"), "AT&amp;T");
    EXPECT_TRUE(GetXmlElementText(lineWith("<year>"), "<description>").isNull());
    const QByteArray fox = lineWith("Fox &amp;").toUtf8();
    EXPECT_EQ(GetXmlElementText(fox, "<description>"), QByteArrayView("Fox &amp; Goat (PAL)"));
    EXPECT_EQ(GetXmlElementText(QStringView(u"<year></year>"), u"<year>"), "");
    EXPECT_FALSE(GetXmlElementText(QStringView(u"<year></year>"), u"<year>").isNull());
}

TEST(XmlLine, DamagedLinesAreErrors)
{
    // A value with no closing quote, a key with no value, and an element with no closing tag each
    // throw instead of giving part of a value.
    EXPECT_THROW(GetXmlAttribute(QString("<machine name=\"pacm"), QString("machine name=")), std::runtime_error);
    EXPECT_THROW(GetXmlAttribute(QString("<machine name="), QString("machine name=")), std::runtime_error);
    EXPECT_THROW(GetXmlAttribute(QByteArray("<machine name=\"pacm"), "name="), std::runtime_error);
    EXPECT_THROW(GetXmlElementText(QString("\t\t<year>1980"), QString("<year>")), std::runtime_error);
    EXPECT_THROW(GetXmlElementText(QByteArray("\t\t<year>1980"), "<year>"), std::runtime_error);
}

// --- Text ---

TEST(Text, RegExReplace)
{
    // The entity cleaning of the database build.
    const QString entities = "amp;|&lt;|&gt;|\"|&quot;";
    // Traced: "&amp;" loses only "amp;", leaving "&". "&lt;" and "&gt;" vanish, so "<PAL>" becomes
    // "PAL". The quotes and "&quot;" go, leaving the trailing space, so the result is "Fox & Goat
    // PAL x ".
    EXPECT_EQ(RegExReplace("Fox &amp; Goat &lt;PAL&gt; \"x\" &quot;", entities, ""), "Fox & Goat PAL x ");
    EXPECT_EQ(RegExReplace("AMP; stays", entities, ""), "AMP; stays");  // case-sensitive
    EXPECT_EQ(RegExReplace("no match", entities, ""), "no match");
    EXPECT_EQ(RegExReplace("a<b>c", "[<>\"]", ""), "abc");
    // In the replacement, $1 and $2 insert groups, $& inserts the whole match and $$ a single
    // dollar.
    EXPECT_EQ(RegExReplace("John Smith", "(\\w+) (\\w+)", "$2, $1"), "Smith, John");
    EXPECT_EQ(RegExReplace("ab", "b", "[$&$$]"), "a[b$]");
    EXPECT_EQ(RegExReplace("ab", "b", "$9\\1"), "a$9\\1");  // no such group; backslash is literal
    // An invalid pattern throws invalid_argument instead of replacing nothing.
    EXPECT_THROW(RegExReplace("x", "(", ""), std::invalid_argument);
}

TEST(Text, CountLines)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray bytes;
        int expected;
    };
    // CR LF, a lone CR and a lone LF each end a line, and a final line end adds no line. So
    // "a\n\rb" is "a", an empty line, then "b".
    const Case cases[] = {
        {"", 0},
        {"one", 1},
        {"a\r\nb\r\nc", 3},
        {"a\r\nb\r\nc\r\n", 3},
        {"a\nb\n", 2},
        {"a\rb\r", 2},
        {"\r\n\r\n", 2},
        {"a\n\rb", 3},  // LF then a lone CR
    };
    for (const Case& c : cases) {
        const QString file = dir.filePath("lines.txt");
        writeAll(file, c.bytes);
        EXPECT_EQ(CountLines(file), c.expected) << c.bytes.toStdString();
    }
    EXPECT_THROW(CountLines(dir.filePath("missing.txt")), std::runtime_error);
    // Only a regular file is read: a FIFO is no file of lines (and would hold the count).
    const testenv::Fifo fifo(dir.filePath("fifo.ini"));
    EXPECT_THROW(CountLines(dir.filePath("fifo.ini")), std::runtime_error);
}

TEST(Text, WordToInteger)
{
    // The value is read as a signed 16-bit word: 32768 - 65536 = -32768, 65280 - 65536 = -256, and
    // 65535 - 65536 = -1.
    const std::pair<qint32, qint16> cases[] = {{0, 0}, {32767, 32767}, {32768, -32768}, {65280, -256}, {65535, -1}};
    for (const auto& [word, expected] : cases) EXPECT_EQ(WordToInteger(word), expected) << word;
}

TEST(Text, CollectionHasKey)
{
    // The key is matched without regard to letter case, so "PacMan" finds "pacman", and a QMap
    // works like a QHash.
    QHash<QString, QString> found{{"pacman", "roms|pacman.zip"}};
    QMap<QString, int> needed{{"puckman", 1}};
    EXPECT_TRUE(CollectionHasKey(found, "PacMan"));
    EXPECT_FALSE(CollectionHasKey(found, "galaga"));
    EXPECT_TRUE(CollectionHasKey(needed, "puckman"));
}

// --- Monochrome machines ---

TEST(Monochrome, BuiltInListIsComplete)
{
    const QStringList& names = BuiltInMonochromeNames();
    EXPECT_EQ(names.size(), 343);
    EXPECT_EQ(names.first(), "280zzzap");
    EXPECT_EQ(names.last(), "wolfpack");
    // The three alphabetical runs follow one another as shipped.
    EXPECT_EQ(names.indexOf("zzblock"), 213);
    EXPECT_EQ(names.indexOf("aerolitol"), 214);
    EXPECT_EQ(names.indexOf("warrior"), 262);
    EXPECT_EQ(names.indexOf("abaseb"), 263);
    // Putting the names into a set keeps the count at 343, so no name repeats.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 343);
}

TEST_F(ProgramTest, IsMonochromeFromTheListOrTheFile)
{
    // Pointing the data path at the empty temporary folder leaves no support/monochrome.ini, so
    // the built-in list decides.
    prog.g.strDataPath = dir.path();
    EXPECT_TRUE(IsMonochrome(prog, "pong"));
    EXPECT_TRUE(IsMonochrome(prog, "wolfpack"));
    EXPECT_FALSE(IsMonochrome(prog, "pacman"));

    // When the file exists it alone decides.
    touch("support/monochrome.ini", "[Monochrome]\r\nPACMAN\r\n galaga\nmario");
    // Names from the file match without regard to case, and a last line with no line end still
    // counts. The "[Monochrome]" header line is not a name.
    EXPECT_TRUE(IsMonochrome(prog, "pacman"));
    EXPECT_TRUE(IsMonochrome(prog, "mario"));
    EXPECT_FALSE(IsMonochrome(prog, "pong"));
    EXPECT_FALSE(IsMonochrome(prog, "galaga"));  // lines are not trimmed
    EXPECT_FALSE(IsMonochrome(prog, "monochrome"));
}

// --- Desktop ---

TEST_F(ProgramTest, MonitorsBeepsAndPrinting)
{
    // The fake screens report three monitors, and CountMonitors passes that number through.
    fakes.screens.monitors = 3;
    EXPECT_EQ(CountMonitors(prog), 3);

    BeepSignal(prog);
    // BeepSignal plays five tones rising by 500 from 1000, each paired with 100, in this order.
    const std::vector<std::pair<int, int>> tones{{1000, 100}, {1500, 100}, {2000, 100}, {2500, 100}, {3000, 100}};
    EXPECT_EQ(fakes.beeper.beeps, tones);

    QTextDocument box;
    box.setPlainText("Audit report");
    EXPECT_TRUE(PrintRichText(prog, box, 1000, 1000, 1000, 1000));
    EXPECT_EQ(fakes.printer.lastText, "Audit report");
    // A failing printer makes PrintRichText return false.
    fakes.printer.succeed = false;
    EXPECT_FALSE(PrintRichText(prog, box, 1000, 1000, 1000, 1000));
}

TEST(Printing, NoPrinterIsAFailure)
{
    // QtPrinter needs the application object, which ensureApp provides. The test only runs where
    // no default printer exists.
    testenv::ensureApp();
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "a printer is installed";
    platform::QtPrinter printer;
    QTextDocument box;
    box.setPlainText("Audit report");
    EXPECT_FALSE(printer.print(box, 1000, 1000, 1000, 1000));
}

// --- Path lists ---

TEST_F(ProgramTest, CreateMultiplePathArray)
{
    // The warning separates its parts with CR, and %1 is filled with the option exactly as given.
    const QString warning = "Invalid path passed to CreateMultiplePathArray.\r%1\rPlease check your paths.";
    struct Case {
        const char* option;
        QStringList expected;
        bool warns;
    };
    // Elements are split on ';' and not trimmed, and a trailing or doubled ';' gives an empty
    // element. In these cases the warning appears exactly for the options that hold no ';', and
    // "/r/" is still kept as one element.
    const Case cases[] = {
        {"/srv/roms;/srv/more roms", {"/srv/roms", "/srv/more roms"}, false},
        {"/srv/roms; /srv/b", {"/srv/roms", " /srv/b"}, false},
        {"/srv/roms;", {"/srv/roms", ""}, false},
        {"/a;;/b", {"/a", "", "/b"}, false},
        {"", {}, true},
        {"/r/", {"/r/"}, true},
        {"/ab;", {"/ab", ""}, false},
    };
    for (const Case& c : cases) {
        fakes.prompter.messages.clear();
        // The list starts with "stale", so each case also shows that the list is emptied before it
        // is filled.
        PathList list{"stale"};
        CreateMultiplePathArray(prog, c.option, list);
        EXPECT_EQ(list, c.expected) << c.option;
        ASSERT_EQ(fakes.prompter.messages.size(), c.warns ? 1u : 0u) << c.option;
        if (c.warns) {
            EXPECT_EQ(fakes.prompter.messages[0].text, warning.arg(c.option));
            EXPECT_EQ(fakes.prompter.messages[0].title, "Gallivex");
            EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Information);
        }
    }
}

}  // namespace
