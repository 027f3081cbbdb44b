/*
 * Tests IniFile and INISpacing against files in a per-test temporary folder, often comparing whole
 * files with fixture copies byte for byte. IniFile keeps writes per file in memory, and ReadIni
 * sees them before any disk change. Pending writes reach disk through Flush, FlushAll, an
 * all-empty WriteIni or the destructor, and Forget discards them. INISpacing is a free function
 * that rewrites a file already on disk, so tests flush before calling it. A failed flush leaves
 * the old file and keeps the change pending for a later retry.
 */
#include "core/ini_file.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using core::INISpacing;
using core::IniFile;

namespace {

using testenv::fixture;
using testenv::readAll;
using testenv::writeAll;

// Each test gets a fresh QTemporaryDir, which is removed with the fixture, so files never leak
// between tests.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString copyFixture(const QString& name)
    {
        // Only the fixture's base name is kept, so "ini/options.ini" is copied to options.ini in
        // the temporary folder; edits land on the copy and the fixture stays intact for
        // comparison.
        const QString p = path(QFileInfo(name).fileName());
        writeAll(p, readAll(fixture(name)));
        return p;
    }
};

TEST_F(IniFileTest, EditsKeepTheFileAndGoWhereTheyBelong)
{
    const QString file = copyFixture("ini/options.ini");
    IniFile ini;
    ini.WriteIni(file, "paths", "mame path", "/opt/mame 0.251");        // case-insensitive, first match
    ini.WriteIni(file, "Paths", "Arcade ROMs", "/srv/roms");            // spacing around "=" kept
    ini.WriteIni(file, "Paths", "Artwork", "");                         // unchanged
    ini.WriteIni(file, "Paths", "Hash Path", "/usr/share/games/mame/hash");  // not into the later [PATHS]
    ini.WriteIni(file, "View", "Snapshots", false);
    ini.WriteIni(file, "VIEW", "Window State", 2);                      // before the empty lines
    ini.WriteIni(file, "Miscellaneous", "Last Command", "a\r\nb\rc");   // last line had no line end
    ini.WriteIni(file, "Preferences Other", "GradientColor", -2147483632LL);  // new section at the end

    // Nothing reaches the disk before the flush.
    EXPECT_EQ(readAll(file), readAll(fixture("ini/options.ini")));
    // ASSERT stops the test if the flush fails, since the golden comparisons after it would then
    // only report noise.
    ASSERT_TRUE(ini.Flush(file));
    EXPECT_EQ(readAll(file), readAll(fixture("ini/options.edited.ini")));

    // Spacing reads what the flush wrote, not the pending state of ini, so it must come after the
    // flush.
    INISpacing(file);
    EXPECT_EQ(readAll(file), readAll(fixture("ini/options.edited.spaced.ini")));
}

TEST_F(IniFileTest, ReadsMatchWithoutCaseAndTakeTheFirstMatch)
{
    const QString file = copyFixture("ini/options.ini");
    IniFile ini;
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // "<default>" marks lookups that find no key, which keeps them apart from Artwork, whose value
    // is present and empty.
    const Case cases[] = {
        {"PATHS", "MAME PATH", "/usr/games"},                // first of two keys
        {"Paths", "arcade roms", "/srv/roms;/srv/more roms"},  // blanks around "=" trimmed
        {"paths", "Hash Path", "<default>"},                 // only in the second [PATHS]
        {"Paths", "Artwork", ""},                            // present and empty
        {"View", "# kept as it is", "<default>"},            // a comment is no key
        {"Miscellaneous", "Gallivex Version", "10.4.0"},      // last line without line end
        {"Nowhere", "MAME Path", "<default>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadIni(file, c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFileTest, DefaultsComeBackAsTextAndNothingIsCreated)
{
    const QString file = path("missing.ini");
    IniFile ini;
    // Defaults of other types come back as text: false gives "False" and -256 gives "-256"; with
    // no default the result is an empty string.
    EXPECT_EQ(ini.ReadIni(file, "A", "b", false), "False");
    EXPECT_EQ(ini.ReadIni(file, "A", "b", true), "True");
    EXPECT_EQ(ini.ReadIni(file, "A", "b", -256), "-256");
    EXPECT_EQ(ini.ReadIni(file, "A", "b"), "");
    // Having only read, FlushAll has nothing to write and succeeds, so the missing file is still
    // not created.
    EXPECT_TRUE(ini.FlushAll());
    EXPECT_FALSE(QFileInfo::exists(file));
}

// A file that is there but cannot be read reads as empty, and says why; a
// missing or readable one has nothing to say.
TEST_F(IniFileTest, AFileThatCannotBeReadSaysWhy)
{
    const testenv::Fifo fifo(path("fifo.ini"));
    writeAll(path("read.ini"), "[A]\r\nb=1\r\n");
    IniFile ini;
    EXPECT_EQ(ini.ReadIni(path("fifo.ini"), "A", "b", "def"), "def");
    EXPECT_EQ(ini.ReadError(path("fifo.ini")), "not a file");
    // Shows that the path was rejected before it was ever opened as a pipe.
    EXPECT_FALSE(fifo.opened());
    // ReadError is empty for a missing file, as for a readable one; only a present but unreadable
    // path gives a reason.
    EXPECT_EQ(ini.ReadError(path("missing.ini")), "");
    EXPECT_EQ(ini.ReadIni(path("read.ini"), "A", "b"), "1");
    EXPECT_EQ(ini.ReadError(path("read.ini")), "");
}

TEST_F(IniFileTest, MissingFileIsCreatedAndLinesEndInCrLf)
{
    const QString file = path("new.ini");
    IniFile ini;
    ini.WriteIni(file, "A", "x", "1");
    ini.WriteIni(file, "B", "y", "2");
    ini.WriteIni(file, "A", "z", "3");
    // The empty call is the flush.
    ini.WriteIni(file, QString(), QString(), QString());
    // Sections appear in order of first write, and z joins the existing [A] after x instead of
    // opening a second [A]; no blank line separates sections until INISpacing adds one.
    EXPECT_EQ(readAll(file), QByteArray("[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n"));
}

TEST_F(IniFileTest, LongValuesAndLineBreaksRoundTrip)
{
    const QString file = path("values.ini");
    // 5003 characters, longer than the 4094 the read below must not cut at.
    const QString longValue = QString(5000, u'v') + "end";
    {
        IniFile writer;
        writer.WriteIni(file, "S", "Long", longValue);
        writer.WriteIni(file, "S", "Pair", "a\r\nb");
        writer.WriteIni(file, "S", "Text", QString::fromUtf8("Café – ü"));
    }  // the destructor flushes
    IniFile reader;
    EXPECT_EQ(reader.ReadIni(file, "S", "Long"), longValue);  // not cut at 4094 characters
    // The CR and the LF each turn into a space, so a written value can never split into extra
    // lines.
    EXPECT_EQ(reader.ReadIni(file, "S", "Pair"), "a  b");
    // Section and key match without case, and non-ASCII text survives the write and the read
    // unchanged.
    EXPECT_EQ(reader.ReadIni(file, "s", "text"), QString::fromUtf8("Café – ü"));
}

TEST_F(IniFileTest, AnyLineEndIsRead)
{
    const QString file = path("mixed.ini");
    // The leading three bytes are a UTF-8 byte order mark, and the file mixes LF, CR and CRLF,
    // with no final line end after z=3.
    writeAll(file, "\xEF\xBB\xBF[A]\nx=1\ry=2\r\n[B]\nz=3");
    IniFile ini;
    EXPECT_EQ(ini.ReadIni(file, "A", "x"), "1");
    EXPECT_EQ(ini.ReadIni(file, "A", "y"), "2");
    EXPECT_EQ(ini.ReadIni(file, "B", "z"), "3");
}

// Another encoding is read as its text; a write and the spacing write UTF-8.
TEST_F(IniFileTest, AFileInAnotherEncodingIsReadAsItsTextAndWrittenBackAsUtf8)
{
    // The UTF-16 arrays carry an explicit length of 44 because they hold zero bytes, where
    // QByteArray would stop without a length; "\0001" is the escape \000 followed by '1'.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Windows-1252", "[A]\r\nx=Caf\xE9\r\n[B]\r\ny=1\r\n"},
        {"UTF-16LE", QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0x\0=\0C\0a\0f\0\xE9\0\r\0\n\0[\0B\0]\0\r\0\n\0y\0=\0001\0", 44)},
        {"UTF-16BE", QByteArray("\xFE\xFF\0[\0A\0]\0\r\0\n\0x\0=\0C\0a\0f\0\xE9\0\r\0\n\0[\0B\0]\0\r\0\n\0y\0=\0001", 44)},
    };
    for (const auto& c : cases) {
        // Labels any failure with the encoding being tested.
        SCOPED_TRACE(c.name);
        const QString file = path("encoded.ini");
        writeAll(file, c.bytes);
        {
            IniFile ini;
            EXPECT_EQ(ini.ReadIni(file, "A", "x"), QString::fromUtf8("Caf\xC3\xA9"));
            EXPECT_EQ(ini.ReadIni(file, "B", "y"), "1");
        }
        // Spacing alone (no value changed) rewrites the text, never the bytes, in UTF-8.
        INISpacing(file);
        // The output starts with "[" and so has no byte order mark, and spacing adds a blank line
        // before [B].
        EXPECT_EQ(readAll(file), "[A]\r\nx=Caf\xC3\xA9\r\n\r\n[B]\r\ny=1\r\n");
        // The encoded original is restored so that the write path also starts from the non-UTF-8
        // file.
        writeAll(file, c.bytes);
        IniFile ini;
        ini.WriteIni(file, "B", "y", "2");
        ASSERT_TRUE(ini.Flush(file));
        // A plain write also gives UTF-8, but with no spacing added.
        EXPECT_EQ(readAll(file), "[A]\r\nx=Caf\xC3\xA9\r\n[B]\r\ny=2\r\n");
    }
}

TEST_F(IniFileTest, CacheServesUnflushedWritesAndNoticesOutsideChanges)
{
    const QString file = path("cache.ini");
    writeAll(file, "[A]\r\nx=1\r\n");
    IniFile ini;
    EXPECT_EQ(ini.ReadIni(file, "A", "x"), "1");

    // Changed by someone else while nothing is pending: read again.
    writeAll(file, "[A]\r\nx=22\r\n");
    // With nothing pending, the cache does not serve the stale "1".
    EXPECT_EQ(ini.ReadIni(file, "A", "x"), "22");

    ini.WriteIni(file, "A", "x", "333");
    EXPECT_EQ(ini.ReadIni(file, "A", "x"), "333");
    // The pending write is served from memory while the disk still holds the outside value.
    EXPECT_EQ(readAll(file), QByteArray("[A]\r\nx=22\r\n"));

    // Forget drops what was pending.
    ini.Forget(file);
    // After Forget, the read goes back to the disk.
    EXPECT_EQ(ini.ReadIni(file, "A", "x"), "22");
}

TEST_F(IniFileTest, SpacingAfterFlushIsSeenByTheCache)
{
    const QString file = path("spaced.ini");
    IniFile ini;
    ini.WriteIni(file, "A", "x", "1");
    ini.WriteIni(file, "B", "y", "2");
    ASSERT_TRUE(ini.Flush(file));
    INISpacing(file);
    ini.WriteIni(file, "B", "y", "3");
    ASSERT_TRUE(ini.Flush(file));
    // The blank line that spacing inserted survives a later cached write and flush.
    EXPECT_EQ(readAll(file), QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=3\r\n"));
}

TEST_F(IniFileTest, FailedFlushLeavesTheOldFileAndKeepsTheChange)
{
    const QString file = path("full.ini");
    const QByteArray old("[A]\r\nx=1\r\n");
    writeAll(file, old);
    IniFile ini;
    ini.WriteIni(file, "A", "x", QString(200, u'n'));
    {
        // The new content is 7 + 200 + 2 = 209 bytes, well over this 64-byte limit; the limit ends
        // with the block.
        testenv::FileSizeLimit limit(64);
        EXPECT_FALSE(ini.Flush(file));
    }
    EXPECT_EQ(readAll(file), old);
    // QDir::Hidden makes dot-named leftovers count as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"full.ini"});  // no temporary left
    // The failed change stays pending and is still visible to reads.
    EXPECT_EQ(ini.ReadIni(file, "A", "x"), QString(200, u'n'));
    EXPECT_TRUE(ini.Flush(file));  // tried again once the disk has room
    EXPECT_EQ(ini.ReadIni(file, "A", "x"), QString(200, u'n'));
    EXPECT_EQ(readAll(file), "[A]\r\nx=" + QByteArray(200, 'n') + "\r\n");
}

TEST_F(IniFileTest, FlushFailsWhereNoFileCanBe)
{
    QDir(dir.path()).mkdir("folder.ini");
    writeAll(path("plainfile"), "x");
    // A folder named like an ini file, a path whose parent folder is missing, and a path beneath a
    // regular file.
    const QString targets[] = {path("folder.ini"), path("no such folder/a.ini"), path("plainfile/a.ini")};
    for (const QString& target : targets) {
        IniFile ini;
        ini.WriteIni(target, "A", "x", "1");
        EXPECT_FALSE(ini.Flush(target)) << target.toStdString();
        EXPECT_EQ(ini.ReadIni(target, "A", "x"), "1");
        ini.Forget(target);  // nothing left to flush on destruction
    }
    // The failed flushes neither replaced the folder nor touched the plain file.
    EXPECT_TRUE(QFileInfo(path("folder.ini")).isDir());
    EXPECT_EQ(readAll(path("plainfile")), QByteArray("x"));
}

class SpacingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SpacingTest, MatchesGolden)
{
    QTemporaryDir dir;
    const QString name = GetParam();
    const QString file = dir.filePath(name + ".ini");
    // The fixture is copied first because INISpacing rewrites its file in place.
    writeAll(file, readAll(fixture("ini/spacing/" + name + ".ini")));
    INISpacing(file);
    EXPECT_EQ(readAll(file), readAll(fixture("ini/spacing/" + name + ".expected.ini")));
}

// Each name stands for a pair of fixtures, name.ini and name.expected.ini.
INSTANTIATE_TEST_SUITE_P(Cases, SpacingTest,
                         ::testing::Values("four_lines", "already_spaced", "comment_before_header",
                                           "no_final_line_end", "empty", "indented_header", "blank_line_counts",
                                           "lf_and_cr_line_ends", "zero_byte", "trailing_empty_lines"));

TEST(INISpacingErrors, MissingFileThrowsAndFailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    // Unlike ReadIni, which returns the default for a missing file, spacing one throws.
    EXPECT_THROW(INISpacing(dir.filePath("missing.ini")), std::runtime_error);

    const QString file = dir.filePath("big.ini");
    QByteArray old;
    // Twenty sections: spacing inserts a CRLF before each of the 19 headers after the first,
    // making the file 38 bytes larger than the limit allows.
    for (int i = 0; i < 20; ++i) old += "[S" + QByteArray::number(i) + "]\r\nkey=value\r\n";
    writeAll(file, old);
    {
        testenv::FileSizeLimit limit(old.size());  // the spaced text is larger
        EXPECT_THROW(INISpacing(file), std::runtime_error);
    }
    // The throw leaves the old bytes on disk unchanged.
    EXPECT_EQ(readAll(file), old);
}

}  // namespace
