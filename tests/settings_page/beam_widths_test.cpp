// The two beam-width lists keep minimum and maximum in order by their values
// as numbers: the list the user did not pick follows the one picked.
#include "settings_page_env.h"

#include "settings_page/page_controls.h"

#include <QSignalBlocker>
#include <gtest/gtest.h>

using namespace settings_page;

TEST(BeamWidths, TheListNotPickedFollowsOnlyWhenTheNumbersAreOutOfOrder)
{
    const struct {
        const char* min;
        const char* max;
        bool pickMax;  // the user picks the maximum (else the minimum)
        const char* picked;
        const char* minAfter;
        const char* maxAfter;
    } cases[] = {
        {"9.00", "9.00", true, "10.00", "9.00", "10.00"},   // 10 is more than 9, though "10" sorts first
        {"10.00", "10.00", true, "9.00", "9.00", "9.00"},
        {"2.00", "2.00", true, "1.00", "1.00", "1.00"},
        {"1.50", "2.00", true, "1.50", "1.50", "1.50"},     // equal: nothing moves
        {"9.50", "10.00", false, "9.00", "9.00", "10.00"},  // 9 is less than 10, though "9" sorts last
        {"1.00", "2.00", false, "10.00", "10.00", "10.00"},
        {"1.00", "1.00", false, "2.00", "2.00", "2.00"},
        {"1.00", "9.99", false, "9.99", "9.99", "9.99"},
    };
    SettingsPageEnv e;
    testenv::OpenSettingsPage(e.prog, QStringLiteral("Vector Settings"), true);
    PageControls& c = e.c();
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.min) + ".." + t.max + (t.pickMax ? ", maximum " : ", minimum ") + t.picked);
        {
            // The pair the page shows before the user's pick.
            const QSignalBlocker quietMin(c.cboBeamMin), quietMax(c.cboBeamMax);
            ASSERT_TRUE(c.cboBeamMax->setText(QString::fromLatin1(t.max)));
            ASSERT_TRUE(c.cboBeamMin->setText(QString::fromLatin1(t.min)));
        }
        ListBox* picked = t.pickMax ? c.cboBeamMax : c.cboBeamMin;
        picked->setCurrentIndex(picked->findText(QString::fromLatin1(t.picked)));
        EXPECT_EQ(c.cboBeamMin->text(), t.minAfter);
        EXPECT_EQ(c.cboBeamMax->text(), t.maxAfter);
    }
}
