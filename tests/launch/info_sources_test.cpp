// The information sources on small files in their real formats: the .dat entry
// of a machine or its clone, history.xml for machines and software, the cheats
// of a cheat.7z (and of a zip read as a stream) made here with libarchive; the
// replacements, the messages for nothing found, an entry cut off by the end of
// its file, a line at and past the line limit and a source that is no regular
// file.
#include "launch/info_sources.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

using launch::ViewerError;

QString fixture(const char* name) { return testenv::fixture(QStringLiteral("launch/") + name); }

// An archive of the given entries, written by libarchive: a 7z, or a zip that
// must be read as a stream, never learning an entry's size before its data: each
// size follows the data (a data descriptor) and the central directory is cut off.
enum class ArchiveKind { SevenZip, StreamedZip };
void WriteArchive(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& entries,
                  ArchiveKind kind = ArchiveKind::SevenZip)
{
    const bool streamed = kind == ArchiveKind::StreamedZip;
    struct archive* a = archive_write_new();
    ASSERT_EQ(streamed ? archive_write_set_format_zip(a) : archive_write_set_format_7zip(a), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const auto& [name, body] : entries) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        if (!streamed) archive_entry_set_size(e, body.size());
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK);
        ASSERT_EQ(archive_write_data(a, body.constData(), size_t(body.size())), body.size());
        archive_entry_free(e);
    }
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
    if (!streamed) return;
    const QByteArray zip = testenv::readAll(path);
    const qsizetype directory = zip.indexOf("PK\x01\x02");
    ASSERT_GT(directory, 0);
    testenv::writeAll(path, zip.left(directory));
}

// The size the archive's first entry gives, read as the viewer reads it;
// nothing when it gives none.
std::optional<qint64> FirstEntrySize(const QString& path)
{
    struct archive* a = archive_read_new();
    archive_read_support_filter_all(a);
    archive_read_support_format_all(a);
    struct archive_entry* e = nullptr;
    std::optional<qint64> size = 0;
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK ||
        archive_read_next_header(a, &e) != ARCHIVE_OK)
        ADD_FAILURE() << "cannot read " << path.toStdString();
    else if (archive_entry_size_is_set(e))
        size = archive_entry_size(e);
    else
        size.reset();
    archive_read_free(a);
    return size;
}

// The error a source's reader meets, as the page shows it.
template <class F>
std::pair<int, QString> ErrorOf(F&& f)
{
    try {
        f();
    } catch (const ViewerError& e) {
        return {e.number, e.description};
    }
    return {0, QString()};
}

TEST(DatReport, EntryOfTheMachineOrOfAnyNameOnItsInfoLine)
{
    struct Case {
        const char* file;
        QString machine;
        QString report;
    } cases[] = {
        // "$mame" starts the text; the box-drawing line and the em dash become "-",
        // the copyright sign stays itself.
        {"mameinfo.dat", "pacman", "Pac-Man\n----\n0.37b5 [Nicola Salmoria] - first driver\nCopyright \u00A9 Namco\n\n"},
        {"mameinfo.dat", "galaga", "Galaga\n\n"},
        // Parent and clone on one line with a trailing ","; only the first block.
        {"command.dat", "sf2", "[Street Fighter II]\nHadouken: Down, Forward + Punch\n\n"},
        {"command.dat", "sf2ce", "[Street Fighter II]\nHadouken: Down, Forward + Punch\n\n"},
        // Letter case counts; the empty piece after the last "," names nothing.
        {"command.dat", "sfa", "No information found for this machine.\n"},
        {"command.dat", "SF2", "No information found for this machine.\n"},
        {"command.dat", "", "No information found for this machine.\n"},
        {"mameinfo.dat", "pacma", "No information found for this machine.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launch::DatReport(fixture(c.file), c.machine), c.report) << c.file << " " << c.machine.toStdString();
}

TEST(DatReport, AnEntryCutOffOrAMissingFileIsAnError)
{
    QTemporaryDir dir;
    const QString cut = dir.path() + "/mameinfo.dat";
    for (const QByteArray& text : {QByteArray("$info=pacman\r\n$mame\r\nPac-Man\r\n"), QByteArray("$info=pacman\r\n")}) {
        testenv::writeAll(cut, text);
        const auto [number, description] = ErrorOf([&] { launch::DatReport(cut, "pacman"); });
        EXPECT_EQ(number, 62);
        EXPECT_EQ(description, "Input past end of file: mameinfo.dat ends inside the entry for pacman.");
    }
    EXPECT_EQ(ErrorOf([&] { launch::DatReport(dir.path() + "/gone.dat", "pacman"); }).first, 53);
}

TEST(HistoryReport, MachinesAndSoftware)
{
    using launch::HistoryRequest;
    const QString pacman = "Pac-Man & friends \u00A9 1980 Namco.\n\n- TECHNICAL -\n\n"
                           "Say \"waka\" \"twice\" - it's Namco's.\n\n";
    const QString vcs = "Atari VCS \u00A9 1977 Atari.\n\n";
    // The software's "(c)" stays; its first line comes from the "<text>" line.
    const QString software = "\n*** Software ***\n\nPac-Man (c) 1982 Atari & Namco.\nIt's the home version.\n\n";
    struct Case {
        const char* what;
        HistoryRequest request;
        QString report;
    } cases[] = {
        {"arcade machine", {"pacman"}, pacman},
        {"arcade machine, the second name of an entry", {"puckman"}, pacman},
        {"arcade machine without history", {"galaga"}, "No history found.\n"},
        {"letter case counts", {"PACMAN"}, "No history found.\n"},
        {"other machine, no software", {"a2600", true, "Atari 2600"}, vcs},
        {"other machine without history, no software", {"coco", true, "Tandy CoCo"},
         "No history found for Tandy CoCo.\n"},
        {"other machine with software", {"a2600", true, "Atari 2600", true, "pacman", "a2600", "Pac-Man (USA)"},
         vcs + software},
        {"no history for either", {"coco", true, "Tandy CoCo", true, "zaxxon", "coco_cart", "Zaxxon"},
         "No history found for Tandy CoCo.\nNo history found for Zaxxon.\n"},
        {"software of another list", {"a2600", true, "Atari 2600", true, "pacman", "a5200", "Pac-Man (5200)"},
         vcs + "No history found for Pac-Man (5200).\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(launch::HistoryReport(fixture("history.xml"), c.request), c.report) << c.what;
}

TEST(HistoryReport, AnEntryCutOffIsAnError)
{
    QTemporaryDir dir;
    const QString cut = dir.path() + "/history.xml";
    QByteArray text = testenv::readAll(fixture("history.xml"));
    text.truncate(text.indexOf("it&apos;s Namco"));
    testenv::writeAll(cut, text);
    const auto [number, description] = ErrorOf([&] { launch::HistoryReport(cut, {"pacman"}); });
    EXPECT_EQ(number, 62);
    EXPECT_EQ(description, "Input past end of file: history.xml ends inside the entry for pacman.");
}

// The sources as they are met: LF, CR LF or CR line ends, Windows-1252 bytes,
// an entry that ends the file without a line end, files cut anywhere, and any
// size of read, so that entries and line ends fall across the reads' edges.
const qsizetype kReadSizes[] = {1, 2, 3, 7, 64, launch::kSourceReadSize};

// The report, or the error as the page shows it.
template <class F>
QString Outcome(F&& f)
{
    try {
        return f();
    } catch (const ViewerError& e) {
        return QStringLiteral("Error: %1\n").arg(e.number) + e.description;
    }
}

// `text` (written with LF) as the file at `path` with each kind of line end,
// and `report(readSize)` at each read size against `expected`.
template <class F>
void ExpectAtEveryLineEndAndReadSize(const QString& path, const QByteArray& text, F&& report, const QString& expected,
                                     const std::string& what)
{
    for (const char* end : {"\n", "\r\n", "\r"}) {
        testenv::writeAll(path, QByteArray(text).replace("\n", end));
        for (qsizetype size : kReadSizes)
            EXPECT_EQ(Outcome([&] { return report(size); }), expected)
                << what << ", line end " << QByteArray(end).toHex().constData() << ", reads of " << size;
    }
}

const QByteArray kHistory = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<history version=\"2.51\" date=\"2022-12-23\">\n"
                            "\t<entry>\n\t\t<systems>\n"
                            "\t\t\t<system name=\"puckman\" />\n\t\t\t<system name=\"pacman\" />\n"
                            "\t\t</systems>\n\t\t<text>\n"
                            "Pac-Man &amp; friends (c) 1980 Namco.\n\n- TECHNICAL -\n"
                            "\t\t</text>\n\t</entry>\n"
                            "\t<entry>\n\t\t<software>\n\t\t\t<item list=\"a2600\" name=\"pacman\" />\n\t\t</software>\n"
                            "\t\t<text>\tPac-Man (c) 1982 Atari &amp; Namco.\nIt&apos;s the home version.\n"
                            "\t\t</text>\n\t</entry>\n"
                            "\t<entry>\n\t\t<systems>\n\t\t\t<system name=\"a2600\" />\n\t\t</systems>\n\t\t<text>\n"
                            "Atari VCS (c) 1977 Atari.\n\t\t</text>\n\t</entry>\n"
                            "\t<entry>\n\t\t<systems>\n\t\t\t<system name=\"cafe\" />\n\t\t</systems>\n\t\t<text>\n"
                            "Caf\xe9 \x97 &quot;Le Bistro&quot; (c) 1983.\n\t\t</text>\n\t</entry>\n"
                            "\t<entry>\n\t\t<software>\n\t\t\t<item list=\"a2600\" name=\"zaxxon\" />\n\t\t</software>\n"
                            "\t\t<text>\tZaxxon (c) 1983 Coleco.\n\t\t</text>\n\t</entry>\n"
                            "\t<entry>\n\t\t<systems>\n\t\t\t<system name=\"zaxxon\" />\n\t\t</systems>\n\t\t<text>\n"
                            "Zaxxon (c) 1982 Sega.\n\t\t</text>";

TEST(HistoryReport, AnyLineEndsEncodingAndReadSize)
{
    using launch::HistoryRequest;
    const QString vcs = "Atari VCS \u00A9 1977 Atari.\n\n";
    struct Case {
        const char* what;
        HistoryRequest request;
        QString report;
    } cases[] = {
        {"parent", {"pacman"}, "Pac-Man & friends \u00A9 1980 Namco.\n\n- TECHNICAL -\n\n"},
        {"clone, the first name of the entry", {"puckman"}, "Pac-Man & friends \u00A9 1980 Namco.\n\n- TECHNICAL -\n\n"},
        {"no entry", {"galaga"}, "No history found.\n"},
        {"Windows-1252 text", {"cafe"}, "Caf\u00E9 \u2014 \"Le Bistro\" \u00A9 1983.\n\n"},
        {"the last entry, no line end after it", {"zaxxon"}, "Zaxxon \u00A9 1982 Sega.\n\n"},
        {"other machine and its software",
         {"a2600", true, "Atari 2600", true, "pacman", "a2600", "Pac-Man (USA)"},
         vcs + "\n*** Software ***\n\nPac-Man (c) 1982 Atari & Namco.\nIt's the home version.\n\n"},
        {"software after another of its list",
         {"a2600", true, "Atari 2600", true, "zaxxon", "a2600", "Zaxxon (USA)"},
         vcs + "\n*** Software ***\n\nZaxxon (c) 1983 Coleco.\n\n"},
        {"neither found", {"coco", true, "Tandy CoCo", true, "zaxxon", "coco_cart", "Zaxxon"},
         "No history found for Tandy CoCo.\nNo history found for Zaxxon.\n"},
        {"software of another list", {"a2600", true, "Atari 2600", true, "pacman", "a5200", "Pac-Man (5200)"},
         vcs + "No history found for Pac-Man (5200).\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/history.xml";
    for (const Case& c : cases)
        ExpectAtEveryLineEndAndReadSize(
            path, kHistory, [&](qsizetype size) { return launch::HistoryReport(path, c.request, size); }, c.report,
            c.what);
}

TEST(HistoryReport, AFileCutShortReadsNothingPastItsEnd)
{
    using launch::HistoryRequest;
    const QString vcs = "Atari VCS \u00A9 1977 Atari.\n\n";
    const QString past = "Error: 62\nInput past end of file: history.xml ends inside the entry for ";
    const HistoryRequest zaxxonSoftware{"a2600", true, "Atari 2600", true, "zaxxon", "a2600", "Zaxxon (USA)"};
    struct Case {
        const char* cutBefore;  // the file ends just before this text
        HistoryRequest request;
        QString report;
    } cases[] = {
        {"\t\t</text>", {"zaxxon"}, past + "zaxxon."},
        {" />\n\t\t</systems>\n\t\t<text>\nZaxxon", {"zaxxon"}, past + "zaxxon."},
        // The last line holds the list but not the software's name yet.
        {" name=\"zaxxon\" />\n\t\t</software>", zaxxonSoftware, vcs + "No history found for Zaxxon (USA).\n"},
        {" />\n\t\t</software>\n\t\t<text>\tZaxxon", zaxxonSoftware, past + "a2600/zaxxon."},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/history.xml";
    for (const Case& c : cases)
        ExpectAtEveryLineEndAndReadSize(
            path, kHistory.left(kHistory.lastIndexOf(c.cutBefore)),
            [&](qsizetype size) { return launch::HistoryReport(path, c.request, size); }, c.report,
            std::string("cut before ") + c.cutBefore);
}

const QByteArray kDat = "# MAMEINFO.DAT 0.251\n\n"
                        "$info=pacman\n$mame\nPac-Man\n\xe2\x94\x80\xe2\x94\x80\n"
                        "0.37b5 [Nicola Salmoria] \xe2\x80\x94 first driver\nCopyright \xc2\xa9 Namco\n"
                        "See also $info=dkong,galaga\n$end\n\n"
                        "$info=sf2,sf2ce,\n$cmd\n[Street Fighter II]\n$end\n\n"
                        "$info=cafe\n$mame\nCaf\xe9 \x97 (c)\n$end\n\n"
                        "$info=zaxxon\n$mame\nZaxxon\n$end";

TEST(DatReport, AnyLineEndsEncodingAndReadSize)
{
    struct Case {
        QString machine;
        QString report;
    } cases[] = {
        {"pacman", "Pac-Man\n--\n0.37b5 [Nicola Salmoria] - first driver\nCopyright \u00A9 Namco\nSee also "
                   "$info=dkong,galaga\n\n"},
        {"sf2ce", "[Street Fighter II]\n\n"},
        {"cafe", "Caf\u00E9 - (c)\n\n"},
        {"zaxxon", "Zaxxon\n\n"},
        // An "$info" inside a line starts no entry.
        {"galaga", "No information found for this machine.\n"},
        {"SF2", "No information found for this machine.\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/mameinfo.dat";
    for (const Case& c : cases)
        ExpectAtEveryLineEndAndReadSize(
            path, kDat, [&](qsizetype size) { return launch::DatReport(path, c.machine, size); }, c.report,
            c.machine.toStdString());
}

TEST(DatReport, AFileCutShortReadsNothingPastItsEnd)
{
    const QString past = "Error: 62\nInput past end of file: mameinfo.dat ends inside the entry for zaxxon.";
    struct Case {
        const char* cutBefore;
        QString report;
    } cases[] = {
        {"\n$end", past},
        {"\n$mame\nZaxxon", past},
        {"o=zaxxon", "No information found for this machine.\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/mameinfo.dat";
    for (const Case& c : cases)
        ExpectAtEveryLineEndAndReadSize(
            path, kDat.left(kDat.lastIndexOf(c.cutBefore)),
            [&](qsizetype size) { return launch::DatReport(path, "zaxxon", size); }, c.report,
            std::string("cut before ") + c.cutBefore);
}

// Every cut of the files read in small pieces gives what one read of the
// whole cut file gives; the sanitizer build sees any read outside the bytes.
TEST(InfoSources, EveryCutGivesWhatOneReadGives)
{
    using launch::HistoryRequest;
    const HistoryRequest requests[] = {
        {"zaxxon"},
        {"cafe", true, "Cafe", true, "zaxxon", "a2600", "Zaxxon (USA)"},
        {"nosuch", true, "None", true, "nosuch", "a2600", "None"},
    };
    QTemporaryDir dir;
    const QString history = dir.path() + "/history.xml", dat = dir.path() + "/mameinfo.dat";
    for (qsizetype n = 0; n <= kHistory.size(); ++n) {
        testenv::writeAll(history, kHistory.left(n));
        for (const HistoryRequest& r : requests)
            ASSERT_EQ(Outcome([&] { return launch::HistoryReport(history, r, 16); }),
                      Outcome([&] { return launch::HistoryReport(history, r, kHistory.size()); }))
                << "history cut at " << n;
    }
    for (qsizetype n = 0; n <= kDat.size(); ++n) {
        testenv::writeAll(dat, kDat.left(n));
        for (const char* machine : {"zaxxon", "nosuch"})
            ASSERT_EQ(Outcome([&] { return launch::DatReport(dat, machine, 16); }),
                      Outcome([&] { return launch::DatReport(dat, machine, kDat.size()); }))
                << "mameinfo.dat cut at " << n;
    }
}

TEST(InfoSources, AFileThatCannotBeReadIsAnError)
{
    // The kernel answers a read of this process's memory at address 0 with an error.
    EXPECT_TRUE(Outcome([] { return launch::HistoryReport("/proc/self/mem", {"pacman"}); }).startsWith("Error: 57\n"));
    EXPECT_TRUE(Outcome([] { return launch::DatReport("/proc/self/mem", "pacman"); }).startsWith("Error: 57\n"));
}

// What a lookup gives, the error as the page shows it, or that it wanted more
// memory than it was let have.
template <class F>
QString BoundedOutcome(F&& f)
{
    try {
        return Outcome(f);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("more memory than the limit");
    }
}

// The longest line a lookup keeps, and one piece of the file, with room for
// the copy made while its buffer grows.
constexpr long long kLookupMemory = 2 * (core::kTextLimitBytes + launch::kSourceReadSize) + (32 << 20);

// A line longer than the text limit stops the lookup and the source is
// reported unreadable, however long the line: what is kept stays within the
// limit and a piece. A line as long as the limit is read. The limit is set
// small, the lines far longer (sparse files): at the production limit the page
// shows the same (info_page_test).
TEST(InfoSources, ALineLongerThanTheTextLimitStopsTheLookup)
{
    constexpr qint64 kLimit = qint64(4) << 20;
    constexpr qint64 kLong = 64 * kLimit;
    // The longest line a lookup keeps and a piece, with room for the copy made
    // while its buffer grows, and for the smaller blocks it grew through, which
    // the allocator keeps at these sizes (about the limit again).
    constexpr long long kMemory = 3 * (kLimit + launch::kSourceReadSize) + (4 << 20);
    const QByteArray entry = "\n<system name=\"pacman\" />\n<text>\nPac-Man\n</text>\n";
    struct Case {
        const char* what;
        bool history;  // else mameinfo.dat
        QByteArray before;
        qint64 zeros;
        QByteArray after;
        QString report;  // empty: the error
    } cases[] = {
        {"history.xml without a line end", true, "", kLong, "", ""},
        {"a line searched past", true, "<history>\n", kLimit + 1, entry, ""},
        {"a line as long as the limit, searched past", true, "<history>\n", kLimit, entry, "Pac-Man\n\n"},
        {"a line of the entry", true, "<system name=\"pacman\" />\n<text>\nPac-Man ", kLong, "\n</text>\n", ""},
        {"a .dat file without a line end", false, "", kLong, "", ""},
        {"a line of the .dat entry", false, "$info=pacman\r\n$mame\r\nPac-Man ", kLong, "\r\n$end\r\n", ""},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.path() + (c.history ? "/history.xml" : "/mameinfo.dat");
        testenv::writeSparse(path, c.before, c.zeros, c.after);
        const QString expected =
            !c.report.isEmpty() ? c.report
                                : "Error: 7\n" + path + " holds a line longer than 4 MB, so Gallivex does not read it.";
        testenv::MemoryLimit memory(kMemory);
        EXPECT_EQ(BoundedOutcome([&] {
                      using launch::kSourceReadSize;
                      return c.history ? launch::HistoryReport(path, {"pacman"}, kSourceReadSize, kLimit)
                                       : launch::DatReport(path, "pacman", kSourceReadSize, kLimit);
                  }),
                  expected)
            << c.what;
    }
}

// A line that the entry shown needs is read and shown when it is exactly as
// long as the line limit, at every read size and line end; one byte longer,
// it stops the lookup.
TEST(InfoSources, AnEntryLineAsLongAsTheLineLimitIsShownOneByteLongerIsAnError)
{
    using launch::HistoryRequest;
    constexpr qsizetype kLimit = 48;
    const HistoryRequest software{"a2600", true, "Atari 2600", true, "pacman", "a2600", "Pac-Man (USA)"};
    // "#" is the filling that makes its line as long as wanted.
    struct Case {
        const char* what;
        bool history;  // else mameinfo.dat
        HistoryRequest request;
        QByteArray text;
        QString report;
    } cases[] = {
        {"a line of the .dat entry", false, {"pacman"}, "$info=pacman\n$mame\nPac-Man #\n$end\n", "Pac-Man #\n\n"},
        {"the $info line that names the machine", false, {"pacman"}, "$info=pacman,#\n$mame\nPac-Man\n$end\n",
         "Pac-Man\n\n"},
        {"a line of the machine's history", true, {"pacman"},
         "<system name=\"pacman\" />\n<text>\nPac-Man #\n</text>\n", "Pac-Man #\n\n"},
        {"the first line of the software's history", true, software,
         "<system name=\"a2600\" />\n<text>\nAtari VCS\n</text>\n<item list=\"a2600\" name=\"pacman\" />\n"
         "\t\t<text>\tPac-Man #\n\t\t</text>\n",
         "Atari VCS\n\n\n*** Software ***\n\nPac-Man #\n\n"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.path() + (c.history ? "/history.xml" : "/mameinfo.dat");
        const qsizetype at = c.text.indexOf('#');
        const qsizetype lineLength = c.text.indexOf('\n', at) - (c.text.lastIndexOf('\n', at) + 1) - 1;
        for (const qsizetype longer : {0, 1}) {
            const QByteArray filling(kLimit - lineLength + longer, 'x');
            const QString expected = longer ? "Error: 7\n" + path +
                                                  " holds a line longer than 48 bytes, so Gallivex does not read it."
                                            : QString(c.report).replace('#', QString::fromLatin1(filling));
            ExpectAtEveryLineEndAndReadSize(
                path, QByteArray(c.text).replace('#', filling),
                [&](qsizetype size) {
                    return c.history ? launch::HistoryReport(path, c.request, size, kLimit)
                                     : launch::DatReport(path, c.request.machine, size, kLimit);
                },
                expected, std::string(c.what) + (longer ? ", one byte longer" : ", as long as the limit"));
        }
    }
}

// A source that is no regular file is not read, nor even opened, so that
// neither a FIFO nor a device can hold the window.
TEST(InfoSources, ASourceThatIsNoRegularFileIsNotRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/fifo";
    const testenv::Fifo writer(fifo);
    struct Case {
        const char* what;
        QString target;  // linked to as the source, or the source itself
        bool link;
    } cases[] = {
        {"a link to /dev/zero", "/dev/zero", true},
        {"a character device", "/dev/null", false},
        {"a FIFO", fifo, false},
        {"a link to a FIFO", fifo, true},
        {"a folder", dir.path(), false},
        {"a link to /dev/urandom", "/dev/urandom", true},
    };
    for (const Case& c : cases) {
        QString path = c.target;
        if (c.link) {
            path = dir.path() + "/history.xml";
            QFile::remove(path);
            ASSERT_TRUE(QFile::link(c.target, path));
        }
        const QString error = "Error: 57\nCannot read " + path + ": not a file";
        testenv::MemoryLimit memory(kLookupMemory);
        EXPECT_EQ(BoundedOutcome([&] { return launch::HistoryReport(path, {"pacman"}); }), error) << c.what;
        EXPECT_EQ(BoundedOutcome([&] { return launch::DatReport(path, "pacman"); }), error) << c.what;
    }
}

class CheatReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive = dir.path() + "/cheat.7z";
        temp = dir.path() + "/temp";
        QDir().mkpath(temp);
        WriteArchive(archive,
                     {{"galaga.xml", "<mamecheat version=\"1\">\n</mamecheat>\n"},
                      {"pacman.xml", "<mamecheat version=\"1\">\n"
                                     "  <cheat desc=\"Infinite Lives\">  \n"
                                     "    <script state=\"run\"><action>maincpu.pb@4E14=03</action></script>\n"
                                     "  </cheat>\n"
                                     "\t<cheat desc=\"Invincibility\"><comment>Ghosts pass through</comment>\n"
                                     "  <cheat desc=\"Level Select\"/>\n"
                                     "</mamecheat>\n"},
                      {"pacmanx.xml", "<cheat desc=\"Not this one\">\n"},
                      {"a2600/pacman.xml", "<cheat desc=\"Home Lives\">\n"}});
    }
    QStringList leftInTemp() const { return QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    QString archive, temp;
};

TEST_F(CheatReportTest, ArcadeMachineCheatsOneALineAndNothingLeftInTemp)
{
    EXPECT_EQ(launch::CheatReport(archive, temp, {"pacman"}),
              "Infinite Lives\n\tInvincibility(Ghosts pass through)\nLevel Select\n");
    EXPECT_EQ(leftInTemp(), QStringList());
    EXPECT_EQ(launch::CheatReport(archive, temp, {"galaga"}), "");
    for (const char* machine : {"mspacman", "", "..", "a/b"})
        EXPECT_EQ(launch::CheatReport(archive, temp, {machine}), "No cheats found for this machine.\n") << machine;
    EXPECT_EQ(leftInTemp(), QStringList());
}

TEST_F(CheatReportTest, OtherMachineSoftwareCheats)
{
    using launch::CheatRequest;
    struct Case {
        CheatRequest request;
        QString report;
    } cases[] = {
        {{"a2600", true, true, "Software: 12", "pacman", "Pac-Man (USA)"}, "Pac-Man (USA)\n\nHome Lives\n"},
        {{"a2600", true, true, "Software: 12", "combat", "Combat (USA)"},
         "Combat (USA)\n\nNo cheats found for this software title.\n"},
        {{"a2600", true, false, "Software: 12"}, "No software for this machine or no software was selected.\n"},
        {{"a2600", true, true, "Software: 0", "pacman", "Pac-Man (USA)"}, "No software selected.\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(launch::CheatReport(archive, temp, c.request), c.report);
    EXPECT_EQ(leftInTemp(), QStringList());
}

TEST_F(CheatReportTest, ADamagedOrMissingArchiveIsAnError)
{
    QByteArray bytes = testenv::readAll(archive);
    bytes.truncate(bytes.size() / 2);
    const QString damaged = dir.path() + "/damaged.7z";
    testenv::writeAll(damaged, bytes);
    EXPECT_NE(ErrorOf([&] { launch::CheatReport(damaged, temp, {"pacman"}); }).first, 0);
    EXPECT_NE(ErrorOf([&] { launch::CheatReport(dir.path() + "/none.7z", temp, {"pacman"}); }).first, 0);
    EXPECT_EQ(leftInTemp(), QStringList());
}

// A cheat file larger than the limit is neither extracted nor read (a tiny
// archive can hold a huge one), also when the archive does not give its size
// and it is known only from the bytes streamed; up to the limit it is read as
// any other.
TEST_F(CheatReportTest, ACheatFileLargerThanTheLimitIsNotRead)
{
    const QByteArray big = "<cheat desc=\"Big\">\n" + QByteArray(200 * 1024, ' ') + "\n";
    const QString streamed = dir.path() + "/cheat.zip";
    WriteArchive(archive, {{"big.xml", big}});
    WriteArchive(streamed, {{"big.xml", big}}, ArchiveKind::StreamedZip);
    ASSERT_EQ(FirstEntrySize(archive), big.size());
    ASSERT_EQ(FirstEntrySize(streamed), std::nullopt);
    for (const QString& path : {archive, streamed}) {
        launch::CheatRequest request{"big"};
        request.maxEntryBytes = 64 * 1024;
        {
            // Nothing past the limit reaches the disk either.
            testenv::FileSizeLimit disk(request.maxEntryBytes);
            const auto [number, description] = ErrorOf([&] { launch::CheatReport(path, temp, request); });
            EXPECT_EQ(number, 7) << path.toStdString();
            EXPECT_EQ(description, "big.xml in " + path + " is larger than 64 KB, so Gallivex does not read it.");
        }
        EXPECT_EQ(leftInTemp(), QStringList());
        request.maxEntryBytes = big.size() - 1;
        EXPECT_EQ(ErrorOf([&] { launch::CheatReport(path, temp, request); }).first, 7) << path.toStdString();
        EXPECT_EQ(leftInTemp(), QStringList());
        request.maxEntryBytes = big.size();
        EXPECT_EQ(launch::CheatReport(path, temp, request), "Big\n") << path.toStdString();
    }
    EXPECT_EQ(launch::CheatRequest{}.maxEntryBytes, qint64(64) << 20);
}

TEST_F(CheatReportTest, AnArchiveThatIsNoRegularFileIsNotRead)
{
    const testenv::Fifo writer(dir.path() + "/fifo.7z");
    const QString link = dir.path() + "/link.7z";
    ASSERT_TRUE(QFile::link("/dev/zero", link));
    for (const QString& path : {dir.path() + "/fifo.7z", link}) {
        const auto [number, description] = ErrorOf([&] { launch::CheatReport(path, temp, {"pacman"}); });
        EXPECT_EQ(number, 57) << path.toStdString();
        EXPECT_EQ(description, "Cannot read " + path + ": not a file");
    }
    EXPECT_EQ(leftInTemp(), QStringList());
}

TEST(SourceText, UTF8OrWindows1252)
{
    EXPECT_EQ(launch::DecodeSourceText("Caf\xc3\xa9 \xe2\x80\x94"), "Caf\u00E9 \u2014");
    EXPECT_EQ(launch::DecodeSourceText("Caf\xe9 \x97"), "Caf\u00E9 \u2014");
}

}  // namespace
