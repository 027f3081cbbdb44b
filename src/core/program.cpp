#include "core/program.h"

#include <QCoreApplication>
#include <QThread>

namespace core {

// The constructor, the destructor and Replace, which know every subsystem, are
// in program_parts.cpp, the composition root on the top floor.

platform::Answer Program::MsgBox(const QString& text, platform::Icon icon, platform::Buttons buttons,
                                 int defaultButton, const QString& title)
{
    return services.prompter.message(
        {text, title.isEmpty() ? productName() : title, icon, buttons, defaultButton});
}

void Program::EndProgram()
{
    if (ended_) return;
    ended_ = true;
    ini.FlushAll();
    if (onEndProgram) onEndProgram();
    // Only a running event loop is told to end; outside one (start-up before the
    // loop, tests) the caller sees ended() and stops by itself.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

}  // namespace core
