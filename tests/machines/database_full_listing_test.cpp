// Integration: the real MAME 0.251 lists its machines and the databases are
// built from the full listing; their record counts are checked against counts
// taken here from the same listing with an XML reader.
#include "core/program.h"
#include "fake_services.h"
#include "machines/database_builder.h"
#include "machines/listinfo_xml.h"
#include "core/machine_record.h"
#include "test_env.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using core::Folder;
using core::Program;

namespace {

// Expected record counts for each output file, all taken from the listing in countFromXml;
// arcadeDeviceROMs counts the arcade machines that reference at least one device holding a rom.
struct Expected {
    int arcade = 0, other = 0, crc = 0, biosFilter = 0, arcadeBios = 0, otherBios = 0, biosIni = 0, softFilter = 0;
    int arcadeDeviceROMs = 0;
};

// Holds what countFromXml learns about one machine element; each flag is set by a child element
// met before the next machine element begins.
struct Machine {
    QString name;
    bool device = false, bios = false, byMame = false, display = false, crc = false, filter = false;
    int biosSets = 0;
    bool rom = false;
    QStringList refs;
};

// Reads the listing as a flat run of start elements and credits each child to the machine opened
// last, so nesting depth is ignored; a file that cannot be opened gives all zeros, which the
// ASSERT_GT checks then reject.
Expected countFromXml(const QString& listing, const QSet<QString>& others)
{
    QFile f(listing);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&f);
    std::vector<Machine> machines;
    Machine m;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == u"machine") {
            // The name check skips the empty Machine that stands before the first machine element.
            if (!m.name.isEmpty()) machines.push_back(m);
            m = Machine{};
            m.name = a.value("name").toString();
            m.device = a.value("isdevice") == u"yes";
            m.bios = a.value("isbios") == u"yes";
        } else if (name == u"manufacturer") {
            // readElementText consumes the manufacturer's text up to its end tag; only text that
            // is exactly "MAME" marks the machine.
            m.byMame = xml.readElementText() == u"MAME";
        } else if (name == u"rom") {
            m.rom = true;
            // Several roms with a crc still count the machine once.
            m.crc = m.crc || a.hasAttribute("crc");
        } else if (name == u"biosset") {
            ++m.biosSets;
        } else if (name == u"display") {
            m.display = true;
        } else if (name == u"softwarelist") {
            m.filter = m.filter || !a.value("filter").isEmpty();
        } else if (name == u"device_ref") {
            m.refs << a.value("name").toString();
        }
    }
    // The last machine has no following machine element to push it, so it is pushed here.
    if (!m.name.isEmpty()) machines.push_back(m);

    // A device_ref may name a device listed further on, so every device with a rom is gathered
    // before any machine is counted.
    QSet<QString> devicesWithRoms;
    for (const Machine& d : machines)
        if (d.device && d.rom) devicesWithRoms.insert(d.name);
    Expected e;
    // The order of the filters decides each count: devices count nowhere, bios machines only in
    // biosFilter, and MAME-made machines nowhere. Bios sets and software filters count even
    // without a display, but the info lines, crc, bios.ini and device roms need one. For example,
    // a machine in others with 2 biossets and no display adds 2 to otherBios and nothing to other.
    for (const Machine& x : machines) {
        if (x.device) continue;
        if (x.bios) {
            ++e.biosFilter;
            continue;
        }
        if (x.byMame) continue;
        const bool other = others.contains(x.name);
        (other ? e.otherBios : e.arcadeBios) += x.biosSets;
        e.softFilter += x.filter ? 1 : 0;
        if (!x.display) continue;
        (other ? e.other : e.arcade) += 1;
        e.crc += x.crc ? 1 : 0;
        e.biosIni += x.biosSets > 0 ? 1 : 0;
        // Only arcade machines count; the break counts a machine once, however many of its
        // references name devices with roms.
        if (!other)
            for (const QString& r : x.refs)
                if (devicesWithRoms.contains(r)) {
                    ++e.arcadeDeviceROMs;
                    break;
                }
    }
    return e;
}

// Drops the empty piece that a final newline leaves, so "a\nb\n" and "a\nb" both give 2 lines, and
// an empty file gives none.
QList<QByteArray> linesOf(const QString& path)
{
    QList<QByteArray> lines = testenv::readAll(path).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// Counts the lines that begin with `first`; for softfilter.ini, '[' marks one section per machine.
int countStarting(const QString& path, char first)
{
    int n = 0;
    for (const QByteArray& l : linesOf(path)) n += l.startsWith(first) ? 1 : 0;
    return n;
}

TEST(DatabaseFullListingTest, RealMameListingBuildsEveryRecord)
{
    // Needs a real MAME to print the listing; without one, the test is skipped, not failed.
    if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
    testenv::ensureApp();
    QTemporaryDir dir;
    const QString data = dir.path();
    for (const char* sub : {"output", "support", "temp"}) QDir().mkpath(data + "/" + sub);
    const QByteArray otherTxt = testenv::readAll(QStringLiteral(GALLIVEX_SOURCE_DIR) + "/support/other.txt");
    testenv::writeAll(data + "/support/other.txt", otherTxt);

    fakes::FakeServices fake;
    platform::Services services = fake.services(true);
    Program prog(services);
    // All output goes under the temporary folder, while the MAME folder points at the real
    // installation.
    prog.g.strDataPath = data;
    const testenv::RealMameFolder real;
    prog.g.strPath[Folder::MAME] = real.folder();
    prog.g.strExecutable = "mame";

    // The listing is written first; the support files and the counts below are both taken from
    // output/listinfo.xml.
    prog.databases().CreateListInfoXml();
    ASSERT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
    prog.databases().CreateSupportFiles();
    ASSERT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();

    QSet<QString> others;
    // Machine names from other.txt, trimmed; empty lines and lines holding '#' or '[' are skipped.
    for (QByteArray line : otherTxt.split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && !line.contains('#') && !line.contains('[')) others.insert(QString::fromUtf8(line));
    }
    const Expected e = countFromXml(data + "/output/listinfo.xml", others);
    // These lower bounds keep a short or empty listing from passing with small counts that would
    // match small outputs.
    ASSERT_GT(e.arcade, 10000);
    ASSERT_GT(e.other, 1000);

    const QString out = data + "/output/";
    const QList<QByteArray> arcade = linesOf(out + "arcadeinfo.txt");
    EXPECT_EQ(arcade.size(), e.arcade);
    EXPECT_EQ(linesOf(out + "otherinfo.txt").size(), e.other);
    EXPECT_EQ(linesOf(out + "crcinfo.txt").size(), e.crc);
    EXPECT_EQ(linesOf(out + "biosfilter.txt").size(), e.biosFilter);
    EXPECT_EQ(linesOf(out + "arcadebios.txt").size(), e.arcadeBios);
    EXPECT_EQ(linesOf(out + "otherbios.txt").size(), e.otherBios);
    // bios.ini holds one line more than it has machine entries.
    EXPECT_EQ(linesOf(out + "bios.ini").size() - 1, e.biosIni);
    EXPECT_EQ(countStarting(out + "softfilter.ini", '['), e.softFilter);

    int deviceROMs = 0;
    bool pacmanSeen = false;
    core::MachineRecord rec;
    for (const QByteArray& line : arcade) {
        // Every arcade line must parse, and only then are device roms counted and pacman's fields
        // checked.
        ASSERT_TRUE(core::ReadArcadeInfoLine(line, rec)) << line.data();
        deviceROMs += rec.DeviceROMsRequired == "Yes" ? 1 : 0;
        if (rec.ROM == "pacman") {
            pacmanSeen = true;
            EXPECT_EQ(rec.Machine, "Pac-Man (Midway)");
            EXPECT_EQ(rec.Manufacturer, "Namco (Midway license)");
            EXPECT_EQ(rec.Images, "Raster");
            EXPECT_EQ(rec.Resolutions, "288x224");
            EXPECT_EQ(rec.Orientations, "Vertical");
            EXPECT_EQ(rec.ControlType, "Joy, Joy");
            EXPECT_EQ(rec.SetType, "Clone of puckman");
        }
    }
    EXPECT_EQ(deviceROMs, e.arcadeDeviceROMs);
    EXPECT_TRUE(pacmanSeen);
    // Each otherinfo line must split into 17 quoted fields.
    for (const QByteArray& line : linesOf(out + "otherinfo.txt"))
        ASSERT_EQ(core::SplitQuotedRecordLine(line).size(), 17u) << line.data();

    // The build made while MAME printed, read again from the stored listing in
    // one piece on one thread and in small pieces on many: the same bytes.
    const QStringList files = {"arcadeinfo.txt", "otherinfo.txt", "crcinfo.txt", "biosfilter.txt",
                               "arcadebios.txt", "otherbios.txt", "bios.ini",    "softfilter.ini"};
    std::vector<QByteArray> streamed;
    for (const QString& name : files) streamed.push_back(testenv::readAll(out + name));
    // One thread with pieces of 1 GiB reads the listing in one piece; 8 threads with 64 KiB pieces
    // cut it many times.
    const machines::ListingBuildOptions cuts[] = {{1, qsizetype(1) << 30}, {8, qsizetype(64) << 10}};
    for (const machines::ListingBuildOptions& cut : cuts) {
        SCOPED_TRACE(std::to_string(cut.threads) + " threads");
        // The earlier outputs are removed, so a build that writes nothing cannot pass by leaving
        // the first build's bytes in place.
        for (const QString& name : files) QFile::remove(out + name);
        prog.databases().setBuildOptions(cut);
        prog.databases().CreateSupportFiles();
        ASSERT_FALSE(prog.g.blnFatalError) << fake.prompter.texts().join("\n").toStdString();
        for (int i = 0; i < files.size(); ++i)
            EXPECT_TRUE(testenv::readAll(out + files[i]) == streamed[size_t(i)]) << files[i].toStdString();
    }

    // Debian's MAME 0.251 with the bundled other.txt: the bytes the one-thread
    // build of the first release wrote.
    auto sha = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    // The digests below hold only for this exact listing and other.txt; with any other input, the
    // byte check is skipped.
    if (sha(testenv::readAll(out + "listinfo.xml")) !=
            "3b0e8ae14701fa662c71102b0602ca9dc15a1bc2b3078a3e370fe80fde8280e1" ||
        sha(otherTxt) != "fe1faf59f76071fc1ad7a37ce7444b735a0f7ae78558662e9f4a86d7fe80e2a4")
        GTEST_SKIP() << "not MAME 0.251's listing with the bundled other.txt";
    const char* digests[] = {
        "4a88289987376d6559e8b004b63d91b22fcd8ef2ca6e3cddebee7e8f1e9a8465",
        "0c870ff6821b78d503708da1c1cccb2a6401994e67c14dad2f7facab1bad0494",
        "d64f2da2e788b487d11f982c08db84a95aa815df8d9f23b79bf7b527a93fa1fa",
        "7f185136538fa8e6b2b2cbf94d56f4287fb54e0e7646f4616f1c8f6ffcd3ec00",
        "4d144f35f66dcf1feb29c22c8e29965080a3b2a869cc7bb80f4e891b37529660",
        "a1d06a54862add2765abb5e69e10a8c1c950e0c12a8180bfb5982259b3c38ed0",
        "b9a36b880882cf1983e7e88fffc429229ab776e72a12d080afe1fa03845822d9",
        "221e6829911a1e9e34ebcda3ec8ab1e130843e2d1980788c9e7036de92fb83da",
    };
    // The digests follow the order of `files`, and they are checked against the first build's
    // bytes, which every later build has already matched.
    for (int i = 0; i < files.size(); ++i) EXPECT_EQ(sha(streamed[size_t(i)]), digests[i]) << files[i].toStdString();
}

}  // namespace
