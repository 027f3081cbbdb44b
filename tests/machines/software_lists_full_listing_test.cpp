// Hash files loaded as a machine's only software list: the rows and the cache
// each gives, without and with a compatibility filter, are the bytes the
// reader before this one gave. A few small files (real ones and one of
// unusual constructs) against what they gave, whole (GX_RECORD_GOLDEN=1
// writes that); every hash file MAME 0.251 installs against the recorded
// digests of it (GX_RECORD_HASH_DIGESTS=<file> writes them instead;
// GX_HASH_DUMP_DIR=<folder> also writes what each file gave, whole).
#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "main_window_env.h"
#include "xml_reference.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <gtest/gtest.h>

using core::Folder;
using core::Globals;

namespace {

const QString kHash = QStringLiteral("/usr/share/games/mame/hash");

// The rows of the list (in the order they were added), its count label, the
// messages shown and the cache written.
QByteArray Dump(MainWindowEnv& env, const QString& machine)
{
    frmMain& f = *env.frm;
    platform::ListView& lv = *f.lvMESSMachine;
    lv.setSelectedItem(lv.item("k." + machine));
    env.fakes.prompter.messages.clear();
    env.prog.softwareLists().ClearSoftwareStuff();
    env.prog.softwareLists().LoadSoftwareLists();
    QByteArray out;
    platform::ListView& software = *f.lvMESSSoftware;
    for (int i = 0; i < software.count(); ++i) {
        const platform::ListItem row = software.item(i);
        out += row.text().toUtf8();
        for (int c = 1; c < machines::soft_col::Count; ++c) out += '\t' + row.subItem(c).toUtf8();
        out += '\n';
    }
    out += f.lblPanel[0]->text().toUtf8() + '\n';
    for (const QString& m : env.fakes.prompter.texts()) out += "message: " + m.toUtf8() + '\n';
    const QString cache = env.prog.g.strDataPath + "/output/soft/" + machine + ".txt";
    out += testenv::readAll(cache);
    QFile::remove(cache);
    return out;
}

// A window whose other-machines view shows every title, none found.
struct DumpWindow {
    explicit DumpWindow(const QString& hash)
    {
        Globals& g = env.prog.g;
        QDir().mkpath(env.dir.path() + "/output/soft");
        g.strPath[Folder::MESSHash] = hash;
        g.arrMESSSoftwarePaths = {env.dir.path() + "/software"};
        g.blnMESSView = true;
        env.prog.lists().EnsureAttached();
        env.frm->lvMESSSoftware->setSorted(false);
        env.frm->optMESSSoftware[1]->setChecked(true);
    }
    // The list alone, then with a filter that keeps the NTSC titles.
    QByteArray dumpList(const QString& list)
    {
        for (const QString& m : {QString("nf_") + list, QString("ntsc_") + list}) {
            platform::ListItem row = env.frm->lvMESSMachine->add("k." + m, m);
            row.setSubItem(machines::other_col::ROM, m);
            row.setSubItem(machines::other_col::BriefNames, "cart");
            row.setSubItem(machines::other_col::SoftwareLists, list);
        }
        const QString filter = env.prog.g.strDataPath + "/output/softfilter.ini";
        testenv::writeAll(filter, ("[ntsc_" + list + "]\r\n" + list + "=NTSC\r\n").toUtf8());
        env.prog.ini.Forget(filter);
        return Dump(env, "nf_" + list) + "--- NTSC\n" + Dump(env, "ntsc_" + list);
    }
    MainWindowEnv env;
};

TEST(SoftwareListsGolden, EachFileGivesTheRowsAndTheCacheItAlwaysGave)
{
    const QString folder = testenv::fixture("software/golden");
    DumpWindow window(folder);
    const bool record = qEnvironmentVariableIsSet("GX_RECORD_GOLDEN");
    const QStringList files = QDir(folder).entryList({"*.xml"}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 8);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString list = QFileInfo(file).completeBaseName();
        const QByteArray dump = window.dumpList(list);
        if (record) testenv::writeAll(folder + "/" + list + ".txt", dump);
        EXPECT_EQ(dump.toStdString(), testenv::readAll(folder + "/" + list + ".txt").toStdString());
    }
}

TEST(SoftwareListsFullListing, EveryInstalledHashFileGivesTheRowsAndTheCacheItAlwaysGave)
{
    if (!QFileInfo::exists(kHash + "/a2600.xml")) GTEST_SKIP() << "no MAME hash files in " << kHash.toStdString();
    const QString record = qEnvironmentVariable("GX_RECORD_HASH_DIGESTS");
    const QString dumps = qEnvironmentVariable("GX_HASH_DUMP_DIR");

    DumpWindow window(kHash);
    // What was recorded: name, size, digest.
    std::map<QString, std::pair<qint64, QByteArray>> recorded;
    if (record.isEmpty()) {
        const QByteArray text = testenv::readAll(testenv::fixture("software/installed_hash_digests.txt"));
        for (const QByteArray& line : text.split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3) recorded[QString::fromUtf8(parts[0])] = {parts[1].toLongLong(), parts[2]};
        }
        ASSERT_GT(recorded.size(), 600u);
    }

    QByteArray digests;
    QStringList differ;
    int compared = 0;
    const QStringList files = QDir(kHash).entryList({"*.xml"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString list = QFileInfo(file).completeBaseName();
        const qint64 size = QFileInfo(kHash + "/" + file).size();
        if (record.isEmpty()) {
            const auto it = recorded.find(file);
            if (it == recorded.end() || it->second.first != size) continue;  // not the file recorded
        }
        const QByteArray dump = window.dumpList(list);
        if (!dumps.isEmpty()) testenv::writeAll(dumps + "/" + list + ".txt", dump);
        const QByteArray digest = QCryptographicHash::hash(dump, QCryptographicHash::Sha256).toHex().left(32);
        digests += file.toUtf8() + ' ' + QByteArray::number(size) + ' ' + digest + '\n';
        if (record.isEmpty()) {
            ++compared;
            if (recorded[file].second != digest) differ << file;
        }
    }
    if (!record.isEmpty()) {
        testenv::writeAll(record, digests);
        return;
    }
    if (compared == 0) GTEST_SKIP() << "the installed hash files are not those recorded";
    EXPECT_TRUE(differ.isEmpty()) << differ.size() << " of " << compared
                                  << " hash files give other rows or another cache: " << differ.join(' ').toStdString();
}

TEST(SoftwareListsFullListing, TheScannerCutsEveryInstalledHashFileAsQtsReaderDoes)
{
    if (!QFileInfo::exists(kHash + "/a2600.xml")) GTEST_SKIP() << "no MAME hash files in " << kHash.toStdString();
    QStringList differ;
    const QStringList files = QDir(kHash).entryList({"*.xml"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QByteArray doc = testenv::readAll(kHash + "/" + file);
        reference::Result ours, qt;
        const QByteArray mine = reference::CutWithScanner(doc, "software", ours);
        if (mine != reference::CutWithQt(doc, "software", qt) || ours.ok != qt.ok) differ << file;
    }
    EXPECT_GT(files.size(), 600);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(' ').toStdString();
}

}  // namespace
