// The folder and file pickers beside the settings that name a folder or a
// file: the BGFX and HLSL folders, the eight GLSL shaders and the controller
// map. Each writes the chosen path into its box; saving the page stores it.
// Paths keep their letter case: Linux finds a file only in its own case.
#include "core/error_message.h"
#include "core/program.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"

#include <QDir>
#include <QFileInfo>

using core::Folder;

namespace settings_page {

void SettingsPage::folderPicker(const char* procedure, const QString& prompt, const QString& rootMessage,
                                const QString& rootTitle, TextBox* box)
{
    try {
        const QString chosen = prog_.services.prompter.chooseFolder(prompt, QString());
        if (chosen.isEmpty()) return;  // cancelled: the box keeps its text
        if (!QFileInfo(chosen).isDir()) {
            prog_.MsgBox(QStringLiteral("Invalid selection.  Please try again."), platform::Icon::Critical);
            box->setText(QString());
            box->setFocus();
            return;
        }
        const QString path = QDir::cleanPath(chosen);
        box->setText(path);
        if (QDir(path).isRoot()) {
            prog_.MsgBox(rootMessage, platform::Icon::Critical, platform::Buttons::Ok, 1, rootTitle);
            box->setText(QString());
            box->setFocus();
        }
    } catch (...) {
        prog_.MsgBox(core::ErrorMessage(QString::fromLatin1(procedure), core::ErrorDescription(std::current_exception())),
                     platform::Icon::Critical);
        prog_.g.blnFatalError = true;
        if (prog_.mainWindow) prog_.form().close();
    }
}

void SettingsPage::BGFXPath()
{
    if (!controls()) return;
    folderPicker("BGFXPath", QStringLiteral("Select your BGFX folder..."),
                 QStringLiteral("BGFX cannot reside in the root.  Please select a folder."), QStringLiteral("BGFX Path"),
                 controls()->txtBGFX[0]);
}

void SettingsPage::HLSLPath()
{
    if (!controls()) return;
    folderPicker("HLSLPath", QStringLiteral("Select your HLSL folder..."),
                 QStringLiteral("HLSL cannot reside in the root.  Please select a folder."), QStringLiteral("HLSL Path"),
                 controls()->txtHLSL[0]);
}

void SettingsPage::filePicker(const QString& title, const QString& filter, bool cutExtension, TextBox* box)
{
    const QString before = box->text();
    try {
        QString path = prog_.services.prompter.openFile(title, prog_.g.strPath[Folder::MAME], filter);
        if (path.isEmpty()) {
            box->setText(before);
            return;
        }
        if (cutExtension) {
            // MAME adds the shader's extensions itself. Only the file name's own
            // dot counts: a dot in a folder name is no extension.
            const qsizetype name = path.lastIndexOf(u'/') + 1;
            const qsizetype dot = path.lastIndexOf(u'.');
            if (dot > name) path.truncate(dot);
        }
        box->setText(path);
    } catch (...) {
        box->setText(before);
    }
}

void SettingsPage::GLSLShader(int index)
{
    if (!controls() || index < 0 || index >= int(controls()->txtGLSL.size())) return;
    // The screen shaders may be any file; the MAME shaders are vertex shaders.
    const bool screen = index >= 4;
    const QString title = screen ? QStringLiteral("Select GLSL Shader Screen %1.").arg(index - 4)
                                 : QStringLiteral("Select GLSL Shader MAME %1.").arg(index);
    filePicker(title, screen ? QStringLiteral("All Files (*)") : QStringLiteral("Shader Files (*.vsh)"), true,
               controls()->txtGLSL[size_t(index)]);
}

void SettingsPage::SelectControllerMap()
{
    if (!controls()) return;
    filePicker(QStringLiteral("Select Controller Map."), QStringLiteral("All Files (*)"), false,
               controls()->txtControllerMap);
}

}  // namespace settings_page
