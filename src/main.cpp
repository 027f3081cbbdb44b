// Gallivex: program start.
#include "app/start_up.h"
#include "core/program.h"
#include "platform/application.h"
#include "platform/qt_services.h"

using core::Program;

int main(int argc, char* argv[])
{
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gallivex"));
    platform::QtServices services;
    Program program(services.services());
    if (!program.startUp().Main()) return 0;
    return QApplication::exec();
}
