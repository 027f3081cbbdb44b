#include "core/picture_budget.h"

#include <algorithm>
#include <ctime>

namespace core {

namespace {

double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ThreadSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }

}  // namespace

BudgetClock::BudgetClock(const PictureBudget& budget)
    : budget_(budget), start_(ThreadSeconds()), allowed_(budget.seconds)
{
}

void BudgetClock::allowFor(qint64 bytes)
{
    allowed_ = std::max(allowed_, budget_.seconds + budget_.perByte * double(bytes));
}

bool BudgetClock::spent()
{
    if (spent_) return true;
    const double now = Seconds(CLOCK_MONOTONIC_COARSE);
    if (now - asked_ < 0.001) return false;
    asked_ = now;
    spent_ = ThreadSeconds() - start_ > allowed_;
    return spent_;
}

}  // namespace core
