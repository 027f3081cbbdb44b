#include "shell/main_shell.h"

#include "core/error_message.h"
#include "core/program.h"
#include "shell/frm_gradient.h"
#include "shell/frm_main.h"
#include "shell/gradient.h"
#include "shell/gui_font.h"
#include "shell/link_dispatch.h"
#include "shell/snapshot_placement.h"
#include "shell/themes.h"
#include "shell/ticker.h"
#include "shell/twips_geometry.h"
#include "shell/uc_menu.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <cstdlib>

#include "platform/list_view.h"

namespace shell {

namespace {

constexpr const char* kRole = "gxShellRole";
constexpr const char* kIndex = "gxShellIndex";

int rowCount(const QTreeView* lv)
{
    if (!lv) return 0;
    if (auto* l = dynamic_cast<const platform::ListView*>(lv)) return l->count();
    return lv->model() ? lv->model()->rowCount() : 0;
}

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
    const platform::ListItem item = lv ? lv->selectedItem() : platform::ListItem();
    if (item.isNull()) return SelectedRow::None;
    return item.availability() == platform::Availability::Unavailable ? SelectedRow::Unavailable
                                                                      : SelectedRow::Startable;
}

}  // namespace

MainShell::MainShell(Program& prog) : prog_(prog) {}

MainShell::~MainShell()
{
    if (qApp) qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------- attaching

void MainShell::watch(QWidget* w, bool tracking)
{
    if (!w) return;
    w->installEventFilter(this);
    if (tracking) w->setMouseTracking(true);
}

void MainShell::Attach(frmMain& frm)
{
    frm_ = &frm;
    connect(&frm, &QObject::destroyed, this, [this, f = &frm] {
        if (frm_ == f) frm_ = nullptr;
    });
    if (!frm.UCMenu1) frm.UCMenu1 = new UCMenu(&frm);
    UCMenu& m = *frm.UCMenu1;
    m.hooks.messView = [this] { return prog_.g.blnMESSView; };
    m.hooks.selectedOtherMachine = [this](int column) -> std::optional<QString> {
        const QModelIndex i = selectedIndex(frm_->lvMESSMachine);
        if (!i.isValid()) return std::nullopt;
        return i.sibling(i.row(), column).data(Qt::DisplayRole).toString();
    };
    m.hooks.clearMenuLabelHover = [this](int label) {
        if (label >= 0 && label < int(frm_->lblMLinks.size())) SetItalic(frm_->lblMLinks[label], false);
    };
    m.hooks.run = [this](const OpCall& c) { Run(c); };

    frm.onFormResize = core::Handler(prog_, "Form_Resize", [this] { Form_Resize(); });

    auto tag = [this](QWidget* w, const char* role, int index, bool tracking) {
        if (!w) return;
        w->setProperty(kRole, QByteArray(role));
        w->setProperty(kIndex, index);
        watch(w, tracking);
    };
    for (int i = 0; i < int(frm.lblMLinks.size()); ++i) tag(frm.lblMLinks[i], "MLink", i, true);
    for (int i = 0; i < int(frm.lblBLinks.size()); ++i) tag(frm.lblBLinks[i], "BLink", i, false);
    for (int i = 0; i < int(frm.lblGLSLBLinks.size()); ++i) tag(frm.lblGLSLBLinks[i], "GLSLLink", i, false);
    for (int i = 0; i < int(frm.lblSelectControllerMapBLink.size()); ++i)
        tag(frm.lblSelectControllerMapBLink[i], "CtrlMapLink", i, true);
    tag(frm.lblClrMAME, "ClrMAME", -1, false);
    tag(frm.lblGradient, "Gradient", -1, false);
    for (QWidget* page : {static_cast<QWidget*>(frm.fraList), static_cast<QWidget*>(frm.fraDefaults),
                          static_cast<QWidget*>(frm.fraVerify), static_cast<QWidget*>(frm.fraMaintenance)})
        tag(page, "PageFrame", -1, true);
    for (const auto& [i, f] : frm.Frame) tag(f, "PageFrame", i, true);
    tag(frm.picDefaultsInsert, "picDefaultsInsert", -1, true);
    // The Enter key reaches the window whatever control has the focus.
    qApp->installEventFilter(this);
}

// What an operation lets out is its own error; the window goes on.
void MainShell::Run(const OpCall& call)
{
    core::RunHandler(prog_, OpName(call.op), [&] { prog_.operations().Run(call); });
}

// ---------------------------------------------------------------- layout

QWidget* MainShell::control(const CtlKey& key) const
{
    if (!frm_) return nullptr;
    frmMain& f = *frm_;
    const QString& n = key.first;
    const int i = key.second;
    auto idx = [i](const auto& arr) -> QWidget* {
        return i >= 0 && i < int(arr.size()) ? static_cast<QWidget*>(arr[size_t(i)]) : nullptr;
    };
    auto inMap = [i](const auto& map) -> QWidget* {
        const auto it = map.find(i);
        return it == map.end() ? nullptr : static_cast<QWidget*>(it->second);
    };
    if (n == QLatin1String("Frame")) return inMap(f.Frame);
    if (n == QLatin1String("ProgressBar")) return inMap(f.ProgressBar);
    if (n == QLatin1String("lblPanel")) return idx(f.lblPanel);
    if (n == QLatin1String("lblBLinks")) return idx(f.lblBLinks);
    if (n == QLatin1String("imgWindowState")) return idx(f.imgWindowState);
    if (n == QLatin1String("VScroll")) return idx(f.VScroll);
#define GX_CTL(name) \
    if (n == QLatin1String(#name)) return static_cast<QWidget*>(f.name);
    GX_CTL(shpBorder) GX_CTL(fraList) GX_CTL(fraDefaults) GX_CTL(fraVerify) GX_CTL(fraMaintenance)
    GX_CTL(fraOptions) GX_CTL(fraPleaseWait) GX_CTL(fraArtSamDL) GX_CTL(lvAll) GX_CTL(lvAvailable)
    GX_CTL(lvUnavailable) GX_CTL(lvMESSSoftware) GX_CTL(lvMESSMachine) GX_CTL(picCover) GX_CTL(imgShots)
    GX_CTL(lblShots) GX_CTL(lblToggle) GX_CTL(cmdStart) GX_CTL(cmdVerify) GX_CTL(cmdInfo)
    GX_CTL(picDefaults) GX_CTL(picDefaultsInsert) GX_CTL(lblOtherCommands) GX_CTL(txtOtherCommands)
    GX_CTL(lblListSlots) GX_CTL(rtfListSlots) GX_CTL(cmdOK) GX_CTL(cmdRestore) GX_CTL(cmdCancel)
    GX_CTL(rtfVerify) GX_CTL(cmdGameList) GX_CTL(picMaintenance) GX_CTL(picMaintenanceInsert)
    GX_CTL(cmdGameList2) GX_CTL(fraScroll) GX_CTL(picScroll) GX_CTL(cboSettings) GX_CTL(imgCabinet)
    GX_CTL(lblArtwork) GX_CTL(picIcon) GX_CTL(cmdMAMESettings) GX_CTL(cmdMESSSettings) GX_CTL(cmdLCD)
    GX_CTL(cmdFind) GX_CTL(cmdExit) GX_CTL(picMESSStringEdit) GX_CTL(picMESSSoftware)
    GX_CTL(shpMESSInstalled) GX_CTL(lstInfo) GX_CTL(picStatePlayback) GX_CTL(shpStatePlayback)
    GX_CTL(lblGradient) GX_CTL(lblStartTime) GX_CTL(lblClrMAME) GX_CTL(lblVersion)
#undef GX_CTL
    return nullptr;
}

LayoutInput MainShell::CurrentLayoutInput()
{
    frmMain& f = *frm_;
    const Globals& g = prog_.g;
    LayoutInput in;
    in.W = f.width() * kTwipsPerPixel;
    in.H = f.height() * kTwipsPerPixel;
    in.OW = f.frameGeometry().width() * kTwipsPerPixel;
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

    const Geometry designed = DesignedGeometry();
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
    if (failed && !lastPassFailed_)
        prog_.MsgBox(LayoutErrorMessage(r.errors.front()), platform::Icon::Information);
    lastPassFailed_ = failed;
    return failed;
}

void MainShell::Form_Resize()
{
    if (!frm_ || inResize_) return;
    frmMain& f = *frm_;
    Globals& g = prog_.g;
    if (g.blnFatalError || g.blnCancel) return;
    inResize_ = true;
    // Pending input goes through once, before the placing begins.
    QCoreApplication::processEvents();
    if (g.blnFatalError || g.blnCancel || !frm_) {
        inResize_ = false;
        return;
    }

    const LayoutResult r = ComputeLayout(CurrentLayoutInput());
    if (r.ran && !r.minimised) {
        g.intWindowState = *r.intWindowState;
        if (r.callSetGradient) SetGradient(prog_);
        for (const CtlKey& k : r.placed)
            if (QWidget* w = control(k)) SetTwips(w, r.geometry.at(k));
        for (int i = 0; i < 3 && i < r.windowStateImages.size(); ++i) {
            const auto it = f.imgList[0].constFind(r.windowStateImages[i]);
            if (f.imgWindowState[i] && it != f.imgList[0].constEnd()) f.imgWindowState[i]->setPixmap(*it);
        }
        for (int bar = 0; bar < 2; ++bar)
            if (f.VScroll[bar] && r.vscrollMax[bar])
                f.VScroll[bar]->setRange(0, std::max(0, *r.vscrollMax[bar]));
        if (f.VScroll[1] && r.vscroll1Enabled) f.VScroll[1]->setEnabled(*r.vscroll1Enabled);
        if (r.snapshotStretch) SetSnapshotStretch(f, *r.snapshotStretch);
        for (const QString& name : r.scrollIntoView) {
            auto* lv = qobject_cast<QTreeView*>(control(K(name.toLatin1().constData())));
            const QModelIndex i = selectedIndex(lv);
            if (lv && i.isValid()) lv->scrollTo(i);
        }
        reportLayoutErrors(r);
    }
    if (r.refreshScroll) shell::RefreshScroll(f);
    inResize_ = false;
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
    if (!frm_ || index < 0 || index > 4 || !frm_->lblMLinks[index]) return;
    frmMain& f = *frm_;
    const Rect label = GetTwips(f.lblMLinks[index]);
    if (!SetMenuStates(index, *f.UCMenu1, CurrentMenuState(), prog_.g.blnFavoriteOther)) return;
    const QPoint at = MenuPopupPoint(label);
    QWidget* origin = f.lblMLinks[index]->parentWidget() ? f.lblMLinks[index]->parentWidget() : &f;
    const QPoint global = origin->mapToGlobal(QPoint(TwipsToPixels(at.x()), TwipsToPixels(at.y())));
    f.UCMenu1->item(MenuOfLabel(index))->menu()->popup(global);
}

// ---------------------------------------------------------------- links and keys

void MainShell::lblBLinks_Click(int index)
{
    for (const OpCall& c : ButtonLinkCalls(index, prog_.g.blnMESSView)) Run(c);
}

void MainShell::lblGLSLBLinks_Click(int index)
{
    Run({Op::GLSLShader, QString(), index});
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
    ClearHover(std::span<QLabel* const>(frm_->lblSelectControllerMapBLink.data(), 1));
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
    if (!frm_) return false;
    if (event->type() == QEvent::KeyPress) {
        // Once per key press: when it reaches the control that has the focus
        // (or the window itself when nothing has it).
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != frm_) return false;
        QWidget* focus = QApplication::focusWidget();
        if (w != (focus && focus->window() == frm_ ? focus : static_cast<QWidget*>(frm_))) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) Form_KeyDown(kEnterKey, k->modifiers());
        return false;
    }
    const QVariant roleValue = watched->property(kRole);
    if (!roleValue.isValid()) return false;
    const QByteArray role = roleValue.toByteArray();
    const int index = watched->property(kIndex).toInt();
    auto* w = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseMove) {
        if (role == "MLink")
            lblMLinks_MouseMove(index);
        else if (role == "CtrlMapLink")
            lblSelectControllerMapBLink_MouseMove(index);
        else if (role == "PageFrame")
            PageFrame_MouseMove();
        else if (role == "picDefaultsInsert")
            picDefaultsInsert_MouseMove();
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // A click: the left button let go over an enabled label.
        if (me->button() != Qt::LeftButton || !w->isEnabled() || !w->rect().contains(me->position().toPoint()))
            return false;
        if (role == "MLink")
            lblMLinks_Click(index);
        else if (role == "BLink")
            lblBLinks_Click(index);
        else if (role == "GLSLLink")
            lblGLSLBLinks_Click(index);
        else if (role == "CtrlMapLink")
            lblSelectControllerMapBLink_Click(index);
        else if (role == "ClrMAME")
            lblClrMAME_Click();
        else if (role == "Gradient")
            lblGradient_Click();
        else
            return false;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- for the other subsystems

void MainShell::SetTheme() { shell::SetTheme(prog_); }
void MainShell::SetGUIFont() { shell::SetGUIFont(prog_); }
void MainShell::ShowGradientDialog() { shell::ShowGradientDialog(prog_); }
void MainShell::SetScrollInfo() { shell::SetScrollInfo(prog_); }
void MainShell::SetScrollSettingsName() { shell::SetScrollSettingsName(prog_); }

void MainShell::RefreshScroll()
{
    if (prog_.mainWindow) shell::RefreshScroll(prog_.form());
}

bool MainShell::PlaceSnapshot(QString* error)
{
    return !prog_.mainWindow || shell::PlaceSnapshot(prog_.form(), error);
}

}  // namespace shell
