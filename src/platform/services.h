// The seam between Gallivex and the desktop it runs on. Everything that shows a
// dialog, starts a process, touches the network, the trash, the printer, the
// speaker or the clock goes through one of these interfaces, so that tests can
// script the answers and record the calls (tests/support/fake_services.h).
#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QTextDocument;
class QWidget;

namespace platform {

// Message box icons, button sets and answers as the program's dialogs use them.
enum class Icon { None, Information, Question, Exclamation, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    // Which button has the focus: 1 = first, 2 = second, 3 = third.
    int defaultButton = 1;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer message(const Message& m) = 0;
    // The text typed, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& initial) = 0;
    // A file to open; empty when cancelled. `filter` is a Qt name filter ("Executables (*)").
    virtual QString openFile(const QString& title, const QString& startFolder,
                             const QString& filter) = 0;
    // A folder; empty when cancelled.
    virtual QString chooseFolder(const QString& title, const QString& startFolder) = 0;
    // A colour; nothing when cancelled.
    virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;
};

// One run of an outside program. Never a shell: `program` is started with
// `arguments` as they are, one argument each.
struct ProcessRequest {
    QString program;
    QStringList arguments;
    QString workingFolder;
    QString stdoutFile;  // empty: discarded
    QString stderrFile;  // empty: discarded
    QStringList extraEnvironment;  // "NAME=value" added to the inherited environment
    bool minimised = true;         // the window style the caller asked for (informational on Linux)
    int timeLimitMs = 0;           // 0: wait as long as it runs; otherwise it is killed after this long
    bool operator==(const ProcessRequest&) const = default;
};

struct ProcessResult {
    bool started = false;
    bool crashed = false;
    int exitStatus = -1;
    QString errorText;  // why it could not be started or waited for
    // Why the output did not all reach its files (a full disk); empty when it did.
    QString outputError{};
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Runs the request and returns when the process has ended. `pump` is called
    // every `sliceMs` milliseconds while it runs, to let pending input through.
    // A process killed at its time limit counts as crashed, and errorText says so.
    // The output files are written by the runner, every write checked, since a
    // program such as MAME ends with status 0 when its own writes fail.
    virtual ProcessResult run(const ProcessRequest& request, const std::function<void()>& pump,
                              int sliceMs) = 0;
    // The same run, with what the program has written to `request.stdoutFile`
    // so far handed to `output` in pieces while it runs (checked every few
    // milliseconds; `pump` every `sliceMs`). The program writes its file at its
    // own pace and never waits for the reader. Returns after the last piece.
    virtual ProcessResult runStreamed(const ProcessRequest& request,
                                      const std::function<void(QByteArrayView)>& output,
                                      const std::function<void()>& pump, int sliceMs) = 0;
    // Starts the request at once for a run of the very same request to come:
    // that run then waits for this process instead of starting another, and a
    // run of any other request stops it first. False when nothing was started.
    virtual bool startAhead(const ProcessRequest& request)
    {
        (void)request;
        return false;
    }
    // Stops a process started ahead that no run has taken, and waits for its end.
    virtual void dropAhead() {}
};

struct HttpReply {
    bool ok = false;     // a 2xx status and a complete body
    int status = 0;      // HTTP status, 0 when nothing arrived
    QByteArray body;
    QString errorText;
    bool tooLarge = false;  // the body would pass the limit asked for; none of it is kept
};

class Network {
public:
    virtual ~Network() = default;
    // GET with a time-out for making the connection, one for each wait for the
    // answer's bytes and one for the whole fetch, in milliseconds. A body
    // longer than `maxBytes` is not received further.
    virtual HttpReply get(const QString& url, int connectTimeoutMs, int receiveTimeoutMs, int wholeTimeoutMs,
                          qint64 maxBytes) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 msecsSinceStart() const = 0;
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep(int frequencyHz, int durationMs) = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    // Prints the document on the default printer with margins in twips; false on failure.
    virtual bool print(QTextDocument& document, int leftTwips, int topTwips, int rightTwips,
                       int bottomTwips) = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool openUrl(const QString& urlOrPath) = 0;
    // Moves a file or folder to the trash; false (and nothing deleted) on failure.
    virtual bool moveToTrash(const QString& path, QString* errorText) = 0;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    int bitsPerPixel = 32;
};

class Screens {
public:
    virtual ~Screens() = default;
    virtual int count() const = 0;
    virtual std::vector<DisplayMode> displayModes() const = 0;
};

// The whole seam, passed by reference to the program object.
struct Services {
    Prompter& prompter;
    ProcessRunner& runner;
    Network& network;
    Clock& clock;
    Beeper& beeper;
    Printer& printer;
    Desktop& desktop;
    Screens& screens;
};

}  // namespace platform
