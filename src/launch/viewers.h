// The information page of the selected machine (info_page.cpp: the sources
// found, and what the chosen one says about the machine, from info_sources.*),
// and the documents shown on the report page (documentation_views.cpp): the
// program's own help text and MAME's documentation.
#pragma once

#include <QString>

namespace core { class Program; }
class frmMain;

namespace launch {

class Viewers {
public:
    explicit Viewers(core::Program& prog) : prog_(prog) {}

    // Connects the Information button and the list of sources. Once, when the
    // main window has its controls.
    void Attach(frmMain& f);

    // --- Information page ---
    // Covers the lists with the report page and lists the sources installed.
    void Info();
    void cmdInfo_Click();
    // Shows what the chosen source says about the selected machine.
    void lstInfo_Click();

    // --- Documents ---
    // support/gallivex.txt beside the program, as stored.
    void GallivexHelp();
    // MAME's documents under <MAME folder>/docs/source, "*" and "\" taken out.
    void MAMECommandLines();
    void MAMEDefaultKeys();
    void MAMEBGFX();
    void MAMEGLSL();
    void MAMEHLSL();

    // Where the help text is looked for.
    QString helpFile() const;

private:
    struct Document;
    void ShowDocument(const Document& doc);
    // The report on the page, its first line bold; then the page's commands.
    void Display(const QString& report);
    void ShowPageCommands();

    core::Program& prog_;
};

}  // namespace launch
