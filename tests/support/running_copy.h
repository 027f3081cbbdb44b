// A copy of the program already running under a channel name, its single
// instance answering from a thread of its own, so that a start in the test's
// thread can wait for its answer.
#pragma once

#include "app/single_instance.h"
#include "app/start_up.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

namespace testenv {

// An end that takes longer than any wait of a start's: for the running copy's
// answer, and then for the lock beside a copy that does not answer.
inline constexpr int kLongerThanAnyWaitOfAStartMs =
    app::SingleInstance::kAnswerWaitMs + app::StartUp::kUnansweredCopyMs + 500;

class RunningCopy {
public:
    // Its channel `name` in `folder` (the user's runtime folder when empty).
    explicit RunningCopy(const QString& name, const QString& folder = {});
    ~RunningCopy();
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // Its thread is busy `busyMs` (a long step of its start), then it is asked
    // to end and stays busy `endingMs` more (a slow save), then it lets events
    // through a moment and ends. Returns at once.
    void busyThenEnd(int busyMs, int endingMs);
    // It is asked to end, and ends `afterMs` later, its thread free meanwhile.
    void endAfter(int afterMs);

    // It became the running copy; a later start asked it to show its window;
    // its end has come (its single instance goes).
    bool primary() const { return primary_; }
    bool shown() const { return shown_; }
    bool ended() const { return ended_; }

private:
    // Runs `work` in the copy's thread and waits for it.
    void In(const std::function<void()>& work);
    void end();

    QThread thread_;
    QObject home_;  // in the copy's thread, freed once that thread has ended
    app::SingleInstance* copy_ = nullptr;
    std::atomic<bool> primary_ = false, shown_ = false, ended_ = false;
};

}  // namespace testenv
