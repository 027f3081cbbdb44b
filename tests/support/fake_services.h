// Fakes of the platform seam: they script answers and record calls, so that no
// test ever blocks on a dialog, a process, the network or the printer.
#pragma once

#include "platform/services.h"
#include "platform/qt_services.h"

#include <array>
#include <deque>
#include <functional>
#include <vector>

namespace fakes {

class FakePrompter : public platform::Prompter {
public:
    // Every message shown, in order.
    std::vector<platform::Message> messages;
    // Answers given to the next message boxes, in order; when none is queued the
    // box's default button answers.
    std::deque<platform::Answer> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> files;
    std::deque<QString> folders;
    std::deque<std::optional<QColor>> colours;
    // What each file and folder dialog was opened with, in order.
    struct DialogAsk {
        QString title, startFolder, filter;
    };
    std::vector<DialogAsk> fileAsks;
    std::vector<DialogAsk> folderAsks;
    // Optional hook run when a message is shown (after it is recorded).
    std::function<void(const platform::Message&)> onMessage;

    platform::Answer message(const platform::Message& m) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override;
    QString openFile(const QString& title, const QString& startFolder, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;

    // The texts of all messages shown, for quick checks.
    QStringList texts() const;

    // Every input box shown, in order.
    struct InputAsk {
        QString prompt, title, initial;
    };
    std::vector<InputAsk> inputAsks;
};

class FakeRunner : public platform::ProcessRunner {
public:
    std::vector<platform::ProcessRequest> requests;
    // Answers a request; may write the request's output files. When unset, the
    // request is reported as not started.
    std::function<platform::ProcessResult(const platform::ProcessRequest&)> handler;
    // Answers a streamed request: hands the program's output to `output` in
    // pieces, which also go to the request's output file as a program's would.
    // When unset, a streamed request is answered by `handler`, and the output
    // file it wrote then goes out in `streamPiece`-byte pieces with the pump
    // called between them.
    std::function<platform::ProcessResult(const platform::ProcessRequest&,
                                          const std::function<void(QByteArrayView)>& output)>
        streamHandler;
    qsizetype streamPiece = 4096;
    platform::ProcessResult run(const platform::ProcessRequest& request, const std::function<void()>& pump,
                                int sliceMs) override;
    platform::ProcessResult runStreamed(const platform::ProcessRequest& request,
                                        const std::function<void(QByteArrayView)>& output,
                                        const std::function<void()>& pump, int sliceMs) override;
};

class FakeNetwork : public platform::Network {
public:
    std::vector<QString> urls;
    std::vector<qint64> limits;  // the size limit of each request
    std::vector<std::array<int, 3>> timeouts;  // the connect, receive and whole time-outs of each request
    std::function<platform::HttpReply(const QString&)> handler;
    // When set, the request is handed on to it (a real network in a test) and its answer counts.
    platform::Network* forward = nullptr;
    // A body longer than the limit comes back as the real network gives it: too large, empty.
    platform::HttpReply get(const QString& url, int connectTimeoutMs, int receiveTimeoutMs, int wholeTimeoutMs,
                            qint64 maxBytes) override;
};

class FakeClock : public platform::Clock {
public:
    QDateTime current = QDateTime(QDate(2026, 12, 12), QTime(12, 0));
    // The time since start; each reading moves it on by `step` (a run that takes time).
    mutable qint64 elapsed = 0;
    qint64 step = 0;
    QDateTime now() const override { return current; }
    qint64 msecsSinceStart() const override
    {
        const qint64 t = elapsed;
        elapsed += step;
        return t;
    }
};

class FakeBeeper : public platform::Beeper {
public:
    std::vector<std::pair<int, int>> beeps;
    void beep(int frequencyHz, int durationMs) override { beeps.emplace_back(frequencyHz, durationMs); }
};

class FakePrinter : public platform::Printer {
public:
    int printed = 0;
    bool succeed = true;
    QString lastText;
    // When set, the print is handed on to it (a real printer in a test) and its answer counts.
    platform::Printer* forward = nullptr;
    bool print(QTextDocument& document, int leftTwips, int topTwips, int rightTwips, int bottomTwips) override;
};

class FakeDesktop : public platform::Desktop {
public:
    QStringList opened;
    QStringList trashed;
    bool trashSucceeds = true;
    QString trashError = QStringLiteral("The trash is not available");  // what a failed move says
    // The desktop's own trash (under $XDG_DATA_HOME/Trash) instead of a record
    // only; a test points XDG_DATA_HOME at a temporary folder first.
    bool realTrash = false;
    bool openSucceeds = true;
    bool openUrl(const QString& urlOrPath) override
    {
        opened << urlOrPath;
        return openSucceeds;
    }
    bool moveToTrash(const QString& path, QString* errorText) override;
};

class FakeScreens : public platform::Screens {
public:
    int monitors = 1;
    std::vector<platform::DisplayMode> modes{{1024, 768, 60}, {1920, 1080, 60}};
    int count() const override { return monitors; }
    std::vector<platform::DisplayMode> displayModes() const override { return modes; }
};

// One of each fake. `realProcesses` makes the runner the production one, for
// tests that run the real MAME or a fake MAME script.
struct FakeServices {
    FakePrompter prompter;
    FakeRunner runner;
    platform::QtProcessRunner realRunner;
    FakeNetwork network;
    FakeClock clock;
    FakeBeeper beeper;
    FakePrinter printer;
    FakeDesktop desktop;
    FakeScreens screens;
    platform::Services services(bool realProcesses = false);
};

}  // namespace fakes
