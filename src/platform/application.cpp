#include "platform/application.h"

namespace platform {

namespace {

thread_local int depth = 0;

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    struct Count {
        Count() { ++depth; }
        ~Count() { --depth; }
    } count;
    return QApplication::notify(receiver, event);
}

int EventDepth() { return depth; }

}  // namespace platform
