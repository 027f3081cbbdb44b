// Gallivex: a front-end for the MAME emulator.
#include "app/services/program.h"
#include "platform/qt_services.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Program::productName());
    platform::QtServices qt;
    Program prog(qt.services());
    QMainWindow window;
    window.setWindowTitle(Program::productName());
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
