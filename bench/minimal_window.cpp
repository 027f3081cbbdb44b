// The warm start's yardstick: the least a Qt Widgets program does before the
// user sees a window, a main window of the program's size with a label, shown
// and painted.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A minimal Qt window")));
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
