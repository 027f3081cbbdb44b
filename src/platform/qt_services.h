// The production side of the platform seam: Qt widgets, QProcess, QNetworkAccessManager.
#pragma once

#include "platform/services.h"

#include <memory>

class QProcess;

namespace platform {

class QtPrompter : public Prompter {
public:
    Answer message(const Message& m) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial) override;
    QString openFile(const QString& title, const QString& startFolder, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
};

class QtProcessRunner : public ProcessRunner {
public:
    QtProcessRunner();
    ~QtProcessRunner() override;
    ProcessResult run(const ProcessRequest& request, const std::function<void()>& pump,
                      int sliceMs) override;
    ProcessResult runStreamed(const ProcessRequest& request, const std::function<void(QByteArrayView)>& output,
                              const std::function<void()>& pump, int sliceMs) override;
    bool startAhead(const ProcessRequest& request) override;
    void dropAhead() override;

private:
    // The process started ahead for `request` (a run to files, never a piped
    // one), else a new one started now;
    // null (and why) when it could not be started.
    std::unique_ptr<QProcess> launch(const ProcessRequest& request, bool piped, QString* error);
    std::unique_ptr<QProcess> ahead_;
    ProcessRequest aheadRequest_;
};

class QtNetwork : public Network {
public:
    HttpReply get(const QString& url, int connectTimeoutMs, int receiveTimeoutMs, int wholeTimeoutMs,
                  qint64 maxBytes) override;
};

class SystemClock : public Clock {
public:
    SystemClock();
    QDateTime now() const override;
    qint64 msecsSinceStart() const override;

private:
    qint64 startMs_;
};

class QtBeeper : public Beeper {
public:
    void beep(int frequencyHz, int durationMs) override;
};

class QtPrinter : public Printer {
public:
    QtPrinter() = default;
    // Prints into this PDF file instead of on the default printer (tests).
    explicit QtPrinter(QString pdfFile) : pdfFile_(std::move(pdfFile)) {}
    bool print(QTextDocument& document, int leftTwips, int topTwips, int rightTwips,
               int bottomTwips) override;

private:
    QString pdfFile_;
};

class QtDesktop : public Desktop {
public:
    bool openUrl(const QString& urlOrPath) override;
    bool moveToTrash(const QString& path, QString* errorText) override;
};

class QtScreens : public Screens {
public:
    int count() const override;
    std::vector<DisplayMode> displayModes() const override;
};

// Owns one of each production service and hands out the Services bundle.
class QtServices {
public:
    QtServices();
    Services& services() { return services_; }

private:
    QtPrompter prompter_;
    QtProcessRunner runner_;
    QtNetwork network_;
    SystemClock clock_;
    QtBeeper beeper_;
    QtPrinter printer_;
    QtDesktop desktop_;
    QtScreens screens_;
    Services services_;
};

}  // namespace platform
