#include "options/options_writer.h"

#include "core/atomic_file.h"
#include "core/options_table.h"
#include "core/program.h"
#include "core/text_lines.h"
#include "core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

using core::Globals;
using core::INISpacing;
using core::IniFile;
using core::PreferenceEntry;
using core::Program;

namespace options {

namespace {

// The section name of a header line, or a null string for any other line.
QString headerName(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('[')) return QString();
    const qsizetype close = t.indexOf(']');
    if (close < 0) return QString();
    return QString::fromUtf8(t.mid(1, close - 1)).trimmed();
}

[[noreturn]] void failed(const QString& what) { throw std::runtime_error(what.toStdString()); }

QStringList filterLines(const std::vector<PreferenceEntry>& entries)
{
    QStringList lines;
    // An entry named "Total" would hide the count from every later read (the
    // first key of a name wins) and the file would read as damaged: it cannot
    // be stored in this format and is left out.
    for (const PreferenceEntry& e : entries)
        if (e.Name.trimmed().compare(QLatin1String("Total"), Qt::CaseInsensitive) != 0) lines << e.Name + QStringLiteral("=True");
    lines << QStringLiteral("Total=%1").arg(lines.size());
    return lines;
}

}  // namespace

QByteArray SetRawSection(const QByteArray& text, const QString& section, const QStringList& lines)
{
    QByteArray body;
    for (const QString& l : lines) body += l.toUtf8() + "\r\n";

    QByteArray out;
    bool inSection = false, done = false;
    for (const QByteArray& line : core::SplitLines(text)) {
        const QString name = headerName(line);
        if (!name.isNull()) {
            inSection = !done && name.compare(section, Qt::CaseInsensitive) == 0;
            out += line + "\r\n";
            if (inSection) {
                out += body;
                done = true;
            }
            continue;
        }
        // An empty line before the next header is kept: it is the spacing.
        if (inSection && !line.trimmed().isEmpty()) continue;
        out += line + "\r\n";
    }
    if (!done) out += '[' + section.toUtf8() + "]\r\n" + body;
    return out;
}

void WriteOptionsIni(Program& prog)
{
    const Globals& g = prog.g;
    const QString file = g.strOptionsIni;
    if (file.isEmpty()) failed(QStringLiteral("no options file"));
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) failed(QStringLiteral("cannot create ") + folder);

    // Keys others have written but not yet flushed belong in the old file first.
    if (!prog.ini.Flush(file)) failed(QStringLiteral("cannot write ") + file);
    QByteArray text;
    if (QFile::exists(file)) {
        std::optional<QByteArray> read = core::ReadWholeFile(file);
        if (!read) failed(QStringLiteral("cannot read ") + file);
        text = *std::move(read);
    }

    // The filter sections are read back as raw lines right after their header,
    // so they are written as whole sections, not key by key.
    for (const core::OptionRow& row : core::OptionsTable())
        if (row.kind == core::OptionKind::Filter && (row.use & core::kByOptionsOk))
            text = SetRawSection(text, QString::fromUtf8(row.section),
                                 filterLines(g.*std::get<std::vector<PreferenceEntry> Globals::*>(row.member)));

    // Everything goes into a new file beside the old one, which replaces it in
    // one rename and keeps the old file's permissions.
    core::PendingFile pending(file);
    QString why;
    if (!pending.Write(text, &why))
        failed(QStringLiteral("cannot write a temporary file in ") + folder + QStringLiteral(": ") + why);
    const QString tmp = pending.tempPath();

    IniFile& ini = prog.ini;
    core::WriteOptions(ini, tmp, g, core::kByOptionsOk);

    const bool flushed = ini.Flush(tmp);
    ini.Forget(tmp);
    if (!flushed) failed(QStringLiteral("cannot write ") + tmp);
    INISpacing(tmp);
    if (!pending.Commit(&why)) failed(QStringLiteral("cannot replace ") + file + QStringLiteral(": ") + why);
    ini.Forget(file);
}

}  // namespace options
