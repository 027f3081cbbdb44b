// Who has the keys on a bare X server, with no window manager: nothing but the
// program gives a window the keys there (Qt activates a modal box or dialog as
// it maps it, nothing else). Each case starts the real program over the
// fixtures on this test's own server, with the real message boxes and
// dialogs, opens a box, a dialog or a machine's run, answers what opens with
// the keyboard alone (keys sent through the server, as a keyboard's come, the
// pointer off the window), and checks that the main window then has the
// server's input focus and that Down twice moves the All list's selection two
// rows.
#include "app/single_instance.h"
#include "app/start_up.h"
#include "core/program.h"
#include "launch/launcher.h"
#include "fake_services.h"
#include "platform/qt_services.h"
#include "prepared_start.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "test_env.h"
#include "x_keyboard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using core::Op;
using core::Program;

namespace {

// What a start meets beside the window.
enum class StartWith {
    Nothing,
    // options.ini knows catver.ini at another size: the start refreshes the
    // categories and opens Options at the window's first activation.
    NewCatver,
    // The news is asked for and does not come: its message shows as soon as the window is up.
    NoNews,
    // The selected machine's snapshot cannot be read: "Error In LoadSnapshot"
    // shows as the lists are loaded, before the window is up.
    RefusedSnapshot,
};

// A whole start over the fixtures with the All list's first row selected:
// every service a fake but the prompter, which shows the real boxes and dialogs.
struct Started {
    QTemporaryDir tmp;
    fakes::FakeServices fakes;
    platform::QtPrompter boxes;
    platform::Services services{boxes,        fakes.realRunner, fakes.network, fakes.clock,
                                fakes.beeper, fakes.printer,    fakes.desktop, fakes.screens};
    std::unique_ptr<Program> prog;
    bool started = false;

    explicit Started(StartWith with, const QString& instance = {})
    {
        testenv::PrepareStart(tmp.path(), true);
        // Its archive makes the first row's machine one that starts.
        testenv::writeAll(tmp.path() + "/roms/foogame.zip", "PK");
        const QString settings = tmp.path() + "/appdata/Gallivex/settings";
        const QString options = settings + "/options.ini";
        QByteArray ini = testenv::readAll(options);
        if (with == StartWith::NewCatver) ini.replace("Catver.ini Size=", "Catver.ini Size=1");
        if (with == StartWith::NoNews) QFile::remove(settings + "/!skipnews.txt");
        ini += "[View]\r\nList View=All Arcade Machines\r\nAll Key=k.foogame\r\n";
        if (with == StartWith::RefusedSnapshot) {
            const QString snap = tmp.path() + "/snap";
            testenv::writeAll(snap + "/foogame.png", "no picture");
            ini += "Snapshots=True\r\n[Core Output Directory Options]\r\nSnapshot=" + snap.toUtf8() + "\r\n";
        }
        testenv::writeAll(options, ini);
        prog = std::make_unique<Program>(services);
        app::StartUp& s = prog->startUp();
        s.appPath = tmp.path() + "/app";
        s.appDataRoot = tmp.path() + "/appdata";
        s.instanceName =
            instance.isEmpty() ? "gallivex-keys-" + QString::number(QCoreApplication::applicationPid()) : instance;
        started = s.Main() && prog->mainWindow;
    }
    ~Started() { delete prog->mainWindow; }
    frmMain& form() { return prog->form(); }
};

// Answers each modal box or dialog with `key`, once, as soon as the server
// gives it the keys; one still open five seconds after it came (never given
// the keys, or not closed by them) is closed and counted unanswered.
class KeyAnswers {
public:
    KeyAnswers(testenv::XKeyboard& x, xcb_keysym_t key)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, &x, key] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != current_) {
                current_ = modal;
                came_.start();
                pressed_ = false;
            }
            if (!modal) return;
            if (!pressed_ && x.Focus() == modal->winId()) {
                x.Press(key);
                pressed_ = true;
                ++answered;
            } else if (came_.elapsed() > 5000) {
                ++unanswered;
                modal->close();
            }
        });
        timer_.start(20);
    }
    int answered = 0, unanswered = 0;

private:
    QTimer timer_;
    QPointer<QWidget> current_;
    QElapsedTimer came_;
    bool pressed_ = false;
};

struct KeysCase {
    const char* name;
    StartWith with;
    // What the user opens once the window is up (empty: nothing), and the key
    // that answers whatever opens.
    std::function<void(Program&)> open;
    // The program has lost the keys when it opens (to another program's
    // window that has gone since, as MAME's does after a game).
    bool keysGone;
    xcb_keysym_t answer;
    int answered;  // boxes and dialogs the key answers
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class WindowKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(WindowKeys, TheMainWindowHasTheKeysOnceItShowsAndWhenABoxOrDialogCloses)
{
    const KeysCase& c = GetParam();
    testenv::ensureApp();
    testenv::XKeyboard x(qEnvironmentVariable("DISPLAY"));
    ASSERT_TRUE(x.ok()) << "no XTEST on the test's X server";
    // Off the window: a pointer over it would take the keys there while no window has them.
    x.MovePointer(1279, 1023);

    // From the start on: the start may open a dialog of its own.
    KeyAnswers answers(x, c.answer);
    Started s(c.with);
    ASSERT_TRUE(s.started);
    frmMain& f = s.form();
    if (c.keysGone) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }, 5000));
        x.FocusPointerRoot();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeWindow(); }, 5000));
    }
    bool opened = !c.open;
    if (c.open) QTimer::singleShot(0, &f, [&] {
            c.open(*s.prog);
            opened = true;
        });
    // The server gives the main window the keys, and the program has taken them.
    const auto mainHasTheKeys = [&] {
        return x.Focus() == f.winId() && QGuiApplication::focusWindow() == f.windowHandle();
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return opened && answers.answered + answers.unanswered >= c.answered &&
                   !QApplication::activeModalWidget() && mainHasTheKeys();
        },
        10000))
        << "the X server's input focus is " << x.Focus() << ", the main window " << f.winId();
    EXPECT_EQ(answers.answered, c.answered);
    EXPECT_EQ(answers.unanswered, 0) << "a box or dialog never had the keys";

    const int row = f.lvAll->selectedItem().index();
    ASSERT_GE(row, 0);
    ASSERT_LT(row + 2, f.lvAll->count());
    x.Press(XK_Down);
    x.Press(XK_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.lvAll->selectedItem().index() == row + 2; }, 3000))
        << "Down twice moved the selection from row " << row << " to row " << f.lvAll->selectedItem().index();
}

// A second start while another program's window has the keys: the running
// window comes to the front with them, as of the second start's time (Qt's
// own request carries the time of the last event the program took, older
// than the other window's, and the server ignores it). The second start is
// the real program, started beside this test's running one.
TEST(SecondStart, GivesTheRunningWindowTheKeysOverAnotherProgramsWindow)
{
    testenv::ensureApp();
    testenv::XKeyboard x(qEnvironmentVariable("DISPLAY"));
    ASSERT_TRUE(x.ok()) << "no XTEST on the test's X server";
    x.MovePointer(1279, 1023);
    // The channel the real program finds: the user's, in a runtime folder of
    // this session's own.
    QTemporaryDir session;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session.path()));
    const auto restore = qScopeGuard([&] {
        if (hadRuntime) qputenv("XDG_RUNTIME_DIR", runtime);
        else qunsetenv("XDG_RUNTIME_DIR");
    });
    Started s(StartWith::Nothing, app::DefaultInstanceName());
    ASSERT_TRUE(s.started);
    frmMain& f = s.form();
    const auto mainHasTheKeys = [&] {
        return x.Focus() == f.winId() && QGuiApplication::focusWindow() == f.windowHandle();
    };
    ASSERT_TRUE(QTest::qWaitFor(mainHasTheKeys, 5000));
    const xcb_window_t other = x.ShowOtherWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.Focus() == other && !QGuiApplication::focusWindow(); }, 5000));

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", s.tmp.path() + "/second");
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(GALLIVEX_PROGRAM), {});
    ASSERT_TRUE(second.waitForStarted(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor(mainHasTheKeys, 5000))
        << "the X server's input focus is " << x.Focus() << ", the main window " << f.winId() << ", the other "
        << other;

    const int row = f.lvAll->selectedItem().index();
    ASSERT_GE(row, 0);
    ASSERT_LT(row + 2, f.lvAll->count());
    x.Press(XK_Down);
    x.Press(XK_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.lvAll->selectedItem().index() == row + 2; }, 3000))
        << "Down twice moved the selection from row " << row << " to row " << f.lvAll->selectedItem().index();
}

// What the user opens once the window is up.
void Message(Program& prog) { prog.MsgBox(QStringLiteral("A message.")); }
void Options(Program& prog) { prog.shell().Run({Op::Options, QString(), -1}); }
void About(Program& prog) { prog.shell().Run({Op::About, QString(), -1}); }
void Gradient(Program& prog) { prog.shell().Run({Op::GradientDialog, QString(), -1}); }
void Input(Program& prog) { prog.services.prompter.input("A name?", "Input", QString()); }
void File(Program& prog) { prog.services.prompter.openFile("A file", QDir::tempPath(), "*"); }
void Folder(Program& prog) { prog.services.prompter.chooseFolder("A folder", QDir::tempPath()); }
void Colour(Program& prog) { prog.services.prompter.chooseColour(Qt::red); }
// The selected machine started and left without a word (the fake MAME): the
// window is hidden while it runs and shown again after.
void Play(Program& prog)
{
    qputenv("FAKE_MAME_MODE", "quiet");
    prog.launcher().PlayArcade();
    qunsetenv("FAKE_MAME_MODE");
}

INSTANTIATE_TEST_SUITE_P(
    BareX, WindowKeys,
    ::testing::Values(KeysCase{"TheStart", StartWith::Nothing, {}, false, XK_Return, 0},
                      KeysCase{"AMessageBoxClosedWithReturn", StartWith::Nothing, Message, false, XK_Return, 1},
                      KeysCase{"OptionsClosedWithEscape", StartWith::Nothing, Options, false, XK_Escape, 1},
                      KeysCase{"AboutClosedWithEscape", StartWith::Nothing, About, false, XK_Escape, 1},
                      KeysCase{"TheGradientDialogClosedWithEscape", StartWith::Nothing, Gradient, false, XK_Escape, 1},
                      KeysCase{"AnInputBoxClosedWithEscape", StartWith::Nothing, Input, false, XK_Escape, 1},
                      KeysCase{"AFileDialogClosedWithEscape", StartWith::Nothing, File, false, XK_Escape, 1},
                      KeysCase{"AFolderDialogClosedWithEscape", StartWith::Nothing, Folder, false, XK_Escape, 1},
                      KeysCase{"AColourDialogClosedWithEscape", StartWith::Nothing, Colour, false, XK_Escape, 1},
                      KeysCase{"AMessageBoxOpenedWhileTheKeysWereGone", StartWith::Nothing, Message, true, XK_Return, 1},
                      KeysCase{"AMachineRunEnded", StartWith::Nothing, Play, false, XK_Return, 0},
                      KeysCase{"OptionsTheStartOpensClosedWithEscape", StartWith::NewCatver, {}, false, XK_Escape, 1},
                      KeysCase{"TheNewsMessageAtTheStartClosedWithReturn", StartWith::NoNews, {}, false, XK_Return, 1},
                      KeysCase{"ASnapshotErrorAtTheStartClosedWithReturn", StartWith::RefusedSnapshot, {}, false,
                               XK_Return, 1}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

}  // namespace
