// A request to end the program from outside (SIGTERM: a logout, a shutdown,
// `kill`) turned into a Qt signal on the main thread, so that the program can
// end the way a close of its window does instead of dying where it stands.
#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace platform {

// One at a time; while it lives SIGTERM is caught, afterwards it is handled
// as it was before.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

signals:
    void received();

private:
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction before_ {};
};

}  // namespace platform
