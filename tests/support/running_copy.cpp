#include "running_copy.h"

#include <QTimer>

#include <chrono>
#include <thread>
#include <utility>

namespace testenv {

RunningCopy::RunningCopy(const QString& name, const QString& folder)
{
    home_.moveToThread(&thread_);
    thread_.start();
    In([this, name, folder] {
        copy_ = folder.isEmpty() ? new app::SingleInstance(name) : new app::SingleInstance(name, folder);
        primary_ = copy_->TryBecomePrimary();
        copy_->onShowRequest = [this](quint32) { shown_ = true; };
    });
}

RunningCopy::~RunningCopy()
{
    In([this] { end(); });
    thread_.quit();
    thread_.wait();
}

void RunningCopy::In(const std::function<void()>& work)
{
    QMetaObject::invokeMethod(&home_, work, Qt::BlockingQueuedConnection);
}

void RunningCopy::end()
{
    // Its end has come: its single instance goes now.
    ended_ = true;
    delete std::exchange(copy_, nullptr);
}

void RunningCopy::busyThenEnd(int busyMs, int endingMs)
{
    QMetaObject::invokeMethod(&home_, [this, busyMs, endingMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
        copy_->Retire();
        std::this_thread::sleep_for(std::chrono::milliseconds(endingMs));
        // Its last steps let events through.
        QTimer::singleShot(200, &home_, [this] { end(); });
    });
}

void RunningCopy::endAfter(int afterMs)
{
    In([this, afterMs] {
        copy_->Retire();
        QTimer::singleShot(afterMs, &home_, [this] { end(); });
    });
}

}  // namespace testenv
