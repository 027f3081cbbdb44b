/*
 * Asks MAME for its settings and reads the answer. MameShowConfig runs the executable with its
 * output sent to a file in the data folder's temp folder, reads that file back, and deletes it.
 * ParseShowConfig turns the text into an option map. MameOptionFolders expands one path option
 * into absolute folders, with relative folders taken from the MAME folder.
 */
#include "core/mame_config.h"

#include "core/exec_cmd.h"
#include "core/program.h"
#include "core/text_lines.h"
#include "core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopedValueRollback>

namespace core {

QHash<QString, QString> ParseShowConfig(const QString& text)
{
    QHash<QString, QString> options;
    static const QRegularExpression blank(QStringLiteral("\\s"));
    for (const QString& raw : SplitLines(text)) {
        const QString line = raw.trimmed();
        // Blank lines and lines starting with "#" are skipped.
        if (line.isEmpty() || line.startsWith('#')) continue;
        // The name ends at the first whitespace character. A line with no whitespace gives a name
        // whose value is empty.
        const qsizetype gap = line.indexOf(blank);
        const QString name = gap < 0 ? line : line.left(gap);
        QString value = gap < 0 ? QString() : line.mid(gap).trimmed();
        // MAME quotes a value that holds a blank.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        if (!options.contains(name)) options.insert(name, value);
    }
    return options;
}

QStringList MameOptionFolders(const QString& value, const QString& mame, const QString& home)
{
    // This matches "${HOME}", or "$HOME" when no identifier character follows it, so "$HOMEDIR" is
    // left alone.
    static const QRegularExpression homeVar(QStringLiteral("\\$(?:\\{HOME\\}|HOME(?![A-Za-z0-9_]))"));
    QStringList folders;
    for (QString folder : value.split(';', Qt::SkipEmptyParts)) {
        folder.replace(homeVar, home);
        // For example, "roms;$HOME/r" with mame "/opt/mame" and home "/home/u" gives
        // "/opt/mame/roms" and "/home/u/r".
        if (!QDir::isAbsolutePath(folder)) folder = mame + '/' + folder;
        // cleanPath works on the text alone: it folds "." and ".." and doubled slashes without
        // touching the disk.
        folders << QDir::cleanPath(folder);
    }
    return folders;
}

ShowConfigAnswer MameShowConfig(Program& prog, const QString& executable, const QString& mameFolder, int timeLimitMs)
{
    ShowConfigAnswer answer;
    const QFileInfo exe(executable);
    // A missing data path, or a path that is not an executable file, returns an answer with
    // neither text nor failure.
    if (!exe.isFile() || !exe.isExecutable() || prog.g.strDataPath.isEmpty()) return answer;
    const QString temp = prog.g.strDataPath + QStringLiteral("/temp");
    if (!QDir().mkpath(temp)) return answer;
    const QString out = temp + QStringLiteral("/showconfig.txt");

    // MAME runs in the folder asked about (the Options dialog stores it only on OK).
    const QScopedValueRollback<QString> folder(prog.g.strPath[Folder::MAME], mameFolder);
    ExecRequest request;
    request.program = exe.absoluteFilePath();
    request.arguments = {QStringLiteral("-showconfig")};
    request.stdoutFile = out;
    request.timeLimitMs = timeLimitMs;
    request.failureEndsProgram = false;
    const int status = prog.runner().ExecCmd(request);
    // A negative status sets the failure. A positive status leaves both text and failure empty.
    // Status 0 with an unreadable file also leaves the text empty.
    if (status < 0) {
        answer.failure = prog.runner().lastFailure();
    } else if (status == 0) {
        if (const std::optional<QByteArray> bytes = ReadWholeFile(out)) answer.text = QString::fromUtf8(*bytes);
    }
    // The output file is removed whichever branch ran above, so the next run cannot read output
    // left over from this one.
    QFile::remove(out);
    return answer;
}

}  // namespace core
