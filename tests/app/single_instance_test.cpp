// What the first copy does with a second copy's show request: the window in
// front, and above it the dialogs open over it, the modal one taking the keys.
#include "app/single_instance.h"
#include "test_env.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
