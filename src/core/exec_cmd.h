// The outside-program runner: the only way the program starts MAME.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/services.h"

namespace core {

class Program;

struct ExecRequest {
    QString program;         // absolute path of the executable
    QStringList arguments;   // one argument each; empty ones are dropped
    QString stdoutFile;      // empty: discarded
    QString stderrFile;      // empty: discarded
    QStringList extraEnvironment{};
    int windowStyle = 2;     // 1 shown normally, 2 minimised
    int timeLimitMs = 0;     // 0: as long as it runs; otherwise it is killed then, a failed run
    // A run whose failure the caller reports itself: a program or a MAME folder
    // that cannot be used gives -1 without a message, and the program goes on.
    bool failureEndsProgram = true;
};

class Runner {
public:
    explicit Runner(Program& prog) : prog_(prog) {}
    // Runs the request in the MAME folder and returns its exit status when it
    // has ended; -1 when nothing could be run or the program crashed. Not
    // re-entrant: a call made while another run is waiting returns -1 at once.
    // A program that cannot be started, or a MAME folder that is wrong, ends the
    // program (prog.ended() is then true); an unreachable drive only says so.
    int ExecCmd(const ExecRequest& request);
    // The same run with what MAME has written to `request.stdoutFile` so far
    // handed to `output` in pieces while it runs. `crashed` (optional) tells a
    // program that crashed or was killed from one that could not run.
    int ExecCmdStreamed(const ExecRequest& request, const std::function<void(QByteArrayView)>& output,
                        bool* crashed = nullptr);
    // Starts `request` now, in `mameFolder`, for an ExecCmdStreamed of the same
    // request to come, which then waits for this run instead of starting its
    // own. Says nothing: a run that cannot start here is started, and reported,
    // by that later call.
    void StartAhead(const ExecRequest& request, const QString& mameFolder);
    // Stops a run started ahead that no ExecCmd has taken.
    void DropAhead();
    bool running() const { return running_; }
    // Why the last ExecCmd gave -1 (empty after a run that ended normally).
    const QString& lastFailure() const { return lastFailure_; }
    // Why the output of the last ExecCmd did not all reach its files (a full
    // disk); empty when it did. The exit status does not tell: MAME ends with 0.
    const QString& outputFailure() const { return outputFailure_; }

private:
    int exec(const ExecRequest& request, const std::function<void(QByteArrayView)>* output, bool* crashed);
    Program& prog_;
    bool running_ = false;
    bool ahead_ = false;
    platform::ProcessRequest aheadRequest_;
    QString lastFailure_;
    QString outputFailure_;
};

}  // namespace core
