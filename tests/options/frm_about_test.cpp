#include "options/frm_about.h"

#include "core/program.h"
#include "main_window_env.h"
#include "shell/frm_main.h"
#include "test_env.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using AboutEnv = MainWindowEnv;

// The ticker rests while the box is open; Close starts it again unless the user
// switched the ticker off.
TEST(frmAbout, TickerRestsWhileOpenAndResumesUnlessSwitchedOff)
{
    for (bool noScroll : {false, true}) {
        SCOPED_TRACE(noScroll ? "ticker switched off" : "ticker on");
        AboutEnv env;
        env.prog.g.blnNoScroll = noScroll;
        env.frm->tmrScroll->start();
        options::frmAbout box(env.prog, env.frm);
        EXPECT_FALSE(env.frm->tmrScroll->isActive());
        EXPECT_EQ(box.imgTitle->accessibleName(), QStringLiteral("Gallivex"));
        EXPECT_EQ(box.lblVersion->text(), QStringLiteral("Version 10.4.0"));
        box.cmdClose->click();
        EXPECT_EQ(env.frm->tmrScroll->isActive(), !noScroll);
        EXPECT_EQ(box.result(), QDialog::Accepted);
    }
}
