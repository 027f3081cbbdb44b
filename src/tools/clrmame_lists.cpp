/*
 * Builds two CR LF text lists in memory. The machine list holds the arcade names and then the
 * favourites' ROM names, and the same pass gathers the software lists those favourites name. The
 * software list filters an XML software listing down to those lists. The caller writes out the
 * bytes, and any failure is thrown as std::runtime_error.
 */
#include "tools/clrmame_lists.h"

#include "core/machine_record.h"
#include "core/shared_procedures.h"
#include "core/text_lines.h"

#include <stdexcept>

using core::GetXmlAttribute;

namespace tools {

namespace {


}  // namespace

MachineListResult BuildMachineList(const QStringList& arcade, QByteArrayView otherFavs)
{
    MachineListResult out;
    for (const QString& rom : arcade) out.text += rom.toUtf8() + "\r\n";
    int number = 0;
    core::ForEachLine(otherFavs, [&](QByteArrayView line) {
        // Counted before the blank-line test, so the error names the file's real line number,
        // blank lines included.
        ++number;
        if (line.trimmed().isEmpty()) return;
        core::MachineRecord rec;
        if (!core::ReadOtherInfoLine(line, rec))
            throw std::runtime_error("otherfavs.txt line " + std::to_string(number) +
                                     " is not a favourite other machine");
        out.text += rec.ROM.toUtf8() + "\r\n";
        // "N/A" is removed before splitting, and empty parts are dropped. Example: "a;N/A;b"
        // becomes "a;;b", which gives a and b.
        const QString lists = QString(rec.SoftwareLists).remove(QStringLiteral("N/A"));
        for (const QString& list : lists.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            out.wantedLists.insert(list);
        }
    });
    return out;
}

QByteArray BuildSoftwareList(QByteArrayView listSoftware, const QSet<QString>& wanted,
                             const std::function<void()>& pump)
{
    QByteArray out;
    bool started = false;
    bool keep = false;
    QString list;
    core::ForEachLine(listSoftware, [&](QByteArrayView line) {
        if (pump) pump();
        if (!started) {
            // Every line up to and including the first exact "<softwarelists>" line is skipped.
            started = line == "<softwarelists>";
            return;
        }
        if (line.contains("softwarelist name=")) {
            list = QString::fromUtf8(GetXmlAttribute(line, "softwarelist name="));
            // Each list line sets the current list. Software lines that follow are kept only while
            // that list is a wanted one.
            keep = wanted.contains(list);
        } else if (keep && line.contains("software name=")) {
            out += list.toUtf8() + '#' + GetXmlAttribute(line, "software name=").toByteArray() + "\r\n";
        }
    });
    if (!started) throw std::runtime_error("listsoft.xml holds no <softwarelists> line");
    return out;
}

}  // namespace tools
