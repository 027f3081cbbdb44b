// The folder and file pickers of the settings page, through their buttons.
#include "page_flow_env.h"

#include "settings_page/page_controls.h"
#include "shell/main_shell.h"
#include "core/operations.h"

#include <gtest/gtest.h>

using core::Folder;

namespace {

// Every picker test starts on an open Raster Settings page for "pong", with the MAME folder inside
// the data folder.
struct PickerEnv : PageFlowEnv {
    PickerEnv()
    {
        // This MAME folder is the start folder that the file pickers must offer.
        prog.g.strPath[Folder::MAME] = dir.path() + QStringLiteral("/MAME");
        arcade(QStringLiteral("pong"), QStringLiteral("Raster"));
        page().SettingsArcade();
    }
};

}  // namespace

TEST(Pickers, FolderPickersWriteTheFolderInItsOwnCaseAndRefuseTheRoot)
{
    PickerEnv e;
    QDir(e.dir.path()).mkpath("Emu/BGFX");
    const QString bgfx = e.dir.path() + "/Emu/BGFX";
    auto* box = e.c().txtBGFX[0];
    e.c().cboVideo->setText("BGFX");
    // The BGFX picker is enabled only with BGFX video, and ControlStateAll recomputes the enabled
    // states after the combo changes.
    e.page().ControlStateAll();
    ASSERT_TRUE(e.frm->cmdSelectBGFX->isEnabled());

    // Cancel: the box keeps its text.
    box->setText("bgfx");
    // No folder is queued, so the ask returns nothing, which the picker treats as a Cancel.
    e.frm->cmdSelectBGFX->click();
    EXPECT_EQ(box->text(), "bgfx");
    ASSERT_EQ(e.fakes.prompter.folderAsks.size(), 1u);
    EXPECT_EQ(e.fakes.prompter.folderAsks[0].title, "Select your BGFX folder...");

    e.fakes.prompter.folders = {bgfx};
    e.frm->cmdSelectBGFX->click();
    EXPECT_EQ(box->text(), bgfx);

    // Choosing the root is refused with a Critical message, and the box is emptied instead of
    // keeping its old text.
    e.fakes.prompter.folders = {"/"};
    e.frm->cmdSelectBGFX->click();
    ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(e.fakes.prompter.messages[0].text, "BGFX cannot reside in the root.  Please select a folder.");
    EXPECT_EQ(e.fakes.prompter.messages[0].title, "BGFX Path");
    EXPECT_EQ(e.fakes.prompter.messages[0].icon, platform::Icon::Critical);
    EXPECT_EQ(box->text(), "");

    // The HLSL picker, through its link.
    e.c().chkHLSL->setValue(1);
    e.c().cboVideo->setText("D3D");
    e.page().ControlStateAll();
    e.fakes.prompter.folders = {"/"};
    // The HLSL picker is reached through the HLSLPath operation, which its link runs.
    e.prog.shell().Run({core::Op::HLSLPath, QString(), -1});
    EXPECT_EQ(e.fakes.prompter.folderAsks.back().title, "Select your HLSL folder...");
    EXPECT_EQ(e.fakes.prompter.messages.back().text, "HLSL cannot reside in the root.  Please select a folder.");
    EXPECT_EQ(e.fakes.prompter.messages.back().title, "HLSL Path");
    EXPECT_EQ(e.c().txtHLSL[0]->text(), "");

    // A path that names no folder.
    e.fakes.prompter.folders = {e.dir.path() + "/gone"};
    e.c().txtHLSL[0]->setText("hlsl");
    e.prog.shell().Run({core::Op::HLSLPath, QString(), -1});
    EXPECT_EQ(e.fakes.prompter.messages.back().text, "Invalid selection.  Please try again.");
    EXPECT_EQ(e.c().txtHLSL[0]->text(), "");
    EXPECT_FALSE(e.prog.g.blnFatalError);
}

TEST(Pickers, ShaderAndControllerMapPickersWriteTheFileOrPutTheOldTextBack)
{
    PickerEnv e;
    // The GLSL pickers are enabled only with chkGLSL on and OpenGL video.
    e.c().chkGLSL->setValue(1);
    e.c().cboVideo->setText("OpenGL");
    e.page().ControlStateAll();

    struct Case {
        int index;
        QString chosen;
        // The box text expected after the pick is the chosen path with the file name's extension
        // removed. For example, ".../glsl/Scan.vsh" gives ".../glsl/Scan".
        QString title, filter, box;
    } cases[] = {
        {2, "/home/Ann/MAME/glsl/Scan.vsh", "Select GLSL Shader MAME 2.", "Shader Files (*.vsh)",
         "/home/Ann/MAME/glsl/Scan"},
        {5, "/home/Ann/MAME/glsl/CRT-Geom.fsh", "Select GLSL Shader Screen 1.", "All Files (*)",
         "/home/Ann/MAME/glsl/CRT-Geom"},
        // Only the file name's own dot counts.
        {4, "/home/Ann/mame.0251/glsl/plain", "Select GLSL Shader Screen 0.", "All Files (*)",
         "/home/Ann/mame.0251/glsl/plain"},
        {0, "/home/Ann/a.b/c.d.vsh", "Select GLSL Shader MAME 0.", "Shader Files (*.vsh)", "/home/Ann/a.b/c.d"},
    };
    // Indices 0 to 2 are titled "MAME n" and offer "Shader Files (*.vsh)". Indices 3 to 5 are
    // titled "Screen n-3" and offer all files, so index 5 is "Screen 1". A dot in a folder name is
    // kept, so "a.b/c.d.vsh" gives "a.b/c.d".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // One queued file answers the next file ask.
        e.fakes.prompter.files = {c.chosen};
        e.frm->cmdSelectGLSL[size_t(c.index)]->click();
        const auto& ask = e.fakes.prompter.fileAsks.back();
        EXPECT_EQ(ask.title, c.title);
        EXPECT_EQ(ask.filter, c.filter);
        EXPECT_EQ(ask.startFolder, e.dir.path() + "/MAME");
        EXPECT_EQ(e.c().txtGLSL[size_t(c.index)]->text(), c.box);
    }
    // Cancel puts the old text back, through the link as well.
    e.c().txtGLSL[3]->setText("None");
    // The link is clicked by emitting its signal. With no file chosen, the box keeps "None".
    emit e.frm->lblGLSLBLinks[3]->clicked();
    EXPECT_EQ(e.c().txtGLSL[3]->text(), "None");

    e.fakes.prompter.files = {"/home/Ann/MAME/ctrlr/Pad.cfg"};
    // The button is enabled by hand so that the click reaches its handler whatever the page's
    // state rules decide.
    e.frm->cmdSelectControllerMap->setEnabled(true);
    e.frm->cmdSelectControllerMap->click();
    EXPECT_EQ(e.fakes.prompter.fileAsks.back().title, "Select Controller Map.");
    EXPECT_EQ(e.fakes.prompter.fileAsks.back().filter, "All Files (*)");
    EXPECT_EQ(e.c().txtControllerMap->text(), "/home/Ann/MAME/ctrlr/Pad.cfg");
    // The second ask, made through link 0, is a Cancel, so the box keeps the path chosen just
    // before.
    emit e.frm->lblSelectControllerMapBLink[0]->clicked();
    EXPECT_EQ(e.c().txtControllerMap->text(), "/home/Ann/MAME/ctrlr/Pad.cfg");
    // Neither picker showed a message.
    EXPECT_TRUE(e.fakes.prompter.messages.empty());
}
