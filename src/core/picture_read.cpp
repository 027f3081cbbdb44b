#include "core/picture_read.h"

#include <utility>

namespace core {

PictureBudget PictureRead::BudgetFor(const std::atomic<bool>& unwanted)
{
    PictureBudget budget = PictureBudget::OfThisMachine();
    budget.unwanted = &unwanted;
    return budget;
}

PictureRead& PictureRead::Of(QObject* owner)
{
    if (auto* read = owner->findChild<PictureRead*>(QString(), Qt::FindDirectChildrenOnly)) return *read;
    return *new PictureRead(owner);
}

PictureRead::PictureRead(QObject* owner) : QObject(owner)
{
    lateTimer_.setSingleShot(true);
    lateTimer_.setInterval(kLateMs);
    connect(&lateTimer_, &QTimer::timeout, this, [this] {
        // Run once; what it does may start another request.
        if (const auto late = std::exchange(late_, {})) late();
    });
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(kRestMs);
    connect(&restTimer_, &QTimer::timeout, this, &PictureRead::startWaiting);
}

PictureRead::~PictureRead()
{
    Stop();
    if (thread_.joinable()) thread_.join();
}

void PictureRead::Start(Work work, std::function<void()> late)
{
    // Counted from the first of the requests, each with its `late`, whose pictures have not come.
    late_ = std::move(late);
    if (!late_) lateTimer_.stop();
    else if (!lateTimer_.isActive()) lateTimer_.start();
    if (thread_.joinable()) {
        unwanted_->store(true);
        waiting_ = std::move(work);
    } else if (restTimer_.isActive()) {
        waiting_ = std::move(work);
        restTimer_.start();
    } else {
        run(std::move(work));
    }
}

void PictureRead::Stop()
{
    if (unwanted_) unwanted_->store(true);
    waiting_.reset();
    restTimer_.stop();
    lateTimer_.stop();
    late_ = {};
}

void PictureRead::run(Work work)
{
    unwanted_ = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, work = std::move(work), unwanted = unwanted_] {
        Finish finish;
        try {
            finish = work(*unwanted);
        } catch (...) {
            // A read lets nothing out; one that did gives nothing.
        }
        QMetaObject::invokeMethod(
            this, [this, unwanted, finish = std::move(finish)] { ended(unwanted, finish); }, Qt::QueuedConnection);
    });
}

void PictureRead::ended(const std::shared_ptr<std::atomic<bool>>& unwanted, const Finish& finish)
{
    if (thread_.joinable()) thread_.join();
    if (waiting_) {
        // A newer request interrupted this read: it starts once requests have rested.
        restTimer_.start();
        return;
    }
    if (unwanted->load()) return;
    lateTimer_.stop();
    late_ = {};
    if (finish) finish();
}

void PictureRead::startWaiting()
{
    if (!waiting_ || thread_.joinable()) return;
    Work work = std::move(*waiting_);
    waiting_.reset();
    run(std::move(work));
}

}  // namespace core
