// The settings page of the main window: its value lists, the operations that
// open, save, close and rebuild it, and the pickers its links open. Until the
// page is built only the Rebuild Settings report shows anything; the other
// operations do nothing.
#pragma once

#include <QString>

class Program;

namespace settings_page {

class SettingsPage {
public:
    explicit SettingsPage(Program& prog) : prog_(prog) {}

    // --- Start-up ---
    // Fills the value lists of the page's combo boxes.
    void DefineCombos() {}
    // Reads output/arcadebios.txt and output/otherbios.txt.
    void LoadBiosLists() {}

    // --- Opening and closing the page ---
    void SettingsArcade() {}
    void SettingsOther() {}
    void LCDSettings() {}
    void CustomSettings() {}
    void OK() {}
    void Cancel() {}
    void Restore() {}
    void RebuildSettings() {}
    // Shows output/rebuilt.txt on the report page.
    void RebuildReport();

    // --- Pickers and the slot list ---
    void HLSLPath() {}
    void BGFXPath() {}
    void GLSLShader(int /*index*/) {}
    void SelectControllerMap() {}
    void ListSlots() {}

private:
    Program& prog_;
};

}  // namespace settings_page
