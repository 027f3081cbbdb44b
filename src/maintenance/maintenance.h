// The maintenance page and the deleting operations: cleaning MAME's output
// folders and the program's reports, deleting a machine's ROMs or samples from
// the right-click menu, and finding and moving away unneeded files in the ROM
// folders. Nothing is deleted for good: files and folders go to the trash
// (RecycleFile), unneeded files to "unneeded files" under the MAME folder.
#pragma once

#include <QPointer>
#include <QString>

namespace core { class Program; }
class frmMain;

namespace maintenance {

class PageControls;

class Maintenance {
public:
    explicit Maintenance(core::Program& prog) : prog_(prog) {}

    // Builds the page's check boxes, options and the unneeded-file section into
    // the main window's maintenance sections, and connects the page's buttons.
    void Attach(frmMain& f);
    // The page's controls; null before a main window is attached.
    PageControls* controls() const;

    // --- The page (maintenance_page.cpp) ---
    // The Tools menu's "Maintenance...": opens the page over the lists, every
    // box clear. (A member cannot carry its class's name.)
    void OpenPage();
    // 0 or 12 ticks the output-folder boxes, 1 or 14 the report boxes.
    void SelectAll(int index);
    // The unneeded-file section back to "nothing searched".
    void ResetOrphanSearch();

    // --- Output folders and reports (output_cleanup.cpp) ---
    void CleanOutputDirectories();
    void CleanReports();

    // --- The trash (recycle.cpp) ---
    // Moves one file or folder to the trash. A failure throws FileActionError
    // and nothing is deleted.
    void RecycleFile(const QString& path);

    // --- A machine's files (delete_machine_files.cpp) ---
    void DeleteROM();
    void DeleteSamples();

    // --- Unneeded files (unneeded_files.cpp) ---
    void optCompression_Click(int index);
    void UnneededFileSearch();
    void UnneededFileRemove();
    void chkAllOrphans_Click();

private:
    void connectHandlers(frmMain& f);
    frmMain& form();
    // The machine the page's Current Game Files means.
    QString currentName() const;
    // The questions and notices of one output-folder box; an error throws.
    void cleanOutputBox(int index, bool all, const QString& name);
    void focusReturn();

    core::Program& prog_;
    QPointer<PageControls> controls_;
};

}  // namespace maintenance
