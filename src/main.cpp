// Gallivex: program start.
#include "core/program.h"
#include "platform/application.h"
#include "platform/qt_services.h"
#include "program_run.h"

// Creates the application, names it, builds the services the program receives, and returns
// RunProgram's result as the exit code.
int main(int argc, char* argv[])
{
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gallivex"));
    platform::QtServices services;
    core::Program program(services.services());
    return RunProgram(app, program);
}
