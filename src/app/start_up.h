// Start-up and the main window's own life: program start with the single
// instance, the load, change detection and the favourites check, activation,
// close and the saved view, the news and the update check; and the returns
// from the pages to the lists (page_switching.cpp).
#pragma once

#include "app/frm_splash.h"
#include "core/size_limits.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace core { class Program; }
class frmMain;
namespace platform {
class ListView;
class TerminationSignal;
}

namespace app {

class frmSplash;
class SingleInstance;

class StartUp {
public:
    explicit StartUp(core::Program& prog);
    ~StartUp();

    // Where the program lives and where "AppData" points; set before Main in
    // tests (defaults: the executable's folder and $XDG_DATA_HOME or ~/.local/share).
    QString appPath;
    QString appDataRoot;
    // The name of the single-instance channel, and the folder it meets in (the
    // user's id and own runtime folder).
    QString instanceName;
    QString instanceFolder;
    // The largest news or update page taken in (tests make it small).
    qint64 textLimitBytes = core::kTextLimitBytes;

    // --- Program start ---
    // Returns true when the event loop should run.
    bool Main();
    void ActivatePrevInstance();
    // Connects the window's own controls that start-up answers (the Exit and
    // return buttons, the two hidden information boxes, the developer-only
    // Download and Debug buttons); Main calls it.
    void AttachWindow(frmMain& f);
    // True when this start handed over to a running copy, or ended silently
    // beside one still starting.
    bool handedOver() const { return handedOver_; }
    // True once this copy has been asked to end (its window's close going
    // through, now or after a dialog or a MAME run; Exit; SIGTERM): it takes
    // no hand-over from then on.
    bool endAsked() const;
    // How long a start that got no answer (from a copy still starting, too
    // busy to answer) waits for the lock before it ends silently; one told that
    // the running copy is ending waits for its end however long that takes.
    static constexpr int kUnansweredCopyMs = 5000;
    int unansweredCopyMs = kUnansweredCopyMs;

    // --- The main window's load ---
    void Form_Load();

    // --- Change detection and favourites ---
    void CheckForChanges();
    void VerifyFavoritesArcade();
    void VerifyFavoritesOther();
    void DeleteChangedROMsReport();
    qint64 lngMameExeSizeNow = 0;
    qint64 lngOtherTxtSizeNow = 0;
    qint64 lngCatverIniSizeNow = 0;

    // --- Activation and close ---
    void Form_Activate();
    void Form_MouseMove(Qt::MouseButtons buttons, int xTwips, int yTwips);
    // False keeps the window open: a MAME run is still going (it closes after
    // it), or a dialog runs modally (the user's close is refused; the program's
    // own end closes after the dialog).
    bool Form_QueryUnload();
    void SaveViewSettings();
    void Form_Unload();
    bool blnActivated = false;

    // --- News and updates ---
    // The text at the URL, "" when nothing arrived; a text past textLimitBytes
    // is not taken in: "" and `tooLarge` (optional) set.
    QString GetURLText(const QString& url, bool* tooLarge = nullptr);
    void NewsAtStart();
    void News();
    void Updates();
    long lngWebVersion = 0;

    // --- Small services ---
    void imgCabinet_Click();
    void lblStartTime_Click();
    void OpenAppFolder();
    void OpenDataFolder();

    // The splash window (created on use, null when unloaded).
    frmSplash* splash();
    void UnloadSplash();
    frmSplash* splashIfLoaded() const { return splash_; }

    // --- Pages ---
    // Returns from the report page and from the maintenance page.
    void ReturnList1();
    void ReturnList2();
    // Unloads every top-level window whose name differs from `formToKeep`.
    void UnloadAllForms(const QString& formToKeep);
    // Exit: unloads the main window; the close sequence follows.
    void cmdExit_Click();

private:
    // This copy has been asked to end (its close goes through, now or after a
    // dialog or a MAME run): later starts no longer hand over to it.
    void RetireInstance();
    void dataFolder();
    // The data folder as the load works it out: beside the program in portable
    // mode, else under the user's data root.
    QString dataFolderPath(bool* portable = nullptr) const;
    // Starts MAME's -listxml at once when what is on disk says the load will
    // run it (stored options of this release, and a database missing or a MAME
    // executable of another size), so that MAME works while the window is built.
    void startListingAhead();
    void optionsPass();
    void damagedOptions();
    // True when the MAME executable the options name is there; else says so and
    // opens Options until it is found. False: Options was cancelled (or failed).
    bool findMame();
    // Sets a damaged options.ini aside; false (the file left, the user told, start-up
    // abandoned) when it cannot be moved.
    bool setOptionsAside();
    void firstRun();
    void afterOptions();
    void verifyFavorites(bool arcade);
    QString newsTooLargeMessage() const;
    void showNewsPage(const QString& news, int boldChars);
    void writeNewsDate(const QDate& d);
    // The star field or back colour and the grid lines of one list.
    void applyListBack(platform::ListView* lv);
    // The window was closed, or asked to close, while the news was on its way.
    bool closedDuringFetch();
    double clockSeconds() const;

    core::Program& prog_;
    QPointer<frmSplash> splash_;
    std::unique_ptr<SingleInstance> instance_;
    // Once the window is up, SIGTERM closes it as the user's close does.
    std::unique_ptr<platform::TerminationSignal> termination_;
    bool handedOver_ = false;
    bool closeWaiting_ = false;
    bool closeAfterDialog_ = false;  // the program's end waits for a dialog
    bool endRequested_ = false;      // SIGTERM: a close that waits for a dialog, as the program's own end
    bool closing_ = false;  // the close went through
};

}  // namespace app
