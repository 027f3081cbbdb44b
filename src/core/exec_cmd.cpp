#include "core/exec_cmd.h"

#include "core/error_message.h"
#include "core/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

constexpr int kSliceMs = 200;

// Errors that say the medium or the mount holding the folder cannot be reached
// now (a removable drive pulled, a network share gone), as opposed to a folder
// that plainly is not there.
bool isDeviceError(int err)
{
    switch (err) {
    case EIO:
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT:
        return true;
    default:
        return false;
    }
}

// A folder on removable media that is not mounted simply vanishes on Linux;
// that is the "drive not ready" case, not a wrong folder.
bool onUnmountedMedia(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean.startsWith(QLatin1String("/media/")) || clean.startsWith(QLatin1String("/run/media/"));
}

enum class FolderState { Ok, DriveUnreachable, Error };

// Checks that the MAME folder can be made the working folder of the run.
FolderState checkFolder(const QString& folder, QString* description)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    int err = 0;
    if (path.isEmpty())
        err = ENOENT;
    else if (::stat(path.constData(), &st) != 0)
        err = errno;
    else if (!S_ISDIR(st.st_mode))
        err = ENOTDIR;
    else if (::access(path.constData(), X_OK) != 0)
        err = errno;
    if (err == 0) return FolderState::Ok;
    if (isDeviceError(err) || (err == ENOENT && onUnmountedMedia(folder))) return FolderState::DriveUnreachable;
    *description = QString::fromLocal8Bit(std::strerror(err));
    return FolderState::Error;
}

// Output files are created before the program starts, as a redirection would
// create them; one that cannot be created means nothing is run.
bool prepareOutput(const QString& file)
{
    if (file.isEmpty()) return true;
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

platform::ProcessRequest processRequest(const ExecRequest& request, const QString& mameFolder)
{
    platform::ProcessRequest run;
    run.program = request.program;
    for (const QString& argument : request.arguments)
        if (!argument.isEmpty()) run.arguments << argument;
    run.workingFolder = mameFolder;
    run.stdoutFile = request.stdoutFile;
    run.stderrFile = request.stderrFile;
    run.extraEnvironment = request.extraEnvironment;
    run.minimised = request.windowStyle != 1;
    run.timeLimitMs = request.timeLimitMs;
    return run;
}

}  // namespace

void Runner::StartAhead(const ExecRequest& request, const QString& mameFolder)
{
    if (running_) return;
    DropAhead();
    QString unused;
    if (checkFolder(mameFolder, &unused) != FolderState::Ok || !QFileInfo(request.program).isAbsolute()) return;
    if (!prepareOutput(request.stdoutFile) || !prepareOutput(request.stderrFile)) return;
    aheadRequest_ = processRequest(request, mameFolder);
    ahead_ = prog_.services.runner.startAhead(aheadRequest_);
}

void Runner::DropAhead()
{
    if (!ahead_) return;
    ahead_ = false;
    prog_.services.runner.dropAhead();
}

int Runner::ExecCmd(const ExecRequest& request) { return exec(request, nullptr, nullptr); }

int Runner::ExecCmdStreamed(const ExecRequest& request, const std::function<void(QByteArrayView)>& output,
                            bool* crashed)
{
    return exec(request, &output, crashed);
}

int Runner::exec(const ExecRequest& request, const std::function<void(QByteArrayView)>* output, bool* crashed)
{
    if (crashed) *crashed = false;
    if (running_) {
        lastFailure_ = QStringLiteral("another program is still running");
        return -1;
    }
    lastFailure_.clear();
    outputFailure_.clear();
    running_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{running_};

    QString description;
    switch (checkFolder(prog_.g.strPath[Folder::MAME], &description)) {
    case FolderState::Ok:
        break;
    case FolderState::DriveUnreachable:
        DropAhead();
        lastFailure_ = QStringLiteral("the drive MAME is on cannot be reached");
        if (request.failureEndsProgram)
            prog_.MsgBox(QStringLiteral("There is a problem communicating with the drive MAME is on.  Try again."),
                         platform::Icon::Critical);
        return -1;
    case FolderState::Error:
        DropAhead();
        lastFailure_ = description;
        if (request.failureEndsProgram) {
            prog_.MsgBox(core::ErrorMessage(u"ExecCmd", description), platform::Icon::Critical);
            prog_.EndProgram();
        }
        return -1;
    }

    const platform::ProcessRequest run = processRequest(request, prog_.g.strPath[Folder::MAME]);
    // A run started ahead for this very request is already writing its output.
    const bool startedAhead = ahead_ && aheadRequest_ == run;
    if (!startedAhead) DropAhead();
    ahead_ = false;
    if (!startedAhead && (!prepareOutput(request.stdoutFile) || !prepareOutput(request.stderrFile))) {
        lastFailure_ = QStringLiteral("its output file cannot be created");
        return -1;
    }

    platform::ProcessResult result;
    // A relative program would be looked up along PATH; only the named file may run.
    if (QFileInfo(request.program).isAbsolute()) {
        const auto pump = [] {
            if (QCoreApplication::instance()) QCoreApplication::processEvents();
        };
        result = output ? prog_.services.runner.runStreamed(run, *output, pump, kSliceMs)
                        : prog_.services.runner.run(run, pump, kSliceMs);
    }

    outputFailure_ = result.outputError;
    if (!result.started) {
        lastFailure_ = result.errorText.isEmpty() ? QStringLiteral("it could not be started") : result.errorText;
        if (!request.failureEndsProgram) return -1;
        prog_.MsgBox(core::ErrorMessage(u"ExecCmd",
                                        u"-1\r\r\r"
                                        u"There was a problem waiting for a -list or - verify command to complete.",
                                        core::ErrorIn::Small),
                     platform::Icon::Critical);
        prog_.EndProgram();
        return -1;
    }
    if (result.crashed) {
        lastFailure_ = result.errorText.isEmpty() ? QStringLiteral("it crashed") : result.errorText;
        if (crashed) *crashed = true;
        return -1;
    }
    return result.exitStatus;
}

}  // namespace core
