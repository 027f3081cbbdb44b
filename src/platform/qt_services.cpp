#include "platform/qt_services.h"

#include "platform/window_keys.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QMessageBox::StandardButtons toQt(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// The buttons of a set in the order the user reads them, for the default-button index.
std::vector<QMessageBox::StandardButton> order(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {QMessageBox::Ok};
    case Buttons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case Buttons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case Buttons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    case Buttons::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    }
    return {QMessageBox::Ok};
}

Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Cancel;
    }
}

}  // namespace

Answer QtPrompter::message(const Message& m)
{
    const KeysBackToOpener keysBack;
    QMessageBox box(keysBack.opener());
    box.setWindowTitle(m.title);
    // Messages break lines with CR LF or a lone CR; a Qt label breaks only at LF.
    QString text = m.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    switch (m.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    box.setStandardButtons(toQt(m.buttons));
    const auto buttons = order(m.buttons);
    const size_t index = static_cast<size_t>(std::max(1, m.defaultButton) - 1);
    box.setDefaultButton(buttons[std::min(index, buttons.size() - 1)]);
    return fromQt(box.exec());
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title,
                                         const QString& initial)
{
    const KeysBackToOpener keysBack;
    bool ok = false;
    const QString text =
        QInputDialog::getText(keysBack.opener(), title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return text;
}

QString QtPrompter::openFile(const QString& title, const QString& startFolder, const QString& filter)
{
    const KeysBackToOpener keysBack;
    return QFileDialog::getOpenFileName(keysBack.opener(), title, startFolder, filter);
}

QString QtPrompter::chooseFolder(const QString& title, const QString& startFolder)
{
    const KeysBackToOpener keysBack;
    return QFileDialog::getExistingDirectory(keysBack.opener(), title, startFolder);
}

std::optional<QColor> QtPrompter::chooseColour(const QColor& initial)
{
    const KeysBackToOpener keysBack;
    const QColor c = QColorDialog::getColor(initial, keysBack.opener());
    if (!c.isValid()) return std::nullopt;
    return c;
}

namespace {

// Everything of a run but its standard output.
void prepareProcess(QProcess& process, const ProcessRequest& request)
{
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    process.setWorkingDirectory(request.workingFolder);
    if (!request.extraEnvironment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& pair : request.extraEnvironment) {
            const qsizetype eq = pair.indexOf('=');
            if (eq > 0) env.insert(pair.left(eq), pair.mid(eq + 1));
        }
        process.setProcessEnvironment(env);
    }
    process.setStandardInputFile(QProcess::nullDevice());
    // What the program starts works for it alone: when the program ends, also
    // killed, the process is sent SIGTERM instead of writing on for nobody.
    // MAME's listing and verify runs end on it; a MAME running a machine takes
    // it as a request and goes on until its window is closed, so a game is
    // never ended without its saves. Runs in the new process before exec.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);  // the program ended before the request took
    });
}

// One output of a run, written by the runner with every write checked (a
// short write is no error to QFile, so the system's own answer is read).
class OutputFile {
public:
    explicit OutputFile(const QString& path) : path_(QFile::encodeName(path))
    {
        if (path_.isEmpty()) return;
        fd_ = ::open(path_.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) error_ = systemError(errno);
    }
    ~OutputFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    void add(const QByteArray& bytes)
    {
        received_ += bytes.size();
        const char* p = bytes.constData();
        qsizetype left = bytes.size();
        while (fd_ >= 0 && error_.isEmpty() && left > 0) {
            const ssize_t n = ::write(fd_, p, size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = systemError(n < 0 ? errno : ENOSPC);
                break;
            }
            p += n;
            left -= n;
        }
    }
    // Why not all of the output reached the file; empty when it did.
    QString finish()
    {
        if (fd_ < 0) return error_;
        if (::close(fd_) != 0 && error_.isEmpty()) error_ = systemError(errno);
        fd_ = -1;
        struct stat st {};
        const qint64 size = ::stat(path_.constData(), &st) == 0 ? qint64(st.st_size) : -1;
        if (error_.isEmpty() && size < received_)
            error_ = QStringLiteral("the file holds %1 of the %2 bytes written").arg(size).arg(received_);
        return error_;
    }

private:
    static QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }
    QByteArray path_;
    int fd_ = -1;
    qint64 received_ = 0;
    QString error_;
};

void endResult(QProcess& process, ProcessResult& result, bool killed, int timeLimitMs)
{
    result.crashed = killed || process.exitStatus() == QProcess::CrashExit;
    result.exitStatus = process.exitCode();
    if (killed)
        result.errorText = QStringLiteral("it did not end within %1 seconds").arg(timeLimitMs / 1000.0);
    else if (result.crashed)
        result.errorText = process.errorString();
}

}  // namespace

QtProcessRunner::QtProcessRunner() = default;

QtProcessRunner::~QtProcessRunner() { dropAhead(); }

std::unique_ptr<QProcess> QtProcessRunner::launch(const ProcessRequest& request, bool piped, QString* error)
{
    if (!piped && ahead_ && aheadRequest_ == request) return std::move(ahead_);
    dropAhead();
    auto process = std::make_unique<QProcess>();
    prepareProcess(*process, request);
    // Piped outputs are read by the caller; the others go straight to their files.
    if (request.stdoutFile.isEmpty())
        process->setStandardOutputFile(QProcess::nullDevice());
    else if (!piped)
        process->setStandardOutputFile(request.stdoutFile, QIODevice::Truncate);
    if (request.stderrFile.isEmpty())
        process->setStandardErrorFile(QProcess::nullDevice());
    else if (!piped)
        process->setStandardErrorFile(request.stderrFile, QIODevice::Truncate);
    process->start();
    if (!process->waitForStarted(-1)) {
        *error = process->errorString();
        return nullptr;
    }
    return process;
}

bool QtProcessRunner::startAhead(const ProcessRequest& request)
{
    QString error;
    ahead_ = launch(request, false, &error);
    aheadRequest_ = request;
    return ahead_ != nullptr;
}

void QtProcessRunner::dropAhead()
{
    if (!ahead_) return;
    if (ahead_->state() != QProcess::NotRunning) {
        ahead_->kill();
        ahead_->waitForFinished(-1);
    }
    ahead_.reset();
}

ProcessResult QtProcessRunner::run(const ProcessRequest& request, const std::function<void()>& pump,
                                   int sliceMs)
{
    ProcessResult result;
    // An output nobody wants goes nowhere; the others come through pipes.
    OutputFile out(request.stdoutFile), err(request.stderrFile);
    const std::unique_ptr<QProcess> started = launch(request, true, &result.errorText);
    if (!started) return result;
    QProcess& process = *started;
    const auto drain = [&] {
        out.add(process.readAllStandardOutput());
        err.add(process.readAllStandardError());
    };
    result.started = true;
    QElapsedTimer elapsed;
    elapsed.start();
    bool killed = false;
    while (!process.waitForFinished(sliceMs)) {
        drain();
        if (process.state() == QProcess::NotRunning) break;
        if (request.timeLimitMs > 0 && elapsed.elapsed() >= request.timeLimitMs) {
            process.kill();
            process.waitForFinished(-1);
            killed = true;
            break;
        }
        if (pump) pump();
    }
    drain();
    endResult(process, result, killed, request.timeLimitMs);
    const QString outError = out.finish(), errError = err.finish();
    result.outputError = outError.isEmpty() ? errError : outError;
    return result;
}

ProcessResult QtProcessRunner::runStreamed(const ProcessRequest& request,
                                           const std::function<void(QByteArrayView)>& output,
                                           const std::function<void()>& pump, int sliceMs)
{
    // How often the file is read while the program runs.
    constexpr int kPollMs = 10;
    ProcessResult result;
    const std::unique_ptr<QProcess> started = launch(request, false, &result.errorText);
    if (!started) return result;
    QProcess& process = *started;
    result.started = true;
    QFile written(request.stdoutFile);
    const bool reading = written.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QByteArray buffer(qsizetype(1) << 20, Qt::Uninitialized);
    auto deliver = [&] {
        if (!reading) return;
        qint64 n;
        while ((n = written.read(buffer.data(), buffer.size())) > 0)
            if (output) output(QByteArrayView(buffer.constData(), n));
    };
    QElapsedTimer slice, elapsed;
    slice.start();
    elapsed.start();
    bool killed = false;
    while (!process.waitForFinished(kPollMs)) {
        if (process.state() == QProcess::NotRunning) break;
        deliver();
        if (!killed && request.timeLimitMs > 0 && elapsed.elapsed() >= request.timeLimitMs) {
            process.kill();
            killed = true;
        }
        if (slice.elapsed() >= sliceMs) {
            if (pump) pump();
            slice.restart();
        }
    }
    deliver();
    endResult(process, result, killed, request.timeLimitMs);
    return result;
}

HttpReply QtNetwork::get(const QString& url, int connectTimeoutMs, int receiveTimeoutMs, int wholeTimeoutMs,
                         qint64 maxBytes)
{
    HttpReply out;
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    // The connection may take the connect time-out; once the request is sent,
    // each wait for the answer (its header, then each part of its body) the
    // receive time-out. Qt's own transfer time-out runs from the request's
    // start and overlooks the header, so it is not used.
    QTimer connecting, receiving, whole;
    for (QTimer* t : {&connecting, &receiving, &whole}) {
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, reply, &QNetworkReply::abort);
    }
    const auto answering = [&] {
        connecting.stop();
        receiving.start(receiveTimeoutMs);
    };
    QObject::connect(reply, &QNetworkReply::requestSent, &receiving, answering);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &receiving, answering);
    QObject::connect(reply, &QNetworkReply::readyRead, &receiving, answering);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The announced length, or what has come so far, past the limit ends it.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        if (out.tooLarge || (received <= maxBytes && total <= maxBytes)) return;
        out.tooLarge = true;
        reply->abort();
    });
    connecting.start(connectTimeoutMs);
    whole.start(wholeTimeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (out.tooLarge) {
        out.errorText = QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
    } else if (reply->error() == QNetworkReply::NoError && out.status >= 200 && out.status < 300) {
        out.ok = true;
        out.body = reply->readAll();
    } else {
        out.errorText = reply->errorString();
    }
    reply->disconnect();
    reply->deleteLater();
    return out;
}

SystemClock::SystemClock() : startMs_(QDateTime::currentMSecsSinceEpoch()) {}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::msecsSinceStart() const { return QDateTime::currentMSecsSinceEpoch() - startMs_; }

void QtBeeper::beep(int, int durationMs)
{
    // Desktops have no tone generator for us; the bell and the tone's length keep the rhythm.
    QApplication::beep();
    QThread::msleep(static_cast<unsigned long>(std::max(0, durationMs)));
}

bool QtPrinter::print(QTextDocument& document, int leftTwips, int topTwips, int rightTwips,
                      int bottomTwips)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!pdfFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile_);
    }
    if (!printer.isValid()) return false;
    // With no printer installed Qt falls back to PDF output without a file name:
    // the print would silently go nowhere.
    if (printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName().isEmpty()
                                                          : printer.outputFileName().isEmpty())
        return false;
    // 1440 twips to the inch, 25.4 mm to the inch.
    auto mm = [](int twips) { return twips * 25.4 / 1440.0; };
    printer.setPageMargins(QMarginsF(mm(leftTwips), mm(topTwips), mm(rightTwips), mm(bottomTwips)),
                           QPageLayout::Millimeter);
    document.print(&printer);
    const QPrinter::PrinterState state = printer.printerState();
    return state != QPrinter::Error && state != QPrinter::Aborted;
}

bool QtDesktop::openUrl(const QString& urlOrPath)
{
    const QUrl url = urlOrPath.contains("://") ? QUrl(urlOrPath) : QUrl::fromLocalFile(urlOrPath);
    return QDesktopServices::openUrl(url);
}

bool QtDesktop::moveToTrash(const QString& path, QString* errorText)
{
    QFile file(path);
    if (!file.moveToTrash()) {
        if (errorText) *errorText = file.errorString();
        return false;
    }
    const QString moved = file.fileName();
    if (QFileInfo(moved).isAbsolute()) return true;
    // Qt 6.4 reports success when it cannot set up the trash folder, having
    // moved the entry into "files" under the working folder (and its note into
    // "info"). Put it back and report the failure.
    const QFileInfo at(moved);
    const QDir files = at.absoluteDir();
    const QString info = files.absoluteFilePath(QStringLiteral("../info"));
    QFile::remove(info + u'/' + at.fileName() + QStringLiteral(".trashinfo"));
    const bool restored = QDir().rename(at.absoluteFilePath(), path);
    QDir().rmdir(info);
    QDir().rmdir(files.absolutePath());
    if (errorText)
        *errorText = restored ? QStringLiteral("The trash folder cannot be set up")
                              : QStringLiteral("The trash folder cannot be set up; the entry is now %1")
                                    .arg(at.absoluteFilePath());
    return false;
}

int QtScreens::count() const { return static_cast<int>(QGuiApplication::screens().size()); }

std::vector<DisplayMode> QtScreens::displayModes() const
{
    std::vector<DisplayMode> modes;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QSize size = screen->size() * screen->devicePixelRatio();
        // A 24-bit X display keeps its pixels in 32 bits: that is the full-colour mode.
        const int bits = screen->depth() >= 24 ? 32 : screen->depth();
        modes.push_back({size.width(), size.height(), static_cast<int>(screen->refreshRate()), bits});
    }
    return modes;
}

QtServices::QtServices()
    : services_{prompter_, runner_, network_, clock_, beeper_, printer_, desktop_, screens_}
{
}

}  // namespace platform
