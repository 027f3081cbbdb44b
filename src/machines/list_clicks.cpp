/*
 * Connects the main form's list views and the software timer to handlers that start machines,
 * download artwork, fill the right-click menu and load software lists. Attach must run once for
 * the handlers to receive anything. Three flags pass state from one event to a later one:
 * blnShiftDown goes from the key handlers to a double-click, blnRightButtonSelect from a mouse
 * press to the item click that follows it, and softwareCover_ records that an item click laid the
 * cover the timer or LiftSoftwareCover later removes. The enabled state of each menu item is
 * computed by the pure RightClickMenuStates from a RightClickInput that RightClick gathers.
 */
#include "machines/list_clicks.h"

#include "core/atomic_file.h"
#include "core/front_end_options.h"
#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "shell/uc_menu.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

using core::FileExists;
using core::Folder;
using core::IsPathLikeName;
using core::Program;
using core::WriteFileAtomically;

namespace machines {

namespace {

// The connection, and each wait for the archive's bytes, 15 s; the whole download 315 s.
constexpr int kArtworkWaitMs = 15000;
constexpr int kArtworkWholeMs = 315000;

// The Shift state of a key press. The press of the Shift key itself carries no
// Shift modifier on X11 (the state is the one before the press), yet it is the
// press that holds Shift down.
Qt::KeyboardModifiers ShiftState(int key, Qt::KeyboardModifiers modifiers)
{
    // For example, pressing Shift alone on X11 arrives as Key_Shift with no modifiers and returns
    // ShiftModifier, so lvAvailable_KeyDown sets blnShiftDown. Any other key keeps its modifiers
    // unchanged.
    return key == Qt::Key_Shift ? modifiers | Qt::ShiftModifier : modifiers;
}

// Used by the double-clicks that cannot start anything: shows the text in an information box with
// a single OK button.
void info(Program& prog, const QString& text)
{
    prog.MsgBox(text, platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Start"));
}

// Writes the body next to the target and renames it into place; an existing
// target is never replaced.
bool SaveDownload(const QString& target, const QByteArray& body)
{
    // DownloadArtwork checks for the target before the request, but the file can appear while the
    // download waits, so it is checked again here.
    if (QFileInfo::exists(target)) return false;
    return WriteFileAtomically(target, body);
}

}  // namespace

// For example, list Other with blnFavoriteOther true gives addFavorite false and removeFavorite
// true. For Other, the delete states keep RightClickStates' defaults, and refreshSoftware is set
// only for Other.
RightClickStates RightClickMenuStates(const RightClickInput& in)
{
    RightClickStates s;
    const bool favourites = in.list == MenuList::Other ? in.blnFavoriteOther : in.blnFavoriteArcade;
    s.addFavorite = !favourites;
    s.removeFavorite = favourites;
    switch (in.list) {
    case MenuList::All:
        // An unavailable row, or merged ROM sets, gives false.
        s.deleteROM = !in.unavailable && !in.blnMergedROMSets;
        s.deleteSamples = in.samplesFound && !in.blnMergedROMSets;
        break;
    case MenuList::Available:
        // Takes the menu item's enabled state as RightClick read it, which lvAvailable_MouseUp has
        // just set to !blnMergedROMSets.
        s.deleteROM = in.deleteROMNow;
        s.deleteSamples = in.samplesFound && !in.blnMergedROMSets;
        break;
    case MenuList::Other:
        // Any text in the software lists column other than "N/A" enables the refresh.
        s.refreshSoftware = in.softwareLists != QLatin1String("N/A");
        break;
    }
    return s;
}

ListClicks::ListClicks(Program& prog) : prog_(prog)
{
    // The default shows the menu without blocking; RightClick skips the popup when popupMenu is
    // empty.
    popupMenu = [](QMenu* menu, const QPoint& at) { menu->popup(at); };
}

// Every connection uses the form as its context, so it ends when the form is destroyed; the key
// handlers are connected without Handler.
void ListClicks::Attach(frmMain& f)
{
    using platform::ListView;
    using core::Handler;
    Program& p = prog_;
    QObject::connect(f.lvAll, &ListView::dblClick, &f, Handler(p, "lvAll_DblClick", [this] { lvAll_DblClick(); }));
    QObject::connect(f.lvAvailable, &ListView::dblClick, &f,
                     Handler(p, "lvAvailable_DblClick", [this] { lvAvailable_DblClick(); }));
    QObject::connect(f.lvUnavailable, &ListView::dblClick, &f,
                     Handler(p, "lvUnavailable_DblClick", [this] { lvUnavailable_DblClick(); }));
    QObject::connect(f.lvMESSSoftware, &ListView::dblClick, &f,
                     Handler(p, "lvMESSSoftware_DblClick", [this] { lvMESSSoftware_DblClick(); }));

    // Passing through ShiftState makes a press of the Shift key itself count as holding Shift.
    QObject::connect(f.lvAvailable, &ListView::keyDown, &f,
                     [this](int key, Qt::KeyboardModifiers m) { lvAvailable_KeyDown(ShiftState(key, m)); });
    QObject::connect(f.lvAvailable, &ListView::keyUp, &f, [this] { lvAvailable_KeyUp(); });
    QObject::connect(f.lvUnavailable, &ListView::keyDown, &f,
                     [this](int key, Qt::KeyboardModifiers m) { lvUnavailable_KeyDown(ShiftState(key, m)); });
    QObject::connect(f.lvUnavailable, &ListView::keyUp, &f, [this] { lvUnavailable_KeyUp(); });

    QObject::connect(f.lvAll, &ListView::mouseUp, &f,
                     Handler(p, "lvAll_MouseUp", [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint at) {
                         lvAll_MouseUp(b, at);
                     }));
    QObject::connect(f.lvAvailable, &ListView::mouseUp, &f,
                     Handler(p, "lvAvailable_MouseUp", [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint at) {
                         lvAvailable_MouseUp(b, at);
                     }));
    QObject::connect(f.lvMESSMachine, &ListView::mouseUp, &f,
                     Handler(p, "lvMESSMachine_MouseUp", [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint at) {
                         lvMESSMachine_MouseUp(b, at);
                     }));
    QObject::connect(f.lvMESSMachine, &ListView::itemClick, &f,
                     Handler(p, "lvMESSMachine_ItemClick", [this] { lvMESSMachine_ItemClick(); }));
    QObject::connect(f.lvMESSMachine, &ListView::mouseDown, &f,
                     Handler(p, "lvMESSMachine_MouseDown", [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint at) {
                         lvMESSMachine_MouseDown(b, at);
                     }));
    QObject::connect(f.tmrMESSSoftware, &QTimer::timeout, &f,
                     Handler(p, "tmrMESSSoftware_Timer", [this] { tmrMESSSoftware_Timer(); }));
}

// ---------------------------------------------------------------- double-clicks

// Starts go through the operations, which refuse a start without a machine.
void ListClicks::lvAll_DblClick() { prog_.shell().Run({core::Op::PlayArcade, QString(), -1}); }

void ListClicks::lvAvailable_DblClick()
{
    frmMain& f = prog_.form();
    // Artwork is fetched only when panel 2 holds a short name, Shift is held and the artwork label
    // is hidden; any other double-click starts the machine.
    if (!f.lblPanel[2]->text().isEmpty() && blnShiftDown && !f.lblArtwork->isVisible())
        DownloadArtwork();
    else
        prog_.shell().Run({core::Op::PlayArcade, QString(), -1});
    // Cleared after every double-click, so the next artwork download needs Shift pressed again.
    blnShiftDown = false;
}

void ListClicks::lvUnavailable_DblClick()
{
    info(prog_, QStringLiteral("This ROM is unavailable."));
    blnShiftDown = false;
}

void ListClicks::lvMESSSoftware_DblClick()
{
    // With the second software option button checked, a double-click only reports that the
    // software is not available.
    if (prog_.form().optMESSSoftware[1]->isChecked()) {
        info(prog_, QStringLiteral("This software is not available."));
        return;
    }
    prog_.shell().Run({core::Op::PlayOther, QString(), -1});
}

// ---------------------------------------------------------------- keys

void ListClicks::lvAvailable_KeyDown(Qt::KeyboardModifiers shift) { blnShiftDown = shift.testFlag(Qt::ShiftModifier); }
void ListClicks::lvAvailable_KeyUp() { blnShiftDown = false; }
void ListClicks::lvUnavailable_KeyDown(Qt::KeyboardModifiers shift) { blnShiftDown = shift.testFlag(Qt::ShiftModifier); }
void ListClicks::lvUnavailable_KeyUp() { blnShiftDown = false; }

// ---------------------------------------------------------------- artwork

QString ListClicks::ArtworkSite() const { return core::WebSite(prog_); }

void ListClicks::DownloadArtwork()
{
    frmMain& f = prog_.form();
    f.lblPanel[1]->setText(QStringLiteral(" Attempting To Download Artwork"));
    // Repainted at once because the network request below blocks the event loop until it finishes.
    f.lblPanel[1]->repaint();
    blnShiftDown = false;
    platform::WaitCursor wait;

    const QString shortName = f.lblPanel[2]->text();
    bool ok = false, tooLarge = false;
    // A name that looks like a path, or an empty cabinet folder, skips the request and reports
    // failure.
    if (!IsPathLikeName(shortName) && !f.strCabinetPath.isEmpty()) {
        const QString file = shortName + QStringLiteral(".zip");
        const QString target = f.strCabinetPath + QLatin1Char('/') + file;
        // An archive already there is never replaced, so it is not fetched either.
        if (!QFileInfo::exists(target)) {
            const platform::HttpReply reply =
                prog_.services.network.get(ArtworkSite() + QStringLiteral("/artwork/") + file, kArtworkWaitMs,
                                           kArtworkWaitMs, kArtworkWholeMs, downloadLimitBytes);
            // Success needs the transfer, a 2xx status and the save all to succeed; for example, a
            // 404 reply leaves ok false and nothing is written.
            ok = reply.ok && reply.status >= 200 && reply.status < 300 && SaveDownload(target, reply.body);
            tooLarge = reply.tooLarge;
        }
    }
    // tooLarge comes from the reply even when ok is false, so an oversized archive reports the
    // limit, for example " Download Failed: larger than" followed by the size text.
    f.lblPanel[1]->setText(ok         ? QStringLiteral(" Download Successful")
                           : tooLarge ? QStringLiteral(" Download Failed: larger than %1")
                                            .arg(core::SizeText(downloadLimitBytes))
                                      : QStringLiteral(" Download Failed"));
}

// ---------------------------------------------------------------- right-click menus

bool ListClicks::samplesFound(const QString& shortName) const
{
    // Looks for the short name with a .zip or .7z extension in the samples folder; a path-like
    // name never counts as found.
    if (IsPathLikeName(shortName)) return false;
    const QString base = prog_.g.strPath[Folder::Sam] + QLatin1Char('/') + shortName;
    return FileExists(base + QStringLiteral(".zip")) || FileExists(base + QStringLiteral(".7z"));
}

void ListClicks::lvAll_MouseUp(Qt::MouseButton button, const QPoint& pos) { RightClick(MenuList::All, button, pos); }

void ListClicks::lvAvailable_MouseUp(Qt::MouseButton button, const QPoint& pos)
{
    // Set before RightClick, which reads this item's state back as deleteROMNow for the Available
    // list.
    prog_.form().UCMenu1->MDeleteROM()->setEnabled(!prog_.g.blnMergedROMSets);
    RightClick(MenuList::Available, button, pos);
}

void ListClicks::lvMESSMachine_MouseUp(Qt::MouseButton button, const QPoint& pos)
{
    RightClick(MenuList::Other, button, pos);
}

void ListClicks::RightClick(MenuList list, Qt::MouseButton button, const QPoint& pos)
{
    if (button != Qt::RightButton) return;
    frmMain& f = prog_.form();
    platform::ListView* lv = list == MenuList::All ? f.lvAll : list == MenuList::Available ? f.lvAvailable
                                                                                           : f.lvMESSMachine;
    // The row pressed, not the one now at the pointer: the list may have
    // scrolled a half-hidden row into view while the button was down.
    const platform::ListItem hit = lv->pressedItem(pos);
    // The pressed row becomes the selection only when it differs from the current selection.
    if (!(hit == lv->selectedItem())) {
        lv->setSelectedItem(hit);
        // Below the last row: no machine is selected any more, and the panel
        // and the commands say so.
        if (hit.isNull()) prog_.lists().ShowNoMachine();
    }
    const platform::ListItem row = lv->selectedItem();
    // Without a selected row no menu appears.
    if (row.isNull()) return;

    UCMenu& menu = *f.UCMenu1;
    RightClickInput in;
    in.list = list;
    in.blnFavoriteArcade = prog_.g.blnFavoriteArcade;
    in.blnFavoriteOther = prog_.g.blnFavoriteOther;
    in.blnMergedROMSets = prog_.g.blnMergedROMSets;
    in.unavailable = row.availability() == platform::Availability::Unavailable;
    // Samples are looked for only on the arcade lists, under the short name shown in panel 2.
    in.samplesFound = list != MenuList::Other && samplesFound(f.lblPanel[2]->text());
    in.softwareLists = list == MenuList::Other ? row.subItem(other_col::SoftwareLists) : QString();
    in.deleteROMNow = menu.MDeleteROM()->Enabled();
    const RightClickStates s = RightClickMenuStates(in);
    menu.MAddFavorite()->setEnabled(s.addFavorite);
    menu.MRemoveFavorite()->setEnabled(s.removeFavorite);
    menu.MRefreshSoftware()->setEnabled(s.refreshSoftware);
    menu.MDeleteROM()->setEnabled(s.deleteROM);
    menu.MDeleteSamples()->setEnabled(s.deleteSamples);
    // The position is in viewport coordinates, so it is mapped to the screen before the popup.
    if (popupMenu) popupMenu(menu.MRClick()->menu(), lv->viewport()->mapToGlobal(pos));
}

// ---------------------------------------------------------------- other machines

void ListClicks::lvMESSMachine_MouseDown(Qt::MouseButton button, const QPoint& pos)
{
    frmMain& f = prog_.form();
    // A right press on a row selects it and marks the selection, so the item click that follows
    // shows the panel but loads no software.
    if (button == Qt::RightButton) {
        const platform::ListItem hit = f.lvMESSMachine->hitTest(pos);
        // Only a row chosen for the menu holds the software list back; a press
        // on empty space leaves no item click to clear the flag.
        if (!hit.isNull()) {
            f.lvMESSMachine->setSelectedItem(hit);
            blnRightButtonSelect = true;
        }
    } else {
        blnRightButtonSelect = false;
    }
    // The icon is updated on every press, whichever button is used.
    prog_.softwareLists().MESSMachineSetIcon();
}

void ListClicks::lvMESSMachine_ItemClick()
{
    frmMain& f = prog_.form();
    // Stopped on every click, so a quick series of clicks restarts the delay and only the last one
    // loads software.
    f.tmrMESSSoftware->stop();
    // However the click ends, once no load waits the cover laid for one goes:
    // back on the machine already loaded, the timer stays stopped.
    const auto settle = qScopeGuard([this] {
        if (!prog_.form().tmrMESSSoftware->isActive()) LiftSoftwareCover();
    });
    const platform::ListItem row = f.lvMESSMachine->selectedItem();
    if (row.isNull()) return;
    if (row.availability() == platform::Availability::Unavailable)
        prog_.lists().ShowPanelOtherUnavailable();
    else
        prog_.lists().ShowPanelOther();
    // The flag is consumed here, so only one item click is held back.
    if (blnRightButtonSelect) {
        blnRightButtonSelect = false;
        return;
    }
    prog_.softwareLists().MESSMachineSetIcon();
    // For the machine already loaded, the timer stays stopped and the scope guard lifts any cover
    // an earlier click left.
    if (row.subItem(other_col::ROM) == f.strLoadedSoftwareMachine) return;
    // The flag is consumed by the cover; set it only when a cover is laid.
    if (prog_.g.intWindowState == 0) {
        f.blnCoverTransparent = true;
        prog_.shell().ShowCover(f.lngFormHeight, f.lngFormWidth, f.lngFormTop, f.lngFormLeft);
        softwareCover_ = true;
    } else if (prog_.g.intWindowState == 2) {
        f.blnCoverTransparent = true;
        prog_.shell().ShowCover(f.lngScreenHeight, f.lngScreenWidth, 0, 0);
        softwareCover_ = true;
    }
    f.tmrMESSSoftware->start();
}

void ListClicks::tmrMESSSoftware_Timer()
{
    frmMain& f = prog_.form();
    // Stopped first so each start of the timer loads the software only once.
    f.tmrMESSSoftware->stop();
    // The cover goes even when the load fails; a fatal error leaves it while
    // the program ends.
    const auto settle = qScopeGuard([this] {
        if (prog_.g.blnFatalError) return;
        softwareCover_ = false;
        prog_.shell().UnloadCover();
    });
    SoftwareLists& software = prog_.softwareLists();
    // The old software is cleared and the machine list is enabled again before the new lists are
    // loaded.
    software.ClearSoftwareStuff();
    f.lvMESSMachine->setEnabled(true);
    software.LoadSoftwareLists();
}

void ListClicks::LiftSoftwareCover()
{
    // Only removes a cover that this class laid; the flag is cleared first so a second call does
    // nothing.
    if (!softwareCover_) return;
    softwareCover_ = false;
    prog_.shell().UnloadCover();
}

}  // namespace machines
