// What the mouse and the Shift key do in the machine lists beyond sorting and
// plain selection: double-clicks start a machine (or say why not), Shift with a
// double-click in the Available list fetches the machine's artwork archive, a
// right-button release opens the lists' pop-up menu with its items set for the
// row, and a click on an other machine arms the software-list timer.
#pragma once

#include "core/size_limits.h"

#include <QPoint>
#include <QString>
#include <functional>

namespace core { class Program; }
class frmMain;
class QMenu;

namespace machines {

// The lists with a pop-up menu.
enum class MenuList { All, Available, Other };

struct RightClickInput {
    MenuList list = MenuList::All;
    bool blnFavoriteArcade = false;
    bool blnFavoriteOther = false;
    bool blnMergedROMSets = false;
    bool unavailable = false;   // the row is marked unavailable (the All list marks it when its panel is filled)
    bool samplesFound = false;  // the machine's samples archive is in the samples folder
    QString softwareLists;   // sub-item 8 of the other machine's row
    bool deleteROMNow = true;   // Delete ROM as it stands (the Available list sets it on every release)
};

struct RightClickStates {
    bool addFavorite = false;
    bool removeFavorite = false;
    bool refreshSoftware = false;
    bool deleteROM = false;
    bool deleteSamples = false;
    bool operator==(const RightClickStates&) const = default;
};

RightClickStates RightClickMenuStates(const RightClickInput& in);

class ListClicks {
public:
    explicit ListClicks(core::Program& prog);

    // Connects the list events; once, when the main window has its controls.
    void Attach(frmMain& f);

    // Main-window flags of these handlers.
    bool blnShiftDown = false;
    bool blnRightButtonSelect = false;
    // The largest artwork archive a download takes (tests make it small).
    qint64 downloadLimitBytes = core::kDownloadLimitBytes;

    // --- Double-clicks ---
    void lvAll_DblClick();
    void lvAvailable_DblClick();
    void lvUnavailable_DblClick();
    void lvMESSSoftware_DblClick();

    // --- Keys (shift: the modifiers held) ---
    void lvAvailable_KeyDown(Qt::KeyboardModifiers shift);
    void lvAvailable_KeyUp();
    void lvUnavailable_KeyDown(Qt::KeyboardModifiers shift);
    void lvUnavailable_KeyUp();

    // --- Mouse (pos: in the list's viewport) ---
    void lvAll_MouseUp(Qt::MouseButton button, const QPoint& pos);
    void lvAvailable_MouseUp(Qt::MouseButton button, const QPoint& pos);
    void lvMESSMachine_MouseDown(Qt::MouseButton button, const QPoint& pos);
    void lvMESSMachine_MouseUp(Qt::MouseButton button, const QPoint& pos);
    void lvMESSMachine_ItemClick();
    // The one-shot timer the click arms: loads the machine's software and
    // takes the cover off the window.
    void tmrMESSSoftware_Timer();

    // Shift + double-click in the Available list: fetches <short name>.zip into
    // the cabinet artwork folder.
    void DownloadArtwork();
    // Where the artwork archives are fetched from (scheme and host, no trailing "/").
    QString ArtworkSite() const;

    // Pops a menu up at a screen position; tests replace it to see the menu.
    std::function<void(QMenu* menu, const QPoint& globalPos)> popupMenu;

private:
    void RightClick(MenuList list, Qt::MouseButton button, const QPoint& pos);
    // Takes off the cover a machine click laid while its software waits.
    void LiftSoftwareCover();
    bool samplesFound(const QString& shortName) const;

    core::Program& prog_;
    bool softwareCover_ = false;  // a click's cover lies over the window
};

}  // namespace machines
