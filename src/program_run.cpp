#include "program_run.h"

#include "app/start_up.h"
#include "core/program.h"
#include "platform/application.h"
#include "shell/frm_main.h"

#include <QCoreApplication>
#include <QEvent>

int RunProgram(platform::Application& app, core::Program& program)
{
    const int status = program.startUp().Main() ? app.exec() : 0;
    // However the run ended, the main window goes now, and with it the picture
    // reads it began, which stop and are joined as it is freed: a start
    // abandoned after the window's load closed it without the event loop that
    // frees a closed window, and nothing may go on reading as the program ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete program.mainWindow;
    return status;
}
