/*
 * Runs the application's queued events when called, skipping any call within 50 ms of the previous
 * run; the timer restarts before processing, so time spent on events counts toward the next 50 ms.
 */
#include "core/input_pump.h"

#include <QCoreApplication>

namespace core {

namespace {
constexpr qint64 kEveryMs = 50;
}

void InputPump::operator()()
{
    if (since_.elapsed() < kEveryMs) return;
    since_.restart();
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace core
