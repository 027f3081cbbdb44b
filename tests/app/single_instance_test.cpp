// The single-instance channel: where it meets, who may answer, a copy asked to
// end; and what the first copy does with a second copy's show request: the
// window in front, and above it the dialogs open over it, the modal one taking
// the keys.
#include "app/channel_listener.h"
#include "app/single_instance.h"
#include "platform/termination_signal.h"
#include "refused_thread.h"
#include "running_copy.h"
#include "test_env.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The top-level widgets in the order they were raised.
class RaiseOrder : public QObject {
public:
    RaiseOrder() { qApp->installEventFilter(this); }
    ~RaiseOrder() override { qApp->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::ZOrderChange && w && w->isWindow()) names << w->objectName();
        return false;
    }
};

QWidget* Named(QWidget* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

struct FrontCase {
    const char* what;
    // Opens the dialogs over the shown window; gives the parentless ones to `own`.
    std::function<void(QWidget& window, std::vector<std::unique_ptr<QWidget>>& own)> open;
    QStringList raised;
    QString active;
};

using Answer = app::SingleInstance::Answer;

// Whether `path` is a socket (not following a link).
bool IsSocket(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Another user's listener where a channel named `name` in the shared temporary
// folder would be: it answers every start that it has shown its window.
class Squatter {
public:
    explicit Squatter(const QString& name)
    {
        QLocalServer::removeServer(name);
        listening = server_.listen(name);
        QObject::connect(&server_, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* s = server_.nextPendingConnection()) {
                ++connections;
                s->write("ok\n");
                s->flush();
                s->disconnectFromServer();
            }
        });
    }
    bool listening = false;
    int connections = 0;

private:
    QLocalServer server_;
};

// Asks from a thread of its own, so that this thread lets the answer through.
Answer AskBesideEvents(app::SingleInstance& start, int timeoutMs = 3000)
{
    std::atomic<bool> done{false};
    Answer answer = Answer::None;
    std::thread asking([&] {
        answer = start.AskRunningCopyToShow(7, timeoutMs);
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    asking.join();
    QCoreApplication::processEvents();
    return answer;
}

// The channel and its lock meet in the user's own runtime folder, named by the
// user's id: a listener of another user's in the shared temporary folder, under
// the name the channel had there, receives nothing, and a start is answered by
// the user's own copy. A session with a runtime folder of its own has its own
// running copy.
TEST(SingleInstanceChannel, MeetsInTheUsersOwnFolderWhereNobodyElseAnswers)
{
    testenv::ensureApp();
    QTemporaryDir session, otherSession;
    ASSERT_EQ(QFile::permissions(session.path()) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    const QString name = "gallivex-channel-" + QString::number(QCoreApplication::applicationPid());
    Squatter squatter(name);
    ASSERT_TRUE(squatter.listening);

    // A session's running copy, and a later start there: shown by that copy alone.
    const auto startIn = [&](const QString& folder, int& shown) {
        auto first = std::make_unique<app::SingleInstance>(name, folder);
        EXPECT_TRUE(first->TryBecomePrimary());
        first->onShowRequest = [&shown](quint32) { ++shown; };
        app::SingleInstance later(name, folder);
        EXPECT_FALSE(later.TryBecomePrimary());
        EXPECT_EQ(AskBesideEvents(later), Answer::Shown);
        return first;
    };
    int shown = 0, otherShown = 0;
    const auto first = startIn(session.path(), shown);
    EXPECT_TRUE(IsSocket(session.path() + "/" + name));
    EXPECT_TRUE(QFile::exists(session.path() + "/" + name + ".lock"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(squatter.connections, 0) << "another user's listener received the start";

    // Another session: a copy of its own, and its starts are its own.
    const auto otherFirst = startIn(otherSession.path(), otherShown);
    EXPECT_EQ(otherShown, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(squatter.connections, 0);
}

// The channel's name is the user's id, whatever the environment says; its
// folder is the user's runtime folder only where that is the user's own and
// closed to everyone else.
TEST(SingleInstanceChannel, IsNamedByTheUsersIdInAFolderOfTheUsersOwn)
{
    const QByteArray user = qgetenv("USER"), runtime = qgetenv("XDG_RUNTIME_DIR"), temp = qgetenv("TMPDIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    const auto restore = qScopeGuard([&] {
        qputenv("USER", user);
        if (hadRuntime) qputenv("XDG_RUNTIME_DIR", runtime);
        else qunsetenv("XDG_RUNTIME_DIR");
        if (hadTemp) qputenv("TMPDIR", temp);
        else qunsetenv("TMPDIR");
    });
    const QString byId = "Gallivex-" + QString::number(::geteuid());
    qputenv("USER", "someone-else");
    EXPECT_EQ(app::DefaultInstanceName(), byId);
    qunsetenv("USER");
    EXPECT_EQ(app::DefaultInstanceName(), byId);

    QTemporaryDir root;
    const QString own = root.path() + "/own", open = root.path() + "/open", link = root.path() + "/link",
                  others = root.path() + "/others";
    ASSERT_TRUE(QDir().mkdir(own));
    ASSERT_TRUE(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_TRUE(QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                QFile::ExeOther));
    ASSERT_TRUE(QFile::link(own, link));
    ASSERT_TRUE(QDir().mkdir(others));
    ASSERT_TRUE(QFile::setPermissions(others, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Only the superuser can give a folder to someone else.
    const bool othersOwned = ::geteuid() == 0 && ::chown(QFile::encodeName(others).constData(), 65534, 65534) == 0;

    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own));
    EXPECT_EQ(app::UserRuntimeFolder(), own);
    for (const QString& refused : {open, link, others}) {
        if (refused == others && !othersOwned) continue;
        SCOPED_TRACE(refused.toStdString());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(refused));
        const QString folder = app::UserRuntimeFolder();
        EXPECT_NE(folder, refused);
        EXPECT_NE(folder, own) << "the link was followed";
        // Where there is one, it is the user's own and closed to others.
        if (!folder.isEmpty()) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_uid, ::geteuid());
            EXPECT_EQ(st.st_mode & 077, 0u);
        }
    }

    // No runtime folder of the user's at all (the one the temporary folder
    // would give taken by a link): none, and a start with none runs on its
    // own, leaving nothing anywhere.
    const QString temporary = root.path() + "/tmp";
    ASSERT_TRUE(QDir().mkdir(temporary));
    ASSERT_TRUE(QFile::link(own, temporary + "/runtime-" + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name)));
    qputenv("TMPDIR", QFile::encodeName(temporary));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
    EXPECT_EQ(app::UserRuntimeFolder(), "");
    const auto everything = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList before = QDir(temporary).entryList(everything);
    app::SingleInstance alone(byId);
    EXPECT_TRUE(alone.TryBecomePrimary());
    app::SingleInstance another(byId);
    EXPECT_TRUE(another.TryBecomePrimary());
    EXPECT_EQ(QDir(temporary).entryList(everything), before);
    EXPECT_TRUE(QDir(own).isEmpty(everything));
}

// A copy asked to end takes no hand-over from that moment: it tells every
// start so, one that asked while its thread was busy too, at once and
// whatever its own thread is doing (a slow save); and the start waits for its
// end, however long, then goes on as the only copy.
TEST(SingleInstanceChannel, ACopyAskedToEndTellsEveryStartAndKeepsItWaitingForItsEnd)
{
    testenv::ensureApp();
    QTemporaryDir session;
    const QString name = "gallivex-ending";
    {
        // Asked to end, its thread free: told so at once; its end takes
        // longer than any wait of a start's, and the start waits for it all the same.
        testenv::RunningCopy copy(name, session.path());
        ASSERT_TRUE(copy.primary());
        copy.endAfter(testenv::kLongerThanAnyWaitOfAStartMs);
        app::SingleInstance start(name, session.path());
        EXPECT_FALSE(start.TryBecomePrimary());
        EXPECT_EQ(start.AskRunningCopyToShow(0, 3000), Answer::Ending);
        start.WaitForEndingCopy();
        EXPECT_TRUE(copy.ended()) << "the start stopped waiting before the copy had ended";
        EXPECT_TRUE(start.TryBecomePrimary());
        EXPECT_FALSE(copy.shown());
    }
    {
        // A start asks while the copy's thread is busy; the copy is then
        // asked to end and stays busy longer than a start waits for an
        // answer; another start asks meanwhile. Before its end the copy lets
        // events through: the request it took before it was asked to end
        // shows nothing either.
        testenv::RunningCopy copy(name, session.path());
        ASSERT_TRUE(copy.primary());
        copy.busyThenEnd(200, 1500);
        app::SingleInstance start(name, session.path()), later(name, session.path());
        EXPECT_EQ(start.AskRunningCopyToShow(0, 1000), Answer::Ending);
        EXPECT_EQ(later.AskRunningCopyToShow(0, 1000), Answer::Ending);
        EXPECT_FALSE(copy.ended());
        start.WaitForEndingCopy();
        EXPECT_TRUE(copy.ended());
        EXPECT_TRUE(start.TryBecomePrimary());
        EXPECT_FALSE(copy.shown());
    }
    {
        // Asked to end in this thread, the copy answers no request after, and
        // shows nothing, while this thread lets events through.
        app::SingleInstance copy(name, session.path());
        ASSERT_TRUE(copy.TryBecomePrimary());
        int shown = 0;
        copy.onShowRequest = [&](quint32) { ++shown; };
        copy.Retire();
        app::SingleInstance start(name, session.path());
        EXPECT_EQ(AskBesideEvents(start), Answer::Ending);
        EXPECT_EQ(shown, 0);
    }
    // Beside a copy that neither answers nor ends (this thread's, busy here),
    // a start is not answered and does not get the lock.
    app::SingleInstance busy(name, session.path());
    ASSERT_TRUE(busy.TryBecomePrimary());
    app::SingleInstance start(name, session.path());
    EXPECT_EQ(start.AskRunningCopyToShow(0, 300), Answer::None);
    EXPECT_FALSE(start.WaitToBecomePrimary(300));
}

// A start's request written by hand from a thread of its own, so that the test
// knows when it has gone; this thread handles no event meanwhile.
class RawStart {
public:
    explicit RawStart(const QString& channel)
        : thread_([this, channel] {
              QLocalSocket s;
              s.connectToServer(channel);
              if (s.waitForConnected(5000)) {
                  s.write(QByteArray(app::kShowRequest) + " 0\n");
                  s.waitForBytesWritten(5000);
                  sent = true;
                  while (!s.canReadLine() && s.waitForReadyRead(5000)) {
                  }
                  answer = s.readLine();
              }
              done = true;
          })
    {
    }
    ~RawStart() { thread_.join(); }
    // Waits, handling no event, until the copy has answered (or 5 s have gone by unanswered).
    QByteArray Answer()
    {
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return answer;
    }
    std::atomic<bool> sent{false}, done{false};

private:
    QByteArray answer;
    std::thread thread_;
};

// Waits, handling no event, until `done` (false after 20 s, long past any
// answer's due: the test then fails instead of hanging).
bool Until(const std::function<bool()>& done)
{
    for (int i = 0; i < 200000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return done();
}

// SIGTERM from outside, sent by a thread of its own; returns once it has
// arrived (its handler may run on any thread).
void OutsideTermArrived()
{
    { const testenv::OutsideTerm outside; }
    ASSERT_TRUE(Until([] { return platform::TerminationArrived(); }));
}

// The program's warnings while it lives.
class Warnings {
public:
    Warnings() : before_(qInstallMessageHandler(&Warnings::Take)) { Taken().clear(); }
    ~Warnings() { qInstallMessageHandler(before_); }
    QStringList said() const { return Taken(); }

private:
    static QStringList& Taken()
    {
        static QStringList taken;
        return taken;
    }
    static void Take(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg) Taken() << text;
    }
    QtMessageHandler before_;
};

// SIGTERM reaches the channel at its arrival, from the signal itself, not
// through the copy's own thread: a start that asks while that thread is busy
// (a machine's run, a long save), after the signal or just before it, is told
// the copy is ending while the thread is still busy, and nothing is shown.
TEST(SingleInstanceChannel, KnowsOfSigtermAtItsArrivalWhateverItsThreadIsDoing)
{
    testenv::ensureApp();
    QTemporaryDir session;
    const QString name = "gallivex-term", channel = session.path() + "/" + name;
    for (const bool askedFirst : {false, true}) {
        SCOPED_TRACE(askedFirst ? "asked just before the signal" : "asked after the signal");
        platform::TerminationSignal termination;
        app::SingleInstance copy(name, session.path());
        ASSERT_TRUE(copy.TryBecomePrimary());
        int shown = 0;
        copy.onShowRequest = [&](quint32) { ++shown; };
        // From here this thread is busy: it handles no event until the start has its answer.
        const auto term = OutsideTermArrived;
        std::optional<RawStart> start;
        if (askedFirst) {
            start.emplace(channel);
            // The channel has taken the request and handed it to this thread.
            ASSERT_TRUE(Until([&] { return copy.requestsWaiting() == 1 || start->done; }));
            term();
        } else {
            term();
            start.emplace(channel);
        }
        EXPECT_EQ(start->Answer(), QByteArray(app::kEndingAnswer));
        EXPECT_TRUE(copy.retired());
        QCoreApplication::processEvents();
        EXPECT_EQ(shown, 0) << "a window about to go was shown";
    }
}

// The copy's thread decides to show its window, and SIGTERM arrives before
// the answer is written: the start is told the copy is ending, not "ok", so
// that it waits for that end and opens its own window instead of ending with
// the copy.
TEST(SingleInstanceChannel, AStartIsToldEndingWhereSigtermArrivesAfterTheCopyDecidedToShow)
{
    testenv::ensureApp();
    QTemporaryDir session;
    const QString name = "gallivex-decided";
    platform::TerminationSignal termination;
    app::SingleInstance copy(name, session.path());
    ASSERT_TRUE(copy.TryBecomePrimary());
    int shown = 0;
    copy.onShowRequest = [&](quint32) {
        ++shown;
        OutsideTermArrived();
    };
    RawStart start(session.path() + "/" + name);
    ASSERT_TRUE(Until([&] { return copy.requestsWaiting() == 1 || start.done; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(start.Answer(), QByteArray(app::kEndingAnswer)) << "the start was handed over to a copy about to end";
}

// Two starts wait for the copy's thread; it answers one and is then busy with
// the other (a long step); SIGTERM arrives meanwhile: the start still waiting
// is told the copy is ending while the thread is still busy, not once it is free.
TEST(SingleInstanceChannel, AStartStillWaitingIsToldEndingAtSigtermThoughAnotherWasAnswered)
{
    testenv::ensureApp();
    QTemporaryDir session;
    const QString name = "gallivex-two", channel = session.path() + "/" + name;
    platform::TerminationSignal termination;
    app::SingleInstance copy(name, session.path());
    ASSERT_TRUE(copy.TryBecomePrimary());
    RawStart first(channel);
    ASSERT_TRUE(Until([&] { return copy.requestsWaiting() == 1 || first.done; }));
    RawStart second(channel);
    ASSERT_TRUE(Until([&] { return copy.requestsWaiting() == 2 || second.done; }));
    bool toldWhileBusy = false;
    int asked = 0;
    copy.onShowRequest = [&](quint32) {
        // The first is shown at once; the second finds the thread busy.
        if (++asked == 1) return;
        EXPECT_TRUE(Until([&] { return first.done.load(); }));
        OutsideTermArrived();
        toldWhileBusy = second.Answer() == QByteArray(app::kEndingAnswer);
    };
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(first.Answer(), QByteArray(app::kShownAnswer));
    EXPECT_TRUE(toldWhileBusy) << "the start waited for the copy's thread";
    EXPECT_EQ(second.Answer(), QByteArray(app::kEndingAnswer));
}

// What is at the channel's path belongs to the lock's holder: a copy that ends
// removes its channel before it lets go of the lock, so that a copy taking the
// lock the moment it is free keeps the channel it makes there, and answers
// later starts. The order is read off the folder's own record of removals.
TEST(SingleInstanceChannel, ACopyRemovesItsChannelBeforeItLetsGoOfTheLock)
{
    testenv::ensureApp();
    QTemporaryDir session;
    const QString name = "gallivex-next", lock = name + ".lock";
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(session.path()).constData(), IN_DELETE), 0);

    auto first = std::make_unique<testenv::RunningCopy>(name, session.path());
    ASSERT_TRUE(first->primary());
    // The next copy takes the lock as soon as the first has let it go.
    QStringList removed;
    std::unique_ptr<testenv::RunningCopy> next;
    std::thread watching([&] {
        alignas(inotify_event) char buffer[4096];
        pollfd ready{watch, POLLIN, 0};
        while (!removed.contains(lock) && ::poll(&ready, 1, 10000) > 0) {
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // (Listening makes and removes a temporary name of its own too.)
                if (const QString n = e->len ? QFile::decodeName(e->name) : QString(); n == name || n == lock)
                    removed << n;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        if (removed.contains(lock)) next = std::make_unique<testenv::RunningCopy>(name, session.path());
    });
    first.reset();
    watching.join();
    EXPECT_EQ(removed, QStringList({name, lock})) << "the lock was let go while the channel was still there";
    ASSERT_TRUE(next);
    ASSERT_TRUE(next->primary());
    EXPECT_TRUE(IsSocket(session.path() + "/" + name)) << "the next copy lost its channel";
    app::SingleInstance later(name, session.path());
    EXPECT_FALSE(later.TryBecomePrimary());
    EXPECT_EQ(later.AskRunningCopyToShow(0, 3000), Answer::Shown);
    EXPECT_TRUE(next->shown());
}

// A copy that cannot listen for later starts (its folder's path too long for a
// socket's name, its listener's thread refused by a process or memory limit)
// does not leave them waiting for an answer that never comes, to end
// silently: it says so, lets go of the lock and goes on, and each start runs
// on its own, as where there is no runtime folder.
TEST(SingleInstanceChannel, ACopyThatCannotListenSaysSoAndLetsLaterStartsRunOnTheirOwn)
{
    testenv::ensureApp();
    const QString name = app::DefaultInstanceName();
    for (const bool threadRefused : {false, true}) {
        SCOPED_TRACE(threadRefused ? "its listener's thread refused" : "its folder's path too long");
        QTemporaryDir root;
        QString folder = root.path();
        // A socket's name holds 107 bytes.
        while (!threadRefused && folder.size() + 1 + name.size() <= 107) folder += "/runtime";
        ASSERT_TRUE(QDir().mkpath(folder));
        const Warnings warnings;
        auto copy = std::make_unique<app::SingleInstance>(name, folder);
        // Beside this thread, which fails the test rather than wait for good.
        std::atomic<bool> returned{false}, primary{false};
        std::thread starting([&] {
            std::optional<testenv::RefusedThread> refusing;
            if (threadRefused) refusing.emplace();
            primary = copy->TryBecomePrimary();
            if (refusing) EXPECT_TRUE(refusing->refused());
            returned = true;
        });
        if (!Until([&] { return returned.load(); })) {
            ADD_FAILURE() << "the copy waits for good";
            starting.detach();
            (void)copy.release();
            return;
        }
        starting.join();
        EXPECT_TRUE(primary);
        EXPECT_FALSE(IsSocket(folder + "/" + name));
        const QString said = "Gallivex: cannot listen for later starts at " + folder + "/" + name +
                             "; every start runs on its own";
        EXPECT_TRUE(warnings.said().contains(said)) << warnings.said().join('\n').toStdString();
        app::SingleInstance later(name, folder);
        EXPECT_TRUE(later.TryBecomePrimary()) << "a later start was left to wait for a copy that cannot answer";
        // Where the folder holds no channel, no start listens: each runs on its own.
        app::SingleInstance another(name, folder);
        EXPECT_EQ(another.TryBecomePrimary(), !threadRefused);
    }
}

void PrintTo(const FrontCase& c, std::ostream* os) { *os << c.what; }

class BringToFront : public ::testing::TestWithParam<FrontCase> {};

TEST_P(BringToFront, RaisesTheWindowThenItsDialogsAndActivatesTheFrontOne)
{
    testenv::ensureApp();
    const FrontCase& c = GetParam();
    std::vector<std::unique_ptr<QWidget>> parentless;
    auto window = std::make_unique<QWidget>();
    Named(window.get(), "window")->resize(400, 300);
    new QLineEdit(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    c.open(*window, parentless);
    // What a bare X server does with a raise and no window manager: the window above its dialogs.
    window->raise();
    window->activateWindow();
    QCoreApplication::processEvents();

    RaiseOrder order;
    app::BringToFront(*window);
    (void)QTest::qWaitFor([&] {
        return QApplication::activeWindow() && QApplication::activeWindow()->objectName() == c.active;
    }, 2000);

    EXPECT_EQ(order.names, c.raised);
    EXPECT_FALSE(window->isMinimized());
    QWidget* active = QApplication::activeWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->objectName(), c.active);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), active) << "focus in " << focus->window()->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SingleInstance, BringToFront,
    ::testing::Values(
        FrontCase{"NoDialogMinimised",
                  [](QWidget& window, auto&) { window.showMinimized(); },
                  {"window"}, "window"},
        // The Options dialog and a message box opened from it; a closed dialog stays closed.
        FrontCase{"MessageOverDialog",
                  [](QWidget& window, auto&) {
                      Named(new QDialog(&window), "closed");
                      auto* options = static_cast<QDialog*>(Named(new QDialog(&window), "options"));
                      options->open();
                      auto* box = static_cast<QMessageBox*>(Named(new QMessageBox(options), "box"));
                      box->setText("Unable to retrieve news");
                      box->open();
                  },
                  {"window", "options", "box"}, "box"},
        // A message box with no parent is raised last, above a dialog opened from a dialog.
        FrontCase{"ParentlessMessageLast",
                  [](QWidget& window, auto& own) {
                      auto* about = Named(new QDialog(&window), "about");
                      about->show();
                      Named(new QDialog(about), "credits")->show();
                      auto box = std::make_unique<QMessageBox>();
                      Named(box.get(), "box");
                      box->setText("Unable to retrieve news");
                      box->setWindowModality(Qt::ApplicationModal);
                      box->show();
                      own.push_back(std::move(box));
                  },
                  {"window", "about", "credits", "box"}, "box"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
