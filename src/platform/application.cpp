/*
 * Counts nested event handling per thread: each event passed through Application::notify, and each
 * live CountedAsEvent, raises depth by one until it ends.
 */
#include "platform/application.h"

namespace platform {

namespace {

thread_local int depth = 0;

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    const CountedAsEvent count;
    return QApplication::notify(receiver, event);
}

int EventDepth() { return depth; }

CountedAsEvent::CountedAsEvent() { ++depth; }

CountedAsEvent::~CountedAsEvent() { --depth; }

}  // namespace platform
