// The mouse and the keyboard in the machine lists of a real main window: the
// cover laid while an other machine's software waits for its timer.
#include "app/start_up.h"
#include "loaded_window.h"
#include "machines/list_clicks.h"
#include "machines/list_columns.h"

#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace oc = machines::other_col;
using platform::ListView;

// An other machine's software list loads a second after the click, behind a
// cover that keeps the mouse off the window. A way back to the machine whose
// list is loaded stops the wait, and the cover goes with it.
TEST(ListGestures, SoftwareCoverGoesWhenTheSelectionComesBackToTheLoadedMachine)
{
    struct Case {
        const char* name;
        std::function<void(ListView&)> back;
    } cases[] = {
        {"Up", [](ListView& lv) { QTest::keyClick(&lv, Qt::Key_Up); }},
        {"typed ahead", [](ListView& lv) { QTest::keyClicks(&lv, "Atari 2600 (N"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedWindow w(testenv::readAll(testenv::fixture("lists/arcadeinfo.txt")), {},
                       testenv::readAll(testenv::fixture("lists/otherinfo.txt")));
        frmMain& f = w.f;
        w.g.strPath[Folder::MESSHash] = testenv::fixture("software/hash");
        w.g.intWindowState = 0;
        f.show();
        w.lists().ViewOther();
        ListView& lv = *f.lvMESSMachine;
        lv.setSelectedItem(lv.item("k.a2600"));
        w.env.prog.listClicks().tmrMESSSoftware_Timer();
        ASSERT_EQ(f.strLoadedSoftwareMachine, "a2600");
        ASSERT_EQ(w.startUp().coverIfLoaded(), nullptr);

        QTest::keyClick(&lv, Qt::Key_Down);
        ASSERT_EQ(lv.selectedItem().subItem(oc::ROM), "a2600p");
        ASSERT_NE(w.startUp().coverIfLoaded(), nullptr);
        ASSERT_TRUE(f.tmrMESSSoftware->isActive());

        c.back(lv);
        EXPECT_EQ(lv.selectedItem().subItem(oc::ROM), "a2600");
        EXPECT_FALSE(f.tmrMESSSoftware->isActive());
        EXPECT_EQ(w.startUp().coverIfLoaded(), nullptr);
        EXPECT_EQ(f.strLoadedSoftwareMachine, "a2600");
        EXPECT_TRUE(w.messages().isEmpty()) << w.messages().join('\n').toStdString();
    }
}

}  // namespace
