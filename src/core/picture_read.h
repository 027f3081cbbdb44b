// A picture read beside the window's thread: the snapshot and the cabinet
// icon are decoded on a thread of their own, so that no file, however costly,
// holds up a key, a click or a resize, and what they give is shown on the
// window's thread (widgets and pixmaps live there).
//
// One read of a kind runs at a time. A newer request makes the one under way
// no longer wanted: its mark is set, its decoder stops at its next read of the
// file (core/picture_budget.h), and it gives nothing. Only the newest request
// waits for it; one that a newer request interrupted makes the next wait until
// requests have rested a moment, so that holding a key down over a list of
// large pictures costs about one picture's read, not a piece of every one.
#pragma once

#include "core/picture_budget.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace core {

class PictureRead : public QObject {
    Q_OBJECT
public:
    // What a read gives back on the window's thread: run there once the read
    // has ended, unless it is no longer wanted by then. May be empty.
    using Finish = std::function<void()>;
    // The read itself, run on a thread of its own; `unwanted` is set once it
    // is no longer wanted (hand it to the read's budget). It must not let an
    // exception out: what fails is said by its Finish.
    using Work = std::function<Finish(const std::atomic<bool>& unwanted)>;

    // The budget a Work reads with: this machine's, spent at once when `unwanted` is set.
    static PictureBudget BudgetFor(const std::atomic<bool>& unwanted);

    // The one of `owner` (the label it fills), made at the first need.
    static PictureRead& Of(QObject* owner);

    explicit PictureRead(QObject* owner);
    // Marks the read under way unwanted and waits for its thread: at its next
    // read of the file, so at once.
    ~PictureRead() override;

    // Reads with `work` in place of whatever was asked before. `late`, when
    // given, runs if no read has finished `kLateMs` after the first of the
    // requests since the last one that finished (what the label shows then
    // belongs to what was selected before); a request without one ends the wait.
    void Start(Work work, std::function<void()> late = {});
    // No read is wanted any more: the one under way stops and gives nothing.
    void Stop();
    // Whether a read runs or waits to run.
    bool busy() const { return thread_.joinable() || waiting_.has_value(); }

    // How long a request may go without its picture before `late` runs.
    static constexpr int kLateMs = 100;
    // After an interrupted read, how long requests must rest before the next starts.
    static constexpr int kRestMs = 60;

private:
    void run(Work work);
    // On the window's thread, once the read's thread has ended.
    void ended(const std::shared_ptr<std::atomic<bool>>& unwanted, const Finish& finish);
    void startWaiting();

    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> unwanted_;  // the mark of the read under way
    std::optional<Work> waiting_;  // the newest request, while another read ends
    std::function<void()> late_;  // of the newest request, until its picture comes
    QTimer lateTimer_, restTimer_;
};

}  // namespace core
