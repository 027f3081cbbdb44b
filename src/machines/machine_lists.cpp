/*
 * Connects the machine lists to the main window and reports list loading to whichever display is
 * current. Most calls reach controls through form(), which first attaches to the program's main
 * window if that window is new, so columns are designed and list events are wired before any
 * control is touched. Loading is handed to the ListLoader with this object as its LoadProgress.
 * The heading and count callbacks write to the splash window while start-up is flagged, and to the
 * main window's please-wait labels afterwards.
 */
#include "machines/machine_lists.h"

#include "core/error_message.h"
#include "core/program.h"
#include "machines/database_builder.h"
#include "machines/list_columns.h"
#include "shell/frm_main.h"
#include "shell/uc_menu.h"

#include <QLabel>

using core::Program;

namespace machines {

MachineLists::MachineLists(Program& prog) : loader(prog), prog_(prog) {}

MachineLists::~MachineLists() = default;

frmMain& MachineLists::form()
{
    // Attaching here means that every caller going through form() sees designed columns and
    // connected events, even on the first call after the main window is built or replaced.
    EnsureAttached();
    return prog_.form();
}

// The menu is reached through form(), so it also triggers attaching.
UCMenu& MachineLists::menu() { return *form().UCMenu1; }

void MachineLists::EnsureAttached()
{
    // attached_ is a QPointer, so it turns null when the attached window is destroyed; a rebuilt
    // main window then differs from it and is attached again, while with no main window nothing
    // happens.
    if (prog_.mainWindow && attached_ != prog_.mainWindow) Attach(*prog_.mainWindow);
}

void MachineLists::SelectKey(platform::ListView& lv, const QString& key)
{
    // An empty list has no row to select, so its selection is left as it is.
    if (lv.count() == 0) return;
    // An empty key skips the lookup, and an unknown key also gives a null item, so both fall back
    // to row 0; for example, an absent key in a three-row list selects the first row.
    platform::ListItem pick = key.isEmpty() ? platform::ListItem() : lv.item(key);
    if (pick.isNull()) pick = lv.item(0);
    lv.setSelectedItem(pick);
    lv.ensureVisible(pick);
}

platform::ListItem MachineLists::SelectedMachine()
{
    frmMain& f = form();
    const QString& view = prog_.g.strListView;
    // Any view name other than the three arcade names falls through to the other-machines list.
    if (view == QLatin1String("All Arcade Machines")) return f.lvAll->selectedItem();
    if (view == QLatin1String("Available Arcade Machines")) return f.lvAvailable->selectedItem();
    if (view == QLatin1String("Unavailable Arcade Machines")) return f.lvUnavailable->selectedItem();
    return f.lvMESSMachine->selectedItem();
}

int MachineLists::ColumnWidth(platform::ListView& lv, int column)
{
    EnsureAttached();
    // Columns are counted from 1 here and from 0 in the ListView: column 1 reads index 0, while
    // column 0 or columnCount+1 gives -1.
    if (column < 1 || column > lv.columnCount()) return -1;
    return lv.listColumnWidth(column - 1);
}

void MachineLists::SetColumnWidth(platform::ListView& lv, int column, int width)
{
    EnsureAttached();
    // A column outside 1..columnCount is ignored without a message.
    if (column >= 1 && column <= lv.columnCount()) lv.setListColumnWidth(column - 1, width);
}

void MachineLists::Attach(frmMain& f)
{
    // Recorded first, so that EnsureAttached does not attach this window a second time.
    attached_ = &f;
    // The three arcade lists get the same column design and then have their rows shared through
    // the loader.
    for (platform::ListView* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable}) DesignArcadeColumns(*lv);
    ListLoader::ShareArcadeRows({f.lvAll, f.lvAvailable, f.lvUnavailable});
    DesignOtherMachineColumns(*f.lvMESSMachine);
    f.lblToggle->setToolTip(QStringLiteral("Click Here To Rotate Through The Game Lists"));
    Program& p = prog_;
    // The sender is also the context object, so each connection ends when that control is
    // destroyed; core::Handler wraps the call under the given name.
    QObject::connect(f.lblToggle, &LinkLabel::clicked, f.lblToggle,
                     core::Handler(p, "lblToggle_Click", [this] { lblToggle_Click(); }));

    using platform::ListView;
    QObject::connect(f.lvAll, &ListView::columnClick, f.lvAll,
                     core::Handler(p, "lvAll_ColumnClick", [this](int c) { lvAll_ColumnClick(c); }));
    QObject::connect(f.lvAvailable, &ListView::columnClick, f.lvAvailable,
                     core::Handler(p, "lvAvailable_ColumnClick", [this](int c) { lvAvailable_ColumnClick(c); }));
    QObject::connect(f.lvUnavailable, &ListView::columnClick, f.lvUnavailable,
                     core::Handler(p, "lvUnavailable_ColumnClick", [this](int c) { lvUnavailable_ColumnClick(c); }));
    QObject::connect(f.lvMESSMachine, &ListView::columnClick, f.lvMESSMachine,
                     core::Handler(p, "lvMESSMachine_ColumnClick", [this](int c) { lvMESSMachine_ColumnClick(c); }));
    QObject::connect(f.lvMESSSoftware, &ListView::columnClick, f.lvMESSSoftware,
                     core::Handler(p, "lvMESSSoftware_ColumnClick", [this](int c) { lvMESSSoftware_ColumnClick(c); }));
    QObject::connect(f.lvAll, &ListView::itemClick, f.lvAll,
                     core::Handler(p, "lvAll_ItemClick", [this] { lvAll_ItemClick(); }));
    QObject::connect(f.lvAvailable, &ListView::itemClick, f.lvAvailable,
                     core::Handler(p, "lvAvailable_ItemClick", [this] { lvAvailable_ItemClick(); }));
    QObject::connect(f.lvUnavailable, &ListView::itemClick, f.lvUnavailable,
                     core::Handler(p, "lvUnavailable_ItemClick", [this] { lvUnavailable_ItemClick(); }));
    QObject::connect(f.lvMESSSoftware, &ListView::itemClick, f.lvMESSSoftware,
                     core::Handler(p, "lvMESSSoftware_ItemClick", [this] { lvMESSSoftware_ItemClick(); }));
    // Losing the selection in any of the four machine lists shows the no-machine state; the
    // software list is not included.
    for (ListView* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSMachine})
        QObject::connect(lv, &ListView::selectionLost, lv, core::Handler(p, "ShowNoMachine", [this] { ShowNoMachine(); }));
}

void MachineLists::LoadHeading(bool arcade)
{
    // During start-up only the splash window shows progress and the main window's labels are left
    // alone; without a progress window nothing is shown.
    if (prog_.g.blnStartUp) {
        if (BuildProgress* s = prog_.databases().progress()) {
            s->setCaption(SplashLabel::Message, QStringLiteral("Populating lists..."));
            if (arcade) {
                s->setVisible(SplashLabel::Arcade, true);
            } else {
                s->setCaption(SplashLabel::Other, QStringLiteral("Other Machines:"));
                s->setVisible(SplashLabel::Other, true);
            }
        }
        return;
    }
    // lblRefresh[3] carries the heading and lblRefresh[4] the count (see ShowCount).
    QLabel* heading = form().lblRefresh[3];
    heading->setText(arcade ? QStringLiteral("Arcade Machines:") : QStringLiteral("Other Machines:"));
    // repaint paints the label at once instead of waiting for the event loop.
    heading->repaint();
}

// LoadCount and LoadFinished differ only in the last flag that they pass on.
void MachineLists::LoadCount(bool arcade, int count) { ShowCount(arcade, count, false); }

void MachineLists::LoadFinished(bool arcade, int count) { ShowCount(arcade, count, true); }

void MachineLists::ShowCount(bool arcade, int count, bool last)
{
    if (prog_.g.blnStartUp) {
        if (BuildProgress* s = prog_.databases().progress())
            s->setCount(arcade ? SplashLabel::ArcadeCount : SplashLabel::OtherCount, QString::number(count), last);
        return;
    }
    pleaseWaitCount_.show(form().lblRefresh[4], QString::number(count), last);
}

void MachineLists::FavoritesUnticked(bool arcade)
{
    (arcade ? menu().MViewMAMEFavorites() : menu().MViewMESSFavorites())->setChecked(false);
}

void MachineLists::LoadListsArcade()
{
    frmMain& f = form();
    // The three arcade lists are loaded in one call, with this object receiving the heading and
    // count reports.
    loader.LoadListsArcade({f.lvAll, f.lvAvailable, f.lvUnavailable}, this);
}

void MachineLists::LoadListsOther()
{
    frmMain& f = form();
    // The "VCS" mark of the machine whose software is shown, "Transparent" elsewhere.
    QHash<QString, QIcon> icons;
    // Each picture in imgList[0] becomes an icon under the same key for the other-machines list.
    for (auto it = f.imgList[0].constBegin(); it != f.imgList[0].constEnd(); ++it) icons.insert(it.key(), QIcon(it.value()));
    f.lvMESSMachine->setSmallIcons(icons);
    loader.LoadListsOther(*f.lvMESSMachine, this);
    // After a fatal error, neither the icon index nor the blank icons are set.
    if (prog_.g.blnFatalError) return;
    f.lngIconIndex = 1;
    // Every row carries the blank, so the marked row's text stays in line.
    for (int i = 0; i < f.lvMESSMachine->count(); ++i) f.lvMESSMachine->item(i).setSmallIcon(QStringLiteral("Transparent"));
}

}  // namespace machines
