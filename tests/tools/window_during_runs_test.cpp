// What the audits and the verify runs do to the rest of the window while MAME
// runs and after: the ticker, the detail panel's texts, the cabinet icon and
// the Artwork label. The scripted MAME looks at the window during each run.
#include "launch/launch_fixture.h"

#include "tools/tools.h"

#include <QGroupBox>
#include <QTimer>
#include <functional>

using core::Program;

namespace launchtest {
namespace {

// What the window showed while one MAME run went on.
struct DuringRun {
    bool tickerRunning;
    bool panelHidden;  // every detail-panel text drawn in the window's back colour
    bool iconHidden;
    bool artworkHidden;
    QString tickerText;
};

class WindowDuringRunsTest : public LaunchTest {
protected:
    void SetUp() override
    {
        Make(false);
        fakes.runner.handler = [this](const platform::ProcessRequest& r) {
            seen.push_back(now());
            if (writeOutputs) testenv::writeAll(r.stdoutFile, "romset a is good\n");
            return platform::ProcessResult{true, false, 0, QString()};
        };
        machines::DesignOtherMachineColumns(*f().lvMESSMachine);
        platform::ListItem row = f().lvMESSMachine->add("k.coco", "Color Computer");
        row.setSubItem(machines::other_col::ROM, "coco");
        f().lvMESSMachine->setSelectedItem(row);
        f().strOtherMachine = "coco";
    }
    bool panelHidden() const
    {
        const QColor back = form->palette().color(QPalette::Window);
        for (const QLabel* l : form->lblPanel)
            if (l->palette().color(QPalette::WindowText) != back) return false;
        return true;
    }
    DuringRun now() const
    {
        return {form->tmrScroll->isActive(), panelHidden(), form->picIcon->isHidden(), form->lblArtwork->isHidden(),
                form->lblScroll->text()};
    }
    // The list page as the user leaves it: the panel, the icon, the Artwork
    // label and the ticker's text shown, the ticker running unless stopped.
    void listPage(bool noScroll)
    {
        prog->startUp().ReturnList1();
        seen.clear();
        g().blnNoScroll = noScroll;
        if (noScroll) f().tmrScroll->stop();
        else f().tmrScroll->start();
        f().picIcon->show();
        f().lblArtwork->show();
        f().lblScroll->setText("ATARI");
        ASSERT_FALSE(panelHidden());
    }

    std::vector<DuringRun> seen;
    bool writeOutputs = true;
};

using Operation = std::function<void(Program&)>;

TEST_F(WindowDuringRunsTest, AuditsStopTheTickerForTheirRunsAndRestartItAfter)
{
    const Operation arcade = [](Program& p) { p.tools().AuditArcade(); };
    const Operation other = [](Program& p) { p.tools().AuditOther(); };
    struct Case {
        const char* what;
        Operation audit;
        bool mess;
        size_t runs;
        bool noScroll;      // the user had stopped the ticker
        bool writeOutputs;  // false: the outputs go missing
    } cases[] = {
        {"arcade", arcade, false, 4, false, true},
        {"arcade, outputs missing", arcade, false, 4, false, false},
        {"other machine", other, true, 1, false, true},
        {"arcade, ticker stopped by the user", arcade, false, 4, true, true},
        {"other machine, ticker stopped by the user", other, true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listPage(c.noScroll);
        g().blnMESSView = c.mess;
        writeOutputs = c.writeOutputs;

        c.audit(*prog);

        ASSERT_EQ(f().fraVerify->title(), "Audit");
        ASSERT_EQ(seen.size(), c.runs);
        for (const DuringRun& run : seen) EXPECT_FALSE(run.tickerRunning);
        EXPECT_EQ(f().tmrScroll->isActive(), !c.noScroll);
        EXPECT_EQ(g().blnNoScroll, c.noScroll);
    }
}

TEST_F(WindowDuringRunsTest, VerifyRunsHideThePanelIconArtworkAndTickerText)
{
    struct Case {
        const char* what;
        Operation verify;
        bool mess;
    } cases[] = {
        {"all ROMs", [](Program& p) { p.tools().VerifyROMs(); }, false},
        {"all ROMs, other machines", [](Program& p) { p.tools().VerifyROMs(); }, true},
        {"all samples", [](Program& p) { p.tools().VerifySamples(); }, false},
        {"all software", [](Program& p) { p.tools().VerifySoftware(""); }, true},
        {"machine's software", [](Program& p) { p.tools().VerifySoftware("coco_cart"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listPage(false);
        g().blnMESSView = c.mess;

        c.verify(*prog);

        ASSERT_EQ(seen.size(), 1u);
        const DuringRun& run = seen[0];
        EXPECT_TRUE(run.panelHidden);
        EXPECT_TRUE(run.iconHidden);
        EXPECT_TRUE(run.artworkHidden);
        EXPECT_EQ(run.tickerText, "");
        // The ticker itself runs on: a verify run only clears its text.
        EXPECT_TRUE(run.tickerRunning);
        EXPECT_TRUE(f().tmrScroll->isActive());
        // The page shows the report; the panel stays hidden behind it.
        EXPECT_EQ(g().intPageShown, 1);
        EXPECT_TRUE(panelHidden());
        EXPECT_TRUE(f().picIcon->isHidden());
        EXPECT_TRUE(f().lblArtwork->isHidden());
    }
}

}  // namespace
}  // namespace launchtest
