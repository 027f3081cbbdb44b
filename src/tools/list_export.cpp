/*
 * Writes the list shown in the main window to a text file in the output folder. Export asks for
 * confirmation, then picks the list widget, its ROM column and the second heading from
 * g.strListView. It collects (short name, item text) pairs and hands them to ExportListText, whose
 * lines ExportLine lays out in 14-character zones. The file is written atomically under the name
 * ExportFileName gives. Views other than the three arcade lists share Other Machines.txt.
 */
#include "tools/list_export.h"

#include "core/atomic_file.h"
#include "core/error_message.h"
#include "core/program.h"
#include "machines/list_columns.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"
#include "tools/tools.h"

using core::Program;
using core::WriteFileAtomically;

namespace tools {

namespace {
constexpr int kZone = 14;
}

QString ExportLine(const QString& first, const QString& second)
{
    // This finds the next zone boundary strictly past the first field. "ROM" (3 characters) gives
    // (0+1)*14 = 14, so the second field starts at column 15. A 14-character name gives (1+1)*14 =
    // 28, so 14 blanks are added, and at least one blank always separates the fields.
    const qsizetype column = (first.size() / kZone + 1) * kZone;
    return first + QString(column - first.size(), QLatin1Char(' ')) + second;
}

QByteArray ExportListText(const QString& secondHeader, const std::vector<std::pair<QString, QString>>& rows)
{
    const QString crlf = QStringLiteral("\r\n");
    // The header line comes first, then a blank line, then each row in list order.
    QString text = ExportLine(QStringLiteral("ROM"), secondHeader) + crlf + crlf;
    for (const auto& [rom, description] : rows) text += ExportLine(rom, description) + crlf;
    // A number is written with a blank in place of its sign and one blank after it.
    const QString count = QLatin1Char(' ') + QString::number(int(rows.size())) + QLatin1Char(' ');
    // With 250 rows, "Total: " is 7 characters, so " 250 " starts at column 15.
    text += crlf + ExportLine(QStringLiteral("Total: "), count) + crlf;
    return text.toUtf8();
}

QString ExportFileName(const QString& listView)
{
    if (listView == QLatin1String("All Arcade Machines") || listView == QLatin1String("Available Arcade Machines") ||
        listView == QLatin1String("Unavailable Arcade Machines"))
        return listView + QStringLiteral(".txt");
    // Any other view, the other-machines list included, writes this one name.
    return QStringLiteral("Other Machines.txt");
}

void Tools::Export()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    const platform::Answer answer = prog.MsgBox(
        QStringLiteral("Do you want to export this list of machines as a text file in the Gallivex Output folder?"),
        platform::Icon::Question, platform::Buttons::YesNo, 1, QStringLiteral("Confirm Export"));
    // Any answer but Yes leaves without writing.
    if (answer != platform::Answer::Yes) return;

    platform::WaitCursor wait;
    const QString& view = prog.g.strListView;
    // The other-machines list and its ROM column are the default. The three arcade views replace
    // them with their own list, the arcade column layout and the Title heading.
    platform::ListView* lv = f.lvMESSMachine;
    int romColumn = machines::other_col::ROM;
    QString secondHeader = QStringLiteral("Machine");
    if (view == QLatin1String("All Arcade Machines")) lv = f.lvAll;
    else if (view == QLatin1String("Available Arcade Machines")) lv = f.lvAvailable;
    else if (view == QLatin1String("Unavailable Arcade Machines")) lv = f.lvUnavailable;
    if (lv != f.lvMESSMachine) {
        romColumn = machines::arcade_col::ROM;
        secondHeader = QStringLiteral("Title");
    }

    std::vector<std::pair<QString, QString>> rows;
    const int count = lv->count();
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const platform::ListItem row = lv->item(i);
        // Each pair is (the ROM sub-item, the item's main text).
        rows.emplace_back(row.subItem(romColumn), row.text());
    }
    const QString name = ExportFileName(view);
    const QString path = prog.g.strDataPath + QStringLiteral("/output/") + name;
    QString why;
    // On failure, WriteFileAtomically fills `why`, which the error box shows after the path.
    const bool written = WriteFileAtomically(path, ExportListText(secondHeader, rows), &why);
    // The busy pointer is restored before either message box appears.
    wait.Restore();
    if (!written) {
        prog.MsgBox(core::ErrorMessage(u"Export", path + QStringLiteral(" cannot be written: ") + why),
                    platform::Icon::Critical);
        return;
    }
    prog.MsgBox(QStringLiteral("Export complete.  List exported as ") + name + QStringLiteral("."),
                platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Export List"));
}

}  // namespace tools
