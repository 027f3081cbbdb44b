// What the user waits for after a click on the information page: the history of
// a machine, of an other machine with its software, and the mameinfo.dat and
// command.dat entries, each the first click of a fresh process on the real main
// window, then the same click again in that process. Debian ships none of these
// files, so they are generated here in their published formats: history.xml of
// 35 MB (about 20,000 entries of machines with their clones and of software, LF
// line ends), mameinfo.dat of 9 MB and command.dat of 5 MB (CR LF). The entries
// asked for are the last of their kind, where a search reads nearly the whole
// file, and names no entry has, which read all of it. Yardsticks: `grep -c` of a
// text over history.xml as a fresh process interleaved with the runs (one pass
// of a byte search over the file), and the file read alone in the child.
//
//   info_lookup_bench [--runs N] [--keep <folder for the generated files>]
#include "bench_support.h"

#include "core/program.h"
#include "launch/info_sources.h"
#include "launch/viewers.h"
#include "machines/list_columns.h"
#include "platform/qt_services.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <cstring>

using core::Folder;
using core::Globals;
using core::Program;

namespace {

// A reproducible stream of numbers, the same on every machine.
struct Random {
    quint64 state = 0x9E3779B97F4A7C15ull;
    quint32 next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(state >> 33);
    }
    int below(int n) { return int(next() % quint32(n)); }
};

const char* const kWords[] = {"the",      "game",   "player",   "arcade", "released", "Namco",   "Atari",
                              "&amp;",    "score",  "level",    "bonus",  "(c)",      "Sega",    "&quot;hit&quot;",
                              "it&apos;s", "caf\xc3\xa9", "stage", "\xe2\x80\x94", "cabinet", "joystick", "button",
                              "version",  "ported", "Japan",    "USA",    "Europe",   "Capcom",  "Konami"};

// One line of prose, up to `longest` bytes.
void Prose(Random& r, QByteArray& out, int longest)
{
    const int target = r.below(longest);
    const qsizetype start = out.size();
    while (out.size() - start < target) {
        if (out.size() > start) out += ' ';
        out += kWords[r.below(int(std::size(kWords)))];
    }
    out += '\n';
}

// The text of one entry, in the sections history.xml uses; `first` is what
// follows "<text>" on its own line (software entries begin there).
void EntryText(Random& r, QByteArray& out, int id)
{
    static const char* const kSections[] = {"- TECHNICAL -", "- TRIVIA -", "- SCORING -", "- TIPS AND TRICKS -",
                                            "- SERIES -", "- STAFF -", "- PORTS -"};
    Prose(r, out, 160);
    out += '\n';
    for (int s = 0, n = 2 + r.below(4); s < n; ++s) {
        out += kSections[r.below(int(std::size(kSections)))];
        out += "\n\n";
        for (int l = 0, m = 1 + r.below(5); l < m; ++l) {
            Prose(r, out, 240);
            out += '\n';
        }
    }
    out += "- CONTRIBUTE -\n\nEdit this entry: https://www.arcade-history.com/?page=detail&amp;id=" +
           QByteArray::number(id) + "&amp;o=2\n";
}

struct Generated {
    QString lastMachine;   // the last machine entry's first name
    QString lastList, lastSoftware;
};

// history.xml of about `bytes`: machine entries (a parent and its clones) and
// software entries (a list and a name) mixed, as the published file mixes them.
Generated WriteHistory(const QString& path, qsizetype bytes)
{
    static const char* const kLists[] = {"a2600", "nes", "snes", "megadriv", "gameboy", "c64_cass", "msx1_cart",
                                         "amiga_flop", "apple2", "coco_cart", "pce", "sms", "gba", "n64"};
    Random r;
    Generated g;
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history version=\"2.51\" date=\"2022-12-23\">\n";
    out.reserve(bytes + 64 * 1024);
    for (int id = 1; out.size() < bytes; ++id) {
        out += "\t<entry>\n";
        if (r.below(5) < 2) {
            const QByteArray list = kLists[r.below(int(std::size(kLists)))];
            const QByteArray name = "soft" + QByteArray::number(id, 36);
            out += "\t\t<software>\n\t\t\t<item list=\"" + list + "\" name=\"" + name + "\" />\n\t\t</software>\n";
            out += "\t\t<text>\t";
            EntryText(r, out, id);
            g.lastList = QString::fromLatin1(list);
            g.lastSoftware = QString::fromLatin1(name);
        } else {
            const QByteArray parent = "mach" + QByteArray::number(id, 36);
            out += "\t\t<systems>\n\t\t\t<system name=\"" + parent + "\" />\n";
            for (int c = 0, n = r.below(6); c < n; ++c)
                out += "\t\t\t<system name=\"" + parent + char('a' + c) + "\" />\n";
            out += "\t\t</systems>\n\t\t<text>\n";
            EntryText(r, out, id);
            g.lastMachine = QString::fromLatin1(parent);
        }
        out += "\t\t</text>\n\t</entry>\n";
    }
    out += "</history>\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) return {};
    return g;
}

// A .dat file of about `bytes` with `$info` entries, CR LF line ends; the
// last entry names `last`.
void WriteDat(const QString& path, qsizetype bytes, const char* body, const QString& last)
{
    Random r;
    QByteArray out = "# generated\r\n\r\n";
    for (int id = 1; out.size() < bytes; ++id) {
        const QByteArray name = "mach" + QByteArray::number(id, 36);
        out += "$info=" + name + (r.below(3) == 0 ? "," + name + "a," : QByteArray()) + "\r\n" + body + "\r\n";
        for (int l = 0, n = 3 + r.below(20); l < n; ++l) {
            QByteArray line;
            Prose(r, line, 120);
            line.chop(1);
            out += line + "\r\n";
        }
        out += "$end\r\n\r\n";
    }
    out += "$info=" + last.toLatin1() + "\r\n" + body + "\r\nThe last entry\r\n$end\r\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(out);
}

struct Lookup {
    const char* key;
    const char* what;
    const char* source;
    bool other;      // the other-machines view, with the software row selected
    bool missing;    // a name no entry has
};
const Lookup kLookups[] = {
    {"history", "history.xml, the last machine", "history.xml", false, false},
    {"history_none", "history.xml, a machine it lacks", "history.xml", false, true},
    {"history_soft", "history.xml, last machine + last software", "history.xml", true, false},
    {"history_soft_none", "history.xml, other machine + software it lacks", "history.xml", true, true},
    {"mameinfo", "mameinfo.dat, the last entry", "mameinfo.dat", false, false},
    {"mameinfo_none", "mameinfo.dat, a machine it lacks", "mameinfo.dat", false, true},
    {"command", "command.dat, the last entry", "command.dat", false, false},
};

// The child: the real main window, the information page opened, one source
// chosen as a click chooses it; the time of that click.
int Child(int argc, char* argv[], const QString& data, const Lookup& lookup, const QStringList& names)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::QtServices qt;
    Program prog(qt.services());
    Globals& g = prog.g;
    g.strDataPath = data;
    g.strPath[Folder::MAME] = data + "/mame";
    auto* f = new frmMain(prog);
    prog.mainWindow = f;
    const QString machine = names.value(0), list = names.value(1), software = names.value(2);
    if (lookup.other) {
        g.strListView = QString();
        g.blnMESSView = true;
        machines::DesignOtherMachineColumns(*f->lvMESSMachine);
        platform::ListItem m = f->lvMESSMachine->add("k." + machine, "The Machine");
        m.setSubItem(machines::other_col::ROM, machine);
        f->lvMESSMachine->setSelectedItem(m);
        f->strLoadedSoftwareMachine = machine;
        while (f->lvMESSSoftware->columnCount() < 10) f->lvMESSSoftware->addColumn(QString());
        platform::ListItem s = f->lvMESSSoftware->add("k." + software, "The Software");
        s.setSubItem(5, software);
        s.setSubItem(8, list);
        f->lvMESSSoftware->setSelectedItem(s);
        f->lblPanel[6]->setText(QStringLiteral("Other Settings"));
    } else {
        g.strListView = QStringLiteral("All Arcade Machines");
        machines::DesignArcadeColumns(*f->lvAll);
        platform::ListItem row = f->lvAll->add("k." + machine, "The Machine");
        row.setSubItem(machines::arcade_col::ROM, machine);
        f->lvAll->setSelectedItem(row);
    }
    prog.viewers().Info();
    const QList<QListWidgetItem*> items = f->lstInfo->findItems(QString::fromLatin1(lookup.source), Qt::MatchExactly);
    if (items.size() != 1) return 1;

    const double peakBefore = bench::PeakMB();
    const double t0 = bench::Now();
    f->lstInfo->setCurrentItem(items[0]);
    const double click = bench::Now() - t0;
    const double peak = bench::PeakMB();
    const QString page = f->rtfVerify->toPlainText();
    if (page.startsWith(QLatin1String("Error"))) {
        std::fprintf(stderr, "%s\n", qPrintable(page));
        return 1;
    }

    // The same click again: what remains once Qt has laid out its first text.
    f->lstInfo->setCurrentRow(-1);
    const double t1 = bench::Now();
    f->lstInfo->setCurrentItem(items[0]);
    const double again = bench::Now() - t1;
    if (f->rtfVerify->toPlainText() != page) return 1;

    // The file alone, read through one reused buffer: the floor of any lookup
    // that reads it whole.
    const double r0 = bench::Now();
    {
        QFile file(data + "/support/" + QString::fromLatin1(lookup.source));
        file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        static char buffer[1 << 20];
        while (file.read(buffer, sizeof buffer) > 0) {
        }
    }
    const double readAlone = bench::Now() - r0;

    std::printf("click=%.6f\nagain=%.6f\nread=%.6f\npeak=%.1f\ngrowth=%.1f\nchars=%lld\n", click, again, readAlone,
                peak, peak - peakBefore, static_cast<long long>(page.size()));
    prog.mainWindow = nullptr;
    delete f;
    return 0;
}

// The 1-minute load average, as the figures are read against it.
double LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

}  // namespace

int main(int argc, char* argv[])
{
    int runs = 7;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--keep" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
    }
    if (argc > 3 && QByteArray(argv[1]) == "--child") {
        for (const Lookup& l : kLookups)
            if (QByteArray(argv[3]) == l.key)
                return Child(argc, argv, QString::fromLocal8Bit(argv[2]), l,
                             QString::fromLocal8Bit(argc > 4 ? argv[4] : "").split(QLatin1Char(' ')));
        return 1;
    }

    QCoreApplication app(argc, argv);
    platform::QtServices qt;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString data = keep.isEmpty() ? dir.path() + "/data" : keep;
    QDir().mkpath(data + "/support");
    QDir().mkpath(data + "/mame");
    QDir().mkpath(data + "/temp");
    const QString history = data + "/support/history.xml";
    const Generated gen = WriteHistory(history, 35 * 1000 * 1000);
    if (gen.lastMachine.isEmpty() || gen.lastSoftware.isEmpty()) return 1;
    WriteDat(data + "/support/mameinfo.dat", 9 * 1000 * 1000, "$mame", gen.lastMachine);
    WriteDat(data + "/support/command.dat", 5 * 1000 * 1000, "$cmd", gen.lastMachine);

    const QString self = QCoreApplication::applicationFilePath();
    const double loadBefore = LoadAverage();
    std::map<std::string, bench::Figures> clicks, agains, reads, peaks, growths;
    bench::Figures grep;
    for (int i = 0; i < runs; ++i) {
        bench::ChildRun y = bench::RunChild(qt.services().runner, QStringLiteral("/usr/bin/grep"),
                                            {QStringLiteral("-c"), QStringLiteral("<entry>"), history},
                                            dir.path() + "/grep.txt");
        if (!y.ok) return 1;
        grep.add(y.seconds);
        for (const Lookup& l : kLookups) {
            const QString names = l.missing ? QStringLiteral("nosuchname nosuchlist nosuchsoft")
                                            : gen.lastMachine + ' ' + gen.lastList + ' ' + gen.lastSoftware;
            const bench::ChildRun c = bench::RunChild(qt.services().runner, self,
                                                      {QStringLiteral("--child"), data, QString::fromLatin1(l.key),
                                                       l.other && l.missing ? gen.lastMachine + " nosuchlist nosuchsoft"
                                                                            : names},
                                                      dir.path() + "/child.txt");
            if (!c.ok) return 1;
            clicks[l.key].add(c.values.at("click") * 1000);
            agains[l.key].add(c.values.at("again") * 1000);
            reads[l.key].add(c.values.at("read") * 1000);
            peaks[l.key].add(c.values.at("peak"));
            growths[l.key].add(c.values.at("growth"));
        }
    }

    std::printf("history.xml %.1f MB, mameinfo.dat %.1f MB, command.dat %.1f MB (page cache warm); "
                "load average %.1f before, %.1f after\n",
                QFileInfo(history).size() / 1e6, QFileInfo(data + "/support/mameinfo.dat").size() / 1e6,
                QFileInfo(data + "/support/command.dat").size() / 1e6, loadBefore, LoadAverage());
    std::printf("the first click of a fresh process, to the text on the page:\n");
    for (const Lookup& l : kLookups) bench::Print(l.what, clicks[l.key], "ms", 1);
    std::printf("the same click again in that process:\n");
    for (const Lookup& l : kLookups) bench::Print(l.what, agains[l.key], "ms", 1);
    std::printf("yardsticks:\n");
    bench::Print("grep -c over history.xml (fresh process)", grep, "s");
    bench::Print("history.xml read alone, 1 MB buffer (in process)", reads["history"], "ms", 1);
    std::printf("memory:\n");
    bench::Print("peak of the process, history lookup", peaks["history"], "MB", 1);
    bench::Print("peak growth during the click, history lookup", growths["history"], "MB", 1);
    bench::Print("peak growth during the click, history + software", growths["history_soft"], "MB", 1);
    bench::Print("peak growth during the click, mameinfo lookup", growths["mameinfo"], "MB", 1);
    return 0;
}
