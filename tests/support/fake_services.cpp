/*
 * Fakes of the platform services that record each call and then answer it from a queue the test
 * filled, from a handler it set, or from a fixed default when neither is given. Each prompter
 * method records the request first (the colour dialog excepted), then takes the front of its own
 * queue, so answers are used up in the order the code asks. The runner, network and printer can
 * hand a call on to a handler or to a real object, after recording it. `services` bundles one of
 * each fake, with the runner chosen per call.
 */
#include "fake_services.h"

#include <QFile>
#include <QTextDocument>

namespace fakes {

namespace {
platform::Answer defaultAnswer(const platform::Message& m)
{
    using platform::Answer;
    using platform::Buttons;
    // `defaultButton` counts from 1: button 2 or 3 is picked by number, and any other value, 0
    // included, gives the first button. For example, YesNoCancel with 2 gives No, and with 4 gives
    // Yes.
    const int i = m.defaultButton;
    switch (m.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return i == 2 ? Answer::Cancel : Answer::Ok;
    case Buttons::YesNo: return i == 2 ? Answer::No : Answer::Yes;
    case Buttons::YesNoCancel: return i == 3 ? Answer::Cancel : i == 2 ? Answer::No : Answer::Yes;
    case Buttons::RetryCancel: return i == 2 ? Answer::Cancel : Answer::Retry;
    case Buttons::AbortRetryIgnore: return i == 3 ? Answer::Ignore : i == 2 ? Answer::Retry : Answer::Abort;
    }
    // Only reached for a `buttons` value outside the cases above.
    return Answer::Ok;
}
}  // namespace

platform::Answer FakePrompter::message(const platform::Message& m)
{
    messages.push_back(m);
    // The hook runs after the message is recorded, so it already finds the message in `messages`.
    if (onMessage) onMessage(m);
    if (answers.empty()) return defaultAnswer(m);
    const platform::Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> FakePrompter::input(const QString& prompt, const QString& title, const QString& initial)
{
    inputAsks.push_back({prompt, title, initial});
    // An empty queue answers as a cancelled box. A queued nullopt answers the same way, but only
    // that one time.
    if (inputs.empty()) return std::nullopt;
    std::optional<QString> a;
    a.swap(inputs.front());
    inputs.pop_front();
    return a;
}

QString FakePrompter::openFile(const QString& title, const QString& startFolder, const QString& filter)
{
    fileAsks.push_back({title, startFolder, filter});
    // An empty string stands for a dialog the user cancelled.
    if (files.empty()) return {};
    QString a = files.front();
    files.pop_front();
    return a;
}

QString FakePrompter::chooseFolder(const QString& title, const QString& startFolder)
{
    // A folder dialog has no filter, so its record holds an empty one.
    folderAsks.push_back({title, startFolder, QString()});
    if (folders.empty()) return {};
    QString a = folders.front();
    folders.pop_front();
    return a;
}

// Nothing is recorded here, and the initial colour is not used.
std::optional<QColor> FakePrompter::chooseColour(const QColor&)
{
    if (colours.empty()) return std::nullopt;
    auto a = colours.front();
    colours.pop_front();
    return a;
}

QStringList FakePrompter::texts() const
{
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}

platform::ProcessResult FakeRunner::run(const platform::ProcessRequest& request,
                                        const std::function<void()>& pump, int)
{
    requests.push_back(request);
    // The pump runs once, before the answer. The slice length is not used.
    if (pump) pump();
    if (!handler) return {false, false, -1, QStringLiteral("No such file or directory")};
    return handler(request);
}

platform::ProcessResult FakeRunner::runStreamed(const platform::ProcessRequest& request,
                                                const std::function<void(QByteArrayView)>& output,
                                                const std::function<void()>& pump, int)
{
    requests.push_back(request);
    if (pump) pump();
    QFile file(request.stdoutFile);
    if (streamHandler) {
        // Each piece is written and flushed to the output file before `output` sees it, so the
        // file already holds it when the caller reacts.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        return streamHandler(request, [&](QByteArrayView piece) {
            file.write(piece.data(), piece.size());
            file.flush();
            output(piece);
        });
    }
    if (!handler) return {false, false, -1, QStringLiteral("No such file or directory")};
    const platform::ProcessResult result = handler(request);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // A 10,000-byte file with `streamPiece` 4096 goes out as 4096, 4096 and 1808 bytes, with
        // the pump run after each piece. A file that cannot be opened gives no output, but the
        // handler's result is still returned.
        for (qsizetype at = 0; at < bytes.size(); at += streamPiece) {
            output(QByteArrayView(bytes).sliced(at, std::min(streamPiece, bytes.size() - at)));
            if (pump) pump();
        }
    }
    return result;
}

platform::HttpReply FakeNetwork::get(const QString& url, int connectTimeoutMs, int receiveTimeoutMs,
                                     int wholeTimeoutMs, qint64 maxBytes)
{
    // The request is recorded before it is forwarded, so requests handed to a real network are
    // counted too.
    urls.push_back(url);
    limits.push_back(maxBytes);
    timeouts.push_back({connectTimeoutMs, receiveTimeoutMs, wholeTimeoutMs});
    if (forward) return forward->get(url, connectTimeoutMs, receiveTimeoutMs, wholeTimeoutMs, maxBytes);
    if (!handler) return {false, 0, {}, QStringLiteral("Host not found")};
    platform::HttpReply reply = handler(url);
    // A body exactly `maxBytes` long passes. With a limit of 100, a 101-byte body comes back
    // failed, empty and marked too large.
    if (reply.body.size() > maxBytes) {
        reply.ok = false;
        reply.body.clear();
        reply.errorText = QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
        reply.tooLarge = true;
    }
    return reply;
}

bool FakePrinter::print(QTextDocument& document, int leftTwips, int topTwips, int rightTwips, int bottomTwips)
{
    // The count and the text are taken before forwarding, so they also hold for real prints.
    ++printed;
    lastText = document.toPlainText();
    if (forward) return forward->print(document, leftTwips, topTwips, rightTwips, bottomTwips);
    return succeed;
}

bool FakeDesktop::moveToTrash(const QString& path, QString* errorText)
{
    // A failure set by the test touches neither the real trash nor `trashed`.
    if (!trashSucceeds) {
        if (errorText) *errorText = trashError;
        return false;
    }
    // With the real trash, a path is recorded only once the move has succeeded.
    if (realTrash && !platform::QtDesktop().moveToTrash(path, errorText)) return false;
    trashed << path;
    return true;
}

platform::Services FakeServices::services(bool realProcesses)
{
    platform::ProcessRunner& r = realProcesses ? static_cast<platform::ProcessRunner&>(realRunner)
                                               : static_cast<platform::ProcessRunner&>(runner);
    return {prompter, r, network, clock, beeper, printer, desktop, screens};
}

}  // namespace fakes
