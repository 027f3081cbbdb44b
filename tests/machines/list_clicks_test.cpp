// Double-clicks, Shift + double-click artwork download and the right-click
// menu of the machine lists.
#include "machines/list_clicks.h"
#include "core/front_end_options.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"

#include "launch/launch_fixture.h"
#include "shell/main_shell.h"
#include "shell/uc_menu.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

using core::Folder;

namespace launchtest {
namespace {

using machines::MenuList;
using machines::RightClickInput;
using machines::RightClickMenuStates;
using machines::RightClickStates;

// Each row passes one RightClickInput to RightClickMenuStates and compares all five resulting
// states at once. Only the row whose string field holds a list name, coco_cart, expects Refresh
// enabled; the rows with an empty string or N/A do not.
TEST(RightClickMenu, ItemStatesFollowTheListAndTheMachine)
{
    // One table row: a name for the failure message, the positional input, and the five expected
    // states in the order given beside the field.
    struct Case {
        const char* name;
        RightClickInput in;
        RightClickStates out;  // add, remove, refresh, delete ROM, delete samples
    } cases[] = {
        {"all, plain", {MenuList::All, false, false, false, false, true, "", true}, {true, false, false, true, true}},
        {"all, favourites", {MenuList::All, true, false, false, false, false, "", true}, {false, true, false, true, false}},
        {"all, unavailable", {MenuList::All, false, false, false, true, true, "", true}, {true, false, false, false, true}},
        {"all, merged", {MenuList::All, false, false, true, false, true, "", true}, {true, false, false, false, false}},
        {"available, merged", {MenuList::Available, false, false, true, false, true, "", false}, {true, false, false, false, false}},
        {"available, plain", {MenuList::Available, false, true, false, true, false, "", true}, {true, false, false, true, false}},
        {"other, lists", {MenuList::Other, true, false, false, false, true, "coco_cart", true}, {true, false, true, false, false}},
        {"other, favourites, none", {MenuList::Other, false, true, false, false, true, "N/A", true}, {false, true, false, false, false}},
    };
    // Streaming c.name into the expectation names the failing row. RightClickStates needs
    // operator== for this comparison.
    for (const Case& c : cases) EXPECT_EQ(RightClickMenuStates(c.in), c.out) << c.name;
}

// The panel of an other machine and the software lists, recorded: the click
// only decides which of them to call and in what order.
class PanelLists : public FocusCountingLists {
public:
    using FocusCountingLists::FocusCountingLists;
    // Both overrides only append their own name to calls, so a test can check which panel was
    // shown and in what order relative to the software calls. Neither checks for null, so calls
    // must be set before any click reaches them.
    void ShowPanelOther() override { *calls << "ShowPanelOther"; }
    void ShowPanelOtherUnavailable() override { *calls << "ShowPanelOtherUnavailable"; }
    // Shared with the software-list recorder, so the test sees one interleaved sequence of calls.
    QStringList* calls = nullptr;
};

// Records the software-list steps in calls instead of performing them, so a click or a timer run
// leaves only a trace.
class RecordedSoftwareLists : public machines::SoftwareLists {
public:
    using SoftwareLists::SoftwareLists;
    void MESSMachineSetIcon() override { *calls << "MESSMachineSetIcon"; }
    void ClearSoftwareStuff() override { *calls << "ClearSoftwareStuff"; }
    // Records "list disabled" in place of the load whenever listEnabled returns false. The timer
    // test disables lvMESSMachine and still expects "LoadSoftwareLists", so the list has to be
    // enabled again before the load happens.
    void LoadSoftwareLists() override { *calls << (listEnabled() ? "LoadSoftwareLists" : "list disabled"); }
    // Called at the moment of loading, not at install time, so the recorded value is the list's
    // state when the load happens. It must be set before LoadSoftwareLists runs.
    std::function<bool()> listEnabled;
    QStringList* calls = nullptr;
};

class ListClicksTest : public LaunchTest {
protected:
    // Installs the two recorders into the program and points both at this fixture's calls list.
    void StandIns() override
    {
        PanelLists& panel = standin::Install<PanelLists>(*prog);
        panel.calls = &calls;
        lists = &panel;
        RecordedSoftwareLists& software = standin::Install<RecordedSoftwareLists>(*prog);
        software.calls = &calls;
        // Captures this and reads the widget on each call, so it sees whatever the test has set on
        // lvMESSMachine by then.
        software.listEnabled = [this] { return f().lvMESSMachine->isEnabled(); };
    }
    void SetUp() override
    {
        Make(false);
        // Every process request gets the same fixed result, so starting a machine only leaves an
        // entry in fakes.runner.requests for the tests to count.
        fakes.runner.handler = [](const platform::ProcessRequest&) { return platform::ProcessResult{true, false, 0, {}}; };
        // Menus are recorded rather than shown, so a popup never blocks the test. popups.size() is
        // the number of times a menu would have appeared.
        clicks().popupMenu = [this](QMenu* menu, const QPoint&) { popups.push_back(menu); };
        // Created empty, so the download test can compare the folder's whole listing with what it
        // expects.
        f().strCabinetPath = tmp.path() + "/cabinet";
        QDir().mkpath(f().strCabinetPath);
        g().strListView = "Available Arcade Machines";
    }
    machines::ListClicks& clicks() { return prog->listClicks(); }
    // A point inside the first row. On a list with no rows the index is invalid and the rectangle
    // is empty.
    QPoint rowCentre(ListViewControl* lv) { return lv->visualRect(lv->model()->index(0, 0)).center(); }

    std::vector<QMenu*> popups;
    QStringList calls;
};

TEST_F(ListClicksTest, ShiftDoubleClickFetchesTheArtworkArchiveInsteadOfStarting)
{
    const QString target = f().strCabinetPath + "/pong.zip";
    struct Case {
        int status;
        bool present;  // the archive is already in the cabinet folder
        QString panel;
        // Defaults to 1 << 30, which is 1073741824 bytes. Only the last row overrides it, with 8.
        qint64 limit = qint64(1) << 30;  // the largest archive taken
    } cases[] = {{200, false, " Download Successful"},
                 {404, false, " Download Failed"},
                 {200, true, " Download Failed"},
                 {200, false, " Download Failed: larger than 8 bytes", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel.toStdString());
        clicks().downloadLimitBytes = c.limit;
        // Removes the file so that each row starts without the archive, except a row that writes
        // its own copy next.
        QFile::remove(target);
        if (c.present) testenv::writeAll(target, "mine");
        fakes.network.urls.clear();
        // The reply counts as successful only for a 2xx status. Its body is "PK-archive", which is
        // 10 bytes.
        fakes.network.handler = [&](const QString&) {
            return platform::HttpReply{c.status / 100 == 2, c.status, "PK-archive", {}};
        };
        clicks().lvAvailable_KeyDown(Qt::ShiftModifier);
        clicks().lvAvailable_DblClick();
        EXPECT_EQ(f().lblPanel[1]->text(), c.panel);
        // The click itself clears the Shift flag, so the next double-click without a key event
        // starts the machine.
        EXPECT_FALSE(clicks().blnShiftDown);
        EXPECT_TRUE(fakes.runner.requests.empty());
        // The 10-byte body fits the default limit but not one of 8. An archive that was already
        // present stays, because nothing is fetched.
        const bool saved = c.present || (c.status == 200 && c.limit >= 10);
        // Hidden files are listed too, so a failed download must leave no partial or temporary
        // file behind, only pong.zip or nothing.
        EXPECT_EQ(QDir(f().strCabinetPath).entryList(QDir::Files | QDir::Hidden),
                  saved ? QStringList{"pong.zip"} : QStringList());
        if (c.present) {
            EXPECT_TRUE(fakes.network.urls.empty());
            EXPECT_EQ(read(target), "mine");
        } else {
            ASSERT_EQ(fakes.network.urls.size(), 1u);
            EXPECT_EQ(fakes.network.urls[0], core::WebSite(*prog) + "/artwork/pong.zip");
            // The limit set on ListClicks is handed to the network call, which is what turns the
            // 8-byte row into a failure.
            EXPECT_EQ(fakes.network.limits.back(), c.limit);
            // 15 s for each wait, and minutes for the whole: a large archive on a slow line comes whole.
            EXPECT_EQ(fakes.network.timeouts.back(), (std::array{15000, 15000, 315000}));
            if (saved) {
                EXPECT_EQ(read(target), "PK-archive");
                // Written as every file of the program is: readable by all, like an archive copied there.
                EXPECT_EQ(QFile::permissions(target) & (QFile::ReadGroup | QFile::ReadOther),
                          QFile::ReadGroup | QFile::ReadOther);
            }
        }
    }

    // Without Shift, or with the artwork tag shown, the machine starts.
    clicks().lvAvailable_KeyDown(Qt::ShiftModifier);
    // Releasing the key clears Shift, so this double-click starts the machine and makes the first
    // request.
    clicks().lvAvailable_KeyUp();
    clicks().lvAvailable_DblClick();
    // While the artwork label is visible, even a Shift double-click starts the machine, which
    // makes the second request counted below.
    f().lblArtwork->show();
    clicks().lvAvailable_KeyDown(Qt::ShiftModifier);
    clicks().lvAvailable_DblClick();
    EXPECT_EQ(fakes.runner.requests.size(), 2u);
    EXPECT_FALSE(clicks().blnShiftDown);
}

// A double-click on the Unavailable list only shows a message titled Start. It also clears a Shift
// flag that was set before.
TEST_F(ListClicksTest, UnavailableListRefusesAndClearsShift)
{
    clicks().lvUnavailable_KeyDown(Qt::ShiftModifier);
    EXPECT_TRUE(clicks().blnShiftDown);
    clicks().lvUnavailable_DblClick();
    EXPECT_FALSE(clicks().blnShiftDown);
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"This ROM is unavailable."});
    EXPECT_EQ(fakes.prompter.messages[0].title, "Start");
    EXPECT_TRUE(fakes.runner.requests.empty());
}

// The flag follows real key events sent to both lists. Any press that is Shift or carries the
// Shift modifier sets it, and every release in the table clears it, including releases of Down and
// Control.
TEST_F(ListClicksTest, ShiftIsSeenFromTheListsKeyEvents)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool shiftDown;
    } cases[] = {
        {Qt::Key_Shift, Qt::NoModifier, true},  // the Shift key's own press, as X11 reports it
        {Qt::Key_Shift, Qt::ShiftModifier, true},
        {Qt::Key_Down, Qt::ShiftModifier, true},
        {Qt::Key_Down, Qt::NoModifier, false},
        {Qt::Key_Control, Qt::NoModifier, false},
    };
    for (ListViewControl* lv : {f().lvAvailable, f().lvUnavailable}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(lv->objectName().toStdString() + " key " + std::to_string(c.key));
            // Starting the flag at the opposite of the expected value makes a press that is
            // ignored fail the check.
            clicks().blnShiftDown = !c.shiftDown;
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
            // sendEvent delivers the event synchronously, so the flag can be read on the next
            // line.
            QApplication::sendEvent(lv, &press);
            EXPECT_EQ(clicks().blnShiftDown, c.shiftDown);
            QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers);
            QApplication::sendEvent(lv, &release);
            EXPECT_FALSE(clicks().blnShiftDown);
        }
    }
}

TEST_F(ListClicksTest, RightClickOnARowPopsTheMenuUpAndOnEmptySpaceDoesNot)
{
    // A samples archive for pong is written so that Delete Samples has something to act on and is
    // expected to be enabled.
    g().strPath[Folder::Sam] = tmp.path() + "/samples";
    testenv::writeAll(g().strPath[Folder::Sam] + "/pong.7z", "x");
    UCMenu& menu = *f().UCMenu1;

    // A left-button release updates the menu states but never shows the menu.
    clicks().lvAll_MouseUp(Qt::LeftButton, rowCentre(f().lvAll));
    EXPECT_TRUE(popups.empty());
    clicks().lvAll_MouseUp(Qt::RightButton, rowCentre(f().lvAll));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], menu.MRClick()->menu());
    EXPECT_TRUE(menu.MDeleteSamples()->Enabled());
    EXPECT_TRUE(menu.MDeleteROM()->Enabled());
    EXPECT_FALSE(menu.MRefreshSoftware()->Enabled());

    // Merged sets: the Available list disables Delete ROM on any release.
    g().blnMergedROMSets = true;
    clicks().lvAvailable_MouseUp(Qt::LeftButton, rowCentre(f().lvAvailable));
    EXPECT_FALSE(menu.MDeleteROM()->Enabled());
    EXPECT_EQ(popups.size(), 1u);

    // Two pixels above the viewport's lower edge. The hitTest assertion confirms that no row
    // reaches that far, so the click really lands on empty space.
    const QPoint below(5, f().lvAll->viewport()->height() - 2);
    ASSERT_TRUE(f().lvAll->hitTest(below).isNull());
    // A right release on empty space clears the selection instead of showing a menu, and the panel
    // and Start button follow the empty selection.
    clicks().lvAll_MouseUp(Qt::RightButton, below);
    EXPECT_TRUE(f().lvAll->selectedItem().isNull());
    EXPECT_EQ(popups.size(), 1u);
    // No machine selected any more: the panel and Start say so.
    EXPECT_EQ(f().lblPanel[2]->text(), "");
    EXPECT_FALSE(f().cmdStart->isEnabled());
}

// A right press marks the next item click as a choice for the menu, so that click shows the panel
// without arming the software timer. A plain click on another machine arms the timer, and a click
// on the machine whose software is already loaded leaves it stopped.
TEST_F(ListClicksTest, OtherMachineClickArmsTheSoftwareTimerUnlessChosenForTheMenu)
{
    ListViewControl* lv = f().lvMESSMachine;
    // Builds the columns only when the list has none yet, so running this again does not add a
    // second set.
    if (lv->columnCount() == 0) machines::DesignOtherMachineColumns(*lv);
    platform::ListItem row = lv->add("k.coco", "Color Computer");
    row.setSubItem(machines::other_col::ROM, "coco");
    row.setSubItem(machines::other_col::SoftwareLists, "coco_cart");
    lv->setSelectedItem(row);
    calls.clear();

    // The right press has to come before ItemClick, because the click reads the mark the press
    // leaves.
    clicks().lvMESSMachine_MouseDown(Qt::RightButton, rowCentre(lv));
    clicks().lvMESSMachine_ItemClick();
    EXPECT_EQ(calls, QStringList({"MESSMachineSetIcon", "ShowPanelOther"}));
    EXPECT_FALSE(f().tmrMESSSoftware->isActive());
    // Refresh is enabled because the row carries a software list, coco_cart. Delete ROM stays off
    // on this list.
    clicks().lvMESSMachine_MouseUp(Qt::RightButton, rowCentre(lv));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_TRUE(f().UCMenu1->MRefreshSoftware()->Enabled());
    EXPECT_FALSE(f().UCMenu1->MDeleteROM()->Enabled());

    calls.clear();
    // For an unavailable row, the unavailable panel is shown before the icon is set, the reverse
    // of the available order above.
    row.setAvailability(platform::Availability::Unavailable);
    clicks().lvMESSMachine_ItemClick();
    EXPECT_EQ(calls, QStringList({"ShowPanelOtherUnavailable", "MESSMachineSetIcon"}));
    EXPECT_TRUE(f().tmrMESSSoftware->isActive());

    // The machine whose software is already loaded arms nothing.
    f().strLoadedSoftwareMachine = "coco";
    clicks().lvMESSMachine_ItemClick();
    EXPECT_FALSE(f().tmrMESSSoftware->isActive());
}

// The cover laid by the click must come off once the software timer has run:
// left up, it swallows every click on the main window.
TEST_F(ListClicksTest, SoftwareTimerLoadsTheSoftwareAndLiftsTheCover)
{
    // The click lays a cover and arms the timer; running the timer must perform the software steps
    // in order and lift the cover again.
    ListViewControl* lv = f().lvMESSMachine;
    if (lv->columnCount() == 0) machines::DesignOtherMachineColumns(*lv);
    platform::ListItem row = lv->add("k.coco", "Color Computer");
    row.setSubItem(machines::other_col::ROM, "coco");
    lv->setSelectedItem(row);
    g().intWindowState = 0;
    // Disabled, so the recorder can show whether the timer enabled the list again before loading.
    lv->setEnabled(false);

    clicks().lvMESSMachine_ItemClick();
    // Cleared after the click, so that only the timer's own calls are compared.
    calls.clear();
    ASSERT_NE(prog->shell().coverIfLoaded(), nullptr);
    ASSERT_TRUE(f().tmrMESSSoftware->isActive());
    // Emits timeout directly, without waiting for the interval, and the connected slot runs before
    // the call returns.
    QMetaObject::invokeMethod(f().tmrMESSSoftware, "timeout");
    EXPECT_FALSE(f().tmrMESSSoftware->isActive());
    EXPECT_EQ(calls, QStringList({"ClearSoftwareStuff", "LoadSoftwareLists"}));
    EXPECT_EQ(prog->shell().coverIfLoaded(), nullptr);
}

}  // namespace
}  // namespace launchtest
