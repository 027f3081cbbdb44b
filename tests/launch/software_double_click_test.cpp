// A double-click on a title of the software list: in the Available Software
// view it starts the machine with the title, in the Unavailable Software view
// it says the title is not there and starts nothing.
#include "launch_fixture.h"

#include "machines/software_lists.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>

using core::Folder;

namespace launchtest {
namespace {

// A double-click of the left button as the window system delivers it.
void DoubleClick(QWidget* w, QPoint at)
{
    using T = QEvent::Type;
    for (const auto& [type, buttons] : {std::pair{T::MouseButtonPress, Qt::LeftButton},
                                        std::pair{T::MouseButtonRelease, Qt::NoButton},
                                        std::pair{T::MouseButtonDblClick, Qt::LeftButton},
                                        std::pair{T::MouseButtonRelease, Qt::NoButton}}) {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

class SoftwareDoubleClick : public LaunchTest {
protected:
    void SetUp() override
    {
        Make(false);
        fakes.runner.handler = [](const platform::ProcessRequest&) {
            return platform::ProcessResult{true, false, 0, {}};
        };
        QDir().mkpath(data + "/output/soft");
        QDir().mkpath(data + "/sw/sample_cart");
        testenv::writeAll(data + "/sw/sample_cart/adventp.zip", "");
        g().strPath[Folder::MESSHash] = testenv::fixture("software/hash");
        g().arrMESSSoftwarePaths = {data + "/sw"};
        g().blnMESSView = true;
        g().strListView.clear();
        machines::DesignOtherMachineColumns(*f().lvMESSMachine);
        platform::ListItem row = f().lvMESSMachine->add("k.vcs", "Video Computer System");
        row.setSubItem(machines::other_col::ROM, "vcs");
        row.setSubItem(machines::other_col::BriefNames, "cart;cass");
        row.setSubItem(machines::other_col::SoftwareLists, "sample_cart");
        row.setAvailability(platform::Availability::Available);
        f().lvMESSMachine->setSelectedItem(row);
        f().lvMESSSoftware->show();
    }
    // Shows the view's titles and double-clicks the first.
    void DoubleClickFirstTitle(bool available)
    {
        f().optMESSSoftware[available ? 0 : 1]->setChecked(true);
        prog->softwareLists().ClearSoftwareStuff();
        prog->softwareLists().LoadSoftwareLists();
        ListViewControl* lv = f().lvMESSSoftware;
        ASSERT_GT(lv->count(), 0);
        lv->resize(600, 300);
        const QRect first = lv->visualRect(lv->model()->index(0, 0));
        ASSERT_TRUE(first.isValid());
        fakes.prompter.messages.clear();
        fakes.runner.requests.clear();
        DoubleClick(lv->viewport(), first.center());
    }
};

TEST_F(SoftwareDoubleClick, StartsAnAvailableTitleAndRefusesAnUnavailableOne)
{
    DoubleClickFirstTitle(true);
    ASSERT_EQ(f().lvMESSSoftware->selectedItem().subItem(machines::soft_col::Software), "adventp");
    ASSERT_EQ(fakes.runner.requests.size(), 1u) << fakes.prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(fakes.runner.requests[0].arguments.mid(2), (QStringList{"vcs", "-cart", "adventp"}));
    EXPECT_TRUE(fakes.prompter.messages.empty());

    DoubleClickFirstTitle(false);
    EXPECT_TRUE(fakes.runner.requests.empty());
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(fakes.prompter.messages[0].text, "This software is not available.");
    EXPECT_EQ(fakes.prompter.messages[0].title, "Start");
    EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Information);
}

}  // namespace
}  // namespace launchtest
