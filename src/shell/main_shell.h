// The main window's layout, menus, link labels, Enter key and hover looks, put
// on a frmMain: the layout pass on every resize and window-state change, the
// menu control UCMenu1, the menu-bar labels with the states before each pop-up,
// and the dispatch of every link and menu item to its operation (Run, through
// the program's Operations). It also offers the other subsystems the
// appearance and ticker procedures they call.
#pragma once

#include "shell/layout.h"
#include "shell/frm_cover.h"
#include "shell/menu_states.h"
#include "core/operations.h"

#include <QObject>
#include <QPointer>

namespace core { class Program; }
class frmMain;
class QWidget;

namespace shell {

class frmCover;

class MainShell : public QObject {
    Q_OBJECT
public:
    explicit MainShell(core::Program& prog);
    ~MainShell() override;

    // Puts the menu control on the window and takes over its resize, link,
    // key and hover events. Called once, when the window has its controls.
    void Attach(frmMain& frm);
    frmMain* form() const { return frm_; }

    // Runs what a menu item, link, button or key asks for.
    void Run(const core::OpCall& call);

    // --- Layout ---
    void Form_Resize();
    // What the pass reads of the window now.
    LayoutInput CurrentLayoutInput();
    // The window's control for a layout key; null when the window lacks it.
    QWidget* control(const CtlKey& key) const;

    // --- Menus ---
    void lblMLinks_Click(int index);
    MenuStateInput CurrentMenuState() const;
    void SetMainMenu();
    void SetViewMenu();
    void SetToolsMenu();
    void SetReportsMenu();
    void SetHelpMenu();

    // --- Links, keys, hover looks ---
    void lblBLinks_Click(int index);
    void lblGLSLBLinks_Click(int index);
    void lblSelectControllerMapBLink_Click(int index);
    void lblClrMAME_Click();
    void lblGradient_Click();
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    void lblMLinks_MouseMove(int index);
    void lblSelectControllerMapBLink_MouseMove(int index);
    void PageFrame_MouseMove();          // fraList, fraDefaults, fraVerify, fraMaintenance, Frame(i)
    void picDefaultsInsert_MouseMove();
    void ClearMenuLinkHover();
    void ClearButtonLinkHover();
    void ClearGLSLLinkHover();

    // --- Appearance and the ticker, as the other subsystems call them ---
    // Each does nothing without a main window.
    virtual void SetTheme();
    virtual void SetGUIFont();
    void ShowGradientDialog();
    // The ticker text of the selected machine.
    void SetScrollInfo();
    // The ticker shows the settings class and stops.
    void SetScrollSettingsName();
    // Puts the ticker text back at its start after the carrier changed.
    void RefreshScroll();
    // Places imgShots by the snapshot rule; false (with the reason) when the
    // no-stretch file cannot be read.
    bool PlaceSnapshot(QString* error);

    // --- The window's states that every page sets (window_states.cpp): a
    // button and its link are always set together, so whichever is visible
    // carries the state ---
    // Shows the links and hides their buttons (Use Links on), or the reverse.
    void ApplyLinkStyle();
    void UpdateModeButtons();
    // While another page covers the lists or they are being rebuilt.
    void DisableFormButtons();
    void ShowPleaseWait(const QString& message, const QString& heading);
    void PanelTextHide();
    // The cover window (created on use, null when unloaded).
    frmCover* cover();
    void UnloadCover();
    frmCover* coverIfLoaded() const { return cover_; }
    // Lays the cover window over the rectangle (twips).
    void ShowCover(long height, long width, long top, long left);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* w, bool tracking);
    // One layout pass over the window; true when it told the user of a failure.
    bool placeControls();
    // Tells the user of the first pass that fails after one that did not;
    // true when it did.
    bool reportLayoutErrors(const LayoutResult& r);

    core::Program& prog_;
    frmMain* frm_ = nullptr;
    bool inResize_ = false;
    bool lastPassFailed_ = false;
    QPointer<frmCover> cover_;
};

}  // namespace shell
