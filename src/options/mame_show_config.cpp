/*
 * Runs a MAME executable with -showconfig and returns either what it printed or the runner's
 * failure text. Output goes to a temporary file under the data folder, which is read only when the
 * status is 0 and is removed afterwards. MAME's folder is set to mameFolder only for the run.
 */
#include "options/mame_show_config.h"

#include "core/exec_cmd.h"
#include "core/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace options {

ShowConfigAnswer MameShowConfig(Program& prog, const QString& executable, const QString& mameFolder, int timeLimitMs)
{
    ShowConfigAnswer answer;
    const QFileInfo exe(executable);
    if (!exe.isFile() || !exe.isExecutable() || prog.g.strDataPath.isEmpty()) return answer;
    const QString temp = prog.g.strDataPath + QStringLiteral("/temp");
    if (!QDir().mkpath(temp)) return answer;
    const QString out = temp + QStringLiteral("/showconfig.txt");

    // MAME runs in its own folder, which is only stored once OK succeeds.
    const QScopedValueRollback<QString> folder(prog.g.strPath[Folder::MAME], mameFolder);
    core::ExecRequest request;
    request.program = exe.absoluteFilePath();
    request.arguments = {QStringLiteral("-showconfig")};
    request.stdoutFile = out;
    request.timeLimitMs = timeLimitMs;
    request.failureEndsProgram = false;
    const int status = prog.runner().ExecCmd(request);
    // A negative status means MAME could not be run or did not end. A positive status leaves both
    // text and failure empty.
    if (status < 0) {
        answer.failure = prog.runner().lastFailure();
    } else if (status == 0) {
        QFile f(out);
        if (f.open(QIODevice::ReadOnly)) answer.text = QString::fromUtf8(f.readAll());
    }
    QFile::remove(out);
    return answer;
}

}  // namespace options
