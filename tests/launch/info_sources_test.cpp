// The information sources on small files in their real formats: the .dat entry
// of a machine or its clone, history.xml for machines and software, the cheats
// of a cheat.7z made here with libarchive; the replacements, the messages for
// nothing found, an entry cut off by the end of its file.
#include "launch/info_sources.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <utility>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using launch::ViewerError;

QString fixture(const char* name) { return testenv::fixture(QStringLiteral("launch/") + name); }

// A 7z archive of the given entries, written by libarchive.
void Write7z(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    struct archive* a = archive_write_new();
    ASSERT_EQ(archive_write_set_format_7zip(a), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const auto& [name, body] : entries) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, body.size());
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK);
        ASSERT_EQ(archive_write_data(a, body.constData(), size_t(body.size())), body.size());
        archive_entry_free(e);
    }
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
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

class CheatReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive = dir.path() + "/cheat.7z";
        temp = dir.path() + "/temp";
        QDir().mkpath(temp);
        Write7z(archive,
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
// archive can hold a huge one); up to the limit it is read as any other.
TEST_F(CheatReportTest, ACheatFileLargerThanTheLimitIsNotRead)
{
    const QByteArray big = "<cheat desc=\"Big\">\n" + QByteArray(200 * 1024, ' ') + "\n";
    Write7z(archive, {{"big.xml", big}});
    launch::CheatRequest request{"big"};
    request.maxEntryBytes = 64 * 1024;
    const auto [number, description] = ErrorOf([&] { launch::CheatReport(archive, temp, request); });
    EXPECT_EQ(number, 7);
    EXPECT_EQ(description, "big.xml in " + archive + " is larger than 64 KB, so Gallivex does not read it.");
    EXPECT_EQ(leftInTemp(), QStringList());
    request.maxEntryBytes = big.size();
    EXPECT_EQ(launch::CheatReport(archive, temp, request), "Big\n");
    EXPECT_EQ(launch::CheatRequest{}.maxEntryBytes, qint64(64) << 20);
}

TEST(SourceText, UTF8OrWindows1252)
{
    EXPECT_EQ(launch::DecodeSourceText("Caf\xc3\xa9 \xe2\x80\x94"), "Caf\u00E9 \u2014");
    EXPECT_EQ(launch::DecodeSourceText("Caf\xe9 \x97"), "Caf\u00E9 \u2014");
}

}  // namespace
