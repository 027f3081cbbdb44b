#include "program_run.h"

#include "app/start_up.h"
#include "core/program.h"
#include "platform/application.h"

int RunProgram(platform::Application& app, core::Program& program)
{
    if (!program.startUp().Main()) return 0;
    return app.exec();
}
