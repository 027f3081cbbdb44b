/*
 * Connects a frmMain's labels, keys and resizes to handlers, and turns the live widgets and
 * Program globals into the plain inputs of the layout, link and menu functions. Attach must run
 * first: it stores frm_, which every handler checks or dereferences and which is cleared when that
 * form is destroyed. A resize goes Form_Resize, then placeControls, which builds a LayoutInput
 * with CurrentLayoutInput, runs ComputeLayout and writes back only the controls the pass placed.
 * reportLayoutErrors, through lastPassFailed_, and Form_Resize, through inResize_, keep state
 * across passes. Menu popups build a MenuStateInput the same way from the lists' selections.
 */
#include "shell/main_shell.h"

#include "core/error_message.h"
#include "core/program.h"
#include "shell/frm_gradient.h"
#include "shell/frm_main.h"
#include "shell/gradient.h"
#include "shell/link_dispatch.h"
#include "shell/link_label.h"
#include "shell/snapshot_placement.h"
#include "shell/themes.h"
#include "shell/ticker.h"
#include "shell/twips_geometry.h"
#include "shell/uc_menu.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <cstdlib>

#include "platform/list_view.h"

using core::Folder;
using core::Globals;
using core::Program;

namespace shell {

using core::Op;
using core::OpCall;

namespace {

// A platform::ListView reports its own count. Other views count their model's top-level rows, and
// a null view or one without a model counts 0.
int rowCount(const QTreeView* lv)
{
    if (!lv) return 0;
    if (auto* l = dynamic_cast<const platform::ListView*>(lv)) return l->count();
    return lv->model() ? lv->model()->rowCount() : 0;
}

// Returns the first selected row. Failing that, it returns the current index only if that index is
// itself selected, otherwise an invalid index.
QModelIndex selectedIndex(const QTreeView* lv)
{
    if (!lv || !lv->selectionModel()) return {};
    const QModelIndexList rows = lv->selectionModel()->selectedRows();
    if (!rows.isEmpty()) return rows.first();
    const QModelIndex c = lv->selectionModel()->currentIndex();
    return c.isValid() && lv->selectionModel()->isSelected(c) ? c : QModelIndex();
}

// The selected row and the availability its list keeps on it (a theme may
// have recoloured the row, so its colour decides nothing).
SelectedRow selectedRow(const platform::ListView* lv)
{
    // A null list yields a null item and so SelectedRow::None.
    const platform::ListItem item = lv ? lv->selectedItem() : platform::ListItem();
    if (item.isNull()) return SelectedRow::None;
    return item.availability() == platform::Availability::Unavailable ? SelectedRow::Unavailable
                                                                      : SelectedRow::Startable;
}

}  // namespace

MainShell::MainShell(Program& prog) : prog_(prog) {}

MainShell::~MainShell() { delete cover_; }

// ---------------------------------------------------------------- attaching

void MainShell::watch(QWidget* w, bool tracking)
{
    // Mouse tracking makes move events arrive with no button held, which the hover clearing needs.
    if (!w) return;
    w->installEventFilter(this);
    if (tracking) w->setMouseTracking(true);
}

void MainShell::Attach(frmMain& frm)
{
    frm_ = &frm;
    // frm_ is cleared only if it still points at this form, so attaching another form is not
    // undone by the first one's destruction.
    connect(&frm, &QObject::destroyed, this, [this, f = &frm] {
        if (frm_ == f) frm_ = nullptr;
    });
    // A form without a menu gets one created, so the hooks below always have a target.
    if (!frm.UCMenu1) frm.UCMenu1 = new UCMenu(&frm);
    UCMenu& m = *frm.UCMenu1;
    m.hooks.messView = [this] { return prog_.g.blnMESSView; };
    // Gives the text of the chosen column in the selected machine row, or nullopt when nothing is
    // selected.
    m.hooks.selectedOtherMachine = [this](int column) -> std::optional<QString> {
        const QModelIndex i = selectedIndex(frm_->lvMESSMachine);
        if (!i.isValid()) return std::nullopt;
        return i.sibling(i.row(), column).data(Qt::DisplayRole).toString();
    };
    // Out-of-range label numbers are ignored.
    m.hooks.clearMenuLabelHover = [this](int label) {
        if (label >= 0 && label < int(frm_->lblMLinks.size())) SetItalic(frm_->lblMLinks[label], false);
    };
    m.hooks.run = [this](const OpCall& c) { Run(c); };

    // Each handler is wrapped by core::Handler under its procedure name, which the error message
    // of a failed layout also uses.
    frm.onFormResize = core::Handler(prog_, "Form_Resize", [this] { Form_Resize(); });
    frm.onFormKeyDown = core::Handler(prog_, "Form_KeyDown",
                                      [this](int keyCode, Qt::KeyboardModifiers shift) { Form_KeyDown(keyCode, shift); });

    // Link clicks and hover looks, each an event handler of its own.
    auto on = [this](const char* procedure, auto handler) { return core::Handler(prog_, procedure, handler); };
    // Tracking is needed so mouseMoved fires while no button is held.
    for (int i = 0; i < int(frm.lblMLinks.size()); ++i) {
        LinkLabel* l = frm.lblMLinks[i];
        l->setMouseTracking(true);
        connect(l, &LinkLabel::clicked, this, on("lblMLinks_Click", [this, i] { lblMLinks_Click(i); }));
        connect(l, &LinkLabel::mouseMoved, this, on("lblMLinks_MouseMove", [this, i] { lblMLinks_MouseMove(i); }));
    }
    for (int i = 0; i < int(frm.lblBLinks.size()); ++i)
        connect(frm.lblBLinks[i], &LinkLabel::clicked, this, on("lblBLinks_Click", [this, i] { lblBLinks_Click(i); }));
    for (int i = 0; i < int(frm.lblGLSLBLinks.size()); ++i)
        connect(frm.lblGLSLBLinks[i], &LinkLabel::clicked, this,
                on("lblGLSLBLinks_Click", [this, i] { lblGLSLBLinks_Click(i); }));
    for (int i = 0; i < int(frm.lblSelectControllerMapBLink.size()); ++i) {
        LinkLabel* l = frm.lblSelectControllerMapBLink[i];
        l->setMouseTracking(true);
        connect(l, &LinkLabel::clicked, this,
                on("lblSelectControllerMapBLink_Click", [this, i] { lblSelectControllerMapBLink_Click(i); }));
        connect(l, &LinkLabel::mouseMoved, this,
                on("lblSelectControllerMapBLink_MouseMove", [this, i] { lblSelectControllerMapBLink_MouseMove(i); }));
    }
    connect(frm.lblClrMAME, &LinkLabel::clicked, this, on("lblClrMAME_Click", [this] { lblClrMAME_Click(); }));
    connect(frm.lblGradient, &LinkLabel::clicked, this, on("lblGradient_Click", [this] { lblGradient_Click(); }));
    // Mouse moves over the pages clear the hover looks.
    for (QWidget* page : {static_cast<QWidget*>(frm.fraList), static_cast<QWidget*>(frm.fraDefaults),
                          static_cast<QWidget*>(frm.fraVerify), static_cast<QWidget*>(frm.fraMaintenance),
                          frm.picDefaultsInsert})
        watch(page, true);
    // Every numbered settings frame also clears hover looks when the mouse moves over it.
    for (const auto& [i, f] : frm.Frame) watch(f, true);
}

// What an operation lets out is its own error; the window goes on.
void MainShell::Run(const OpCall& call)
{
    // The call's failure is handled by core::RunHandler under the operation's name, so the caller
    // continues afterwards.
    core::RunHandler(prog_, OpName(call.op), [&] { prog_.operations().Run(call); });
}

// ---------------------------------------------------------------- layout

QWidget* MainShell::control(const CtlKey& key) const
{
    return frm_ ? frm_->control(key) : nullptr;
}

LayoutInput MainShell::CurrentLayoutInput()
{
    frmMain& f = *frm_;
    const Globals& g = prog_.g;
    LayoutInput in;
    // Pixel sizes are multiplied by kTwipsPerPixel, so every input value is a whole multiple of
    // it.
    in.W = f.width() * kTwipsPerPixel;
    in.H = f.height() * kTwipsPerPixel;
    in.OW = f.frameGeometry().width() * kTwipsPerPixel;
    // Full screen counts as maximised.
    in.state = f.isMinimized() ? WindowState::Minimised
               : (f.isMaximized() || f.isFullScreen()) ? WindowState::Maximised
                                                       : WindowState::Normal;
    in.blnFatalError = g.blnFatalError;
    in.blnCancel = g.blnCancel;
    in.strTheme = g.strTheme;
    in.blnNoScroll = g.blnNoScroll;
    in.blnSnapshots = g.blnSnapshots;
    in.blnNoStretch = f.blnNoStretch;
    in.noStretchIni = NoStretchReader(f);
    in.countAll = rowCount(f.lvAll);
    in.countAvailable = rowCount(f.lvAvailable);
    in.countUnavailable = rowCount(f.lvUnavailable);
    in.availableSoftwareSelected = f.optMESSSoftware[0] && f.optMESSSoftware[0]->isChecked();
    in.intAvailableSoftware = f.intAvailableSoftware;
    in.intUnavailableSoftware = f.intUnavailableSoftware;
    in.softwareHasSelection = selectedIndex(f.lvMESSSoftware).isValid();

    const Geometry& designed = DesignedGeometry();
    // A control the form lacks takes its designed rectangle, so the pass can still read it.
    for (const CtlKey& k : LayoutControls()) {
        QWidget* w = control(k);
        if (!w) {
            in.geometry[k] = designed.at(k);
            continue;
        }
        // Link labels size themselves to their captions in the current font.
        if (k.first == QLatin1String("lblBLinks")) {
            if (auto* l = qobject_cast<QLabel*>(w)) {
                const QSize hint = l->sizeHint();
                if (hint.width() != l->width()) l->resize(hint.width(), l->height());
            }
        }
        Rect r = GetTwips(w);
        // Snapping applies only to controls without a stored twips value; each field within one
        // pixel's worth of twips of its designed value is replaced by that designed value.
        if (!HasTwips(w)) {
            // Placed in whole pixels at design: a value within a pixel of its
            // designed one is that value (2275 twips, not the 2265 of 151 pixels).
            const Rect& d = designed.at(k);
            for (int Rect::*field : {&Rect::Left, &Rect::Top, &Rect::Width, &Rect::Height})
                if (std::abs(r.*field - d.*field) < kTwipsPerPixel) r.*field = d.*field;
        }
        in.geometry[k] = r;
    }
    return in;
}

bool MainShell::reportLayoutErrors(const LayoutResult& r)
{
    // A window too small for the layout fails the same statements on every pass
    // while it is dragged; the user hears of it once, not once per pass.
    const bool failed = !r.errors.empty();
    // A message is shown only when a pass fails after one that did not. Example: fail, fail,
    // succeed, fail shows it on the first and fourth passes. Only the first error of a pass is
    // shown.
    const bool tell = failed && !lastPassFailed_;
    if (tell) prog_.MsgBox(LayoutErrorMessage(r.errors.front()), platform::Icon::Information);
    lastPassFailed_ = failed;
    return tell;
}

void MainShell::Form_Resize()
{
    // inResize_ keeps a resize that arrives while this one runs, for instance during processEvents
    // or the error message, from starting a second pass.
    if (!frm_ || inResize_) return;
    Globals& g = prog_.g;
    if (g.blnFatalError || g.blnCancel) return;
    inResize_ = true;
    // Pending input goes through once, before the placing begins.
    QCoreApplication::processEvents();
    // Events just processed may have set the fatal or cancel flag or destroyed the form, so both
    // are checked again.
    if (g.blnFatalError || g.blnCancel || !frm_) {
        inResize_ = false;
        return;
    }

    // Size and state are recorded before the pass, and the second pass runs only when a message
    // was shown and either value has changed since. It runs at most once, and its result is not
    // checked.
    const QSize size = frm_->size();
    const Qt::WindowStates state = frm_->windowState();
    // While the message of a failed pass is open the window can still be
    // resized, and those resizes find this pass running: once the message is
    // answered, the controls are placed again for the window as it is then.
    if (placeControls() && frm_ && !g.blnFatalError && !g.blnCancel &&
        (frm_->size() != size || frm_->windowState() != state))
        placeControls();
    inResize_ = false;
}

bool MainShell::placeControls()
{
    frmMain& f = *frm_;
    Globals& g = prog_.g;
    const LayoutResult r = ComputeLayout(CurrentLayoutInput());
    bool told = false;
    // Nothing is applied for a pass that did not run or stopped at the minimised step;
    // intWindowState is always set otherwise.
    if (r.ran && !r.minimised) {
        g.intWindowState = *r.intWindowState;
        if (r.callSetGradient) SetGradient(prog_);
        // Only controls the pass placed are written back, leaving controls it never set at their
        // own geometry.
        for (const CtlKey& k : r.placed)
            if (QWidget* w = control(k)) SetTwips(w, r.geometry.at(k));
        for (int i = 0; i < 3 && i < r.windowStateImages.size(); ++i) {
            // An image key missing from imgList(0) leaves that button's picture as it is.
            const auto it = f.imgList[0].constFind(r.windowStateImages[i]);
            if (f.imgWindowState[i] && it != f.imgList[0].constEnd()) f.imgWindowState[i]->setPixmap(*it);
        }
        for (int bar = 0; bar < 2; ++bar)
            if (f.VScroll[bar] && r.vscrollMax[bar])
                f.VScroll[bar]->setRange(0, std::max(0, *r.vscrollMax[bar]));
        if (f.VScroll[1] && r.vscroll1Enabled) f.VScroll[1]->setEnabled(*r.vscroll1Enabled);
        if (r.snapshotStretch) SetSnapshotStretch(f, *r.snapshotStretch);
        for (const QString& name : r.scrollIntoView) {
            // Names are turned back into keys with K, and a list without a valid selection is not
            // scrolled.
            auto* lv = qobject_cast<QTreeView*>(control(K(name.toLatin1().constData())));
            const QModelIndex i = selectedIndex(lv);
            if (lv && i.isValid()) lv->scrollTo(i);
        }
        told = reportLayoutErrors(r);
    }
    // The ticker refresh also runs for a minimised window, where no other result is applied.
    if (r.refreshScroll && frm_) shell::RefreshScroll(*frm_);
    return told;
}

// ---------------------------------------------------------------- menus

MenuStateInput MainShell::CurrentMenuState() const
{
    const frmMain& f = *frm_;
    const Globals& g = prog_.g;
    MenuStateInput in;
    in.intPageShown = g.intPageShown;
    in.strListView = g.strListView;
    in.blnMESSView = g.blnMESSView;
    in.selectedAll = selectedRow(f.lvAll);
    in.availableCount = rowCount(f.lvAvailable);
    in.unavailableCount = rowCount(f.lvUnavailable);
    in.selectedOther = selectedRow(f.lvMESSMachine);
    in.unavailableSoftwareSelected = f.optMESSSoftware[1] && f.optMESSSoftware[1]->isChecked();
    in.softwareCount = rowCount(f.lvMESSSoftware);
    in.strMESSROMPath = g.strPath[Folder::MESSROM];
    // A form without fraVerify gives an empty caption.
    in.fraVerifyCaption = f.fraVerify ? f.fraVerify->title() : QString();
    return in;
}

void MainShell::SetMainMenu() { shell::SetMainMenu(*frm_->UCMenu1, CurrentMenuState()); }
void MainShell::SetViewMenu() { shell::SetViewMenu(*frm_->UCMenu1, CurrentMenuState(), prog_.g.blnFavoriteOther); }
void MainShell::SetToolsMenu() { shell::SetToolsMenu(*frm_->UCMenu1, CurrentMenuState()); }
void MainShell::SetReportsMenu() { shell::SetReportsMenu(*frm_->UCMenu1, CurrentMenuState()); }
void MainShell::SetHelpMenu() { shell::SetHelpMenu(*frm_->UCMenu1, CurrentMenuState()); }

void MainShell::lblMLinks_Click(int index)
{
    // Only the five menu-bar labels 0 to 4 open menus.
    if (!frm_ || index < 0 || index > 4 || !frm_->lblMLinks[index]) return;
    frmMain& f = *frm_;
    const Rect label = GetTwips(f.lblMLinks[index]);
    // When SetMenuStates returns false, no menu pops up.
    if (!SetMenuStates(index, *f.UCMenu1, CurrentMenuState(), prog_.g.blnFavoriteOther)) return;
    const QPoint at = MenuPopupPoint(label);
    QWidget* origin = f.lblMLinks[index]->parentWidget() ? f.lblMLinks[index]->parentWidget() : &f;
    // The menu's position is computed in twips from the label's geometry, then converted to pixels
    // and mapped from the label's parent to screen coordinates.
    const QPoint global = origin->mapToGlobal(QPoint(TwipsToPixels(at.x()), TwipsToPixels(at.y())));
    f.UCMenu1->item(MenuOfLabel(index))->menu()->popup(global);
}

// ---------------------------------------------------------------- links and keys

void MainShell::lblBLinks_Click(int index)
{
    // Each call from ButtonLinkCalls runs on its own; an index with no calls does nothing.
    for (const OpCall& c : ButtonLinkCalls(index, prog_.g.blnMESSView)) Run(c);
}

void MainShell::lblGLSLBLinks_Click(int index)
{
    Run({Op::GLSLShader, QString(), index});
    // The link's italic is cleared only if the operation left no fatal error and the form still
    // exists.
    if (!prog_.g.blnFatalError && frm_ && index >= 0 && index < int(frm_->lblGLSLBLinks.size()))
        SetItalic(frm_->lblGLSLBLinks[index], false);
}

void MainShell::lblSelectControllerMapBLink_Click(int index)
{
    Run({Op::SelectControllerMap, QString(), -1});
    if (!prog_.g.blnFatalError && frm_ && index >= 0 && index < int(frm_->lblSelectControllerMapBLink.size()))
        SetItalic(frm_->lblSelectControllerMapBLink[index], false);
}

void MainShell::lblClrMAME_Click() { Run({Op::GenerateClrMAMEFiles, QString(), -1}); }

void MainShell::lblGradient_Click()
{
    // The dialog is not offered once the gradient has failed on this form.
    if (frm_ && frm_->blnGradientFailed) return;
    Run({Op::GradientDialog, QString(), -1});
}

void MainShell::Form_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    if (!frm_) return;
    const frmMain& f = *frm_;
    PageFrames pages;
    pages.fraList = f.fraList && f.fraList->isEnabled();
    pages.fraDefaults = f.fraDefaults && f.fraDefaults->isEnabled();
    pages.fraVerify = f.fraVerify && f.fraVerify->isEnabled();
    pages.fraMaintenance = f.fraMaintenance && f.fraMaintenance->isEnabled();
    // The enabled state of each page frame decides, through EnterKeyCall's fixed order, what Enter
    // does.
    const OpCall c = EnterKeyCall(prog_.g.blnUseLinks, keyCode, pages, prog_.g.blnMESSView);
    if (c.op != Op::None) Run(c);
}

void MainShell::lblMLinks_MouseMove(int index)
{
    if (frm_) MenuLinkHover(frm_->lblMLinks, index, HourglassShown());
}

void MainShell::lblSelectControllerMapBLink_MouseMove(int index)
{
    if (frm_ && index >= 0 && index < int(frm_->lblSelectControllerMapBLink.size()))
        LinkHover(frm_->lblSelectControllerMapBLink[index], HourglassShown());
}

void MainShell::ClearMenuLinkHover()
{
    if (frm_) ClearHover(frm_->lblMLinks);
}

void MainShell::ClearButtonLinkHover()
{
    if (!frm_) return;
    ClearHover(frm_->lblBLinks);
    ClearHover(frm_->lblSelectControllerMapBLink);
}

void MainShell::ClearGLSLLinkHover()
{
    if (frm_) ClearHover(frm_->lblGLSLBLinks);
}

void MainShell::PageFrame_MouseMove()
{
    ClearMenuLinkHover();
    ClearButtonLinkHover();
    ClearGLSLLinkHover();
}

void MainShell::picDefaultsInsert_MouseMove() { ClearButtonLinkHover(); }

bool MainShell::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse moves are handled, and false lets every event continue to the watched widget.
    if (!frm_ || event->type() != QEvent::MouseMove) return false;
    // Over the settings insert only the button links are cleared; over the other watched pages all
    // three label groups are cleared.
    if (watched == frm_->picDefaultsInsert)
        picDefaultsInsert_MouseMove();
    else
        PageFrame_MouseMove();
    return false;
}

// ---------------------------------------------------------------- for the other subsystems

void MainShell::SetTheme() { shell::SetTheme(prog_); }
void MainShell::ShowGradientDialog() { shell::ShowGradientDialog(prog_); }
void MainShell::SetScrollInfo() { shell::SetScrollInfo(prog_); }
void MainShell::SetScrollSettingsName() { shell::SetScrollSettingsName(prog_); }

void MainShell::RefreshScroll()
{
    if (prog_.mainWindow) shell::RefreshScroll(prog_.form());
}

bool MainShell::PlaceSnapshot(QString* error)
{
    // Reports success when there is no main window, without placing anything.
    return !prog_.mainWindow || shell::PlaceSnapshot(prog_.form(), error);
}

}  // namespace shell
