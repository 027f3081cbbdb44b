/*
 * Program messages go through the platform prompter, titled with the product name by default;
 * EndProgram runs once, flushing the ini before the window hook and the event loop's end.
 */
#include "app/services/program.h"

#include "app/services/exec_cmd.h"

#include <QCoreApplication>

Program::Program(platform::Services& s) : services(s), runner_(std::make_unique<app::Runner>(*this)) {}

Program::~Program() { ini.FlushAll(); }

platform::Answer Program::MsgBox(const QString& text, platform::Icon icon, platform::Buttons buttons,
                                 int defaultButton, const QString& title)
{
    return services.prompter.message(
        {text, title.isEmpty() ? productName() : title, icon, buttons, defaultButton});
}

void Program::EndProgram()
{
    // A second call neither flushes nor runs the hook again.
    if (ended_) return;
    ended_ = true;
    ini.FlushAll();
    if (onEndProgram) onEndProgram();
    // Without an application object there is no event loop to end.
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}
