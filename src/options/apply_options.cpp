/*
 * Applies the Options dialog's result to the running program. Options first copies the relevant
 * globals with KeepOptions, then shows the dialog. After OK, PlanOptions compares that copy with
 * the new globals and yields one flag per follow-up step: link style, theme, GUI font, path
 * arrays, software caches, list reload and snapshot. List colours, fonts and the frame caption are
 * applied on every OK. The anonymous-namespace helpers style each list view either through
 * platform::ListView or, failing that, through the widget palette. A step counter records how far
 * Options got, so a caught exception's message can name that step.
 */
#include "options/apply_options.h"

#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "options/frm_options.h"
#include "options/options_dialog.h"
#include "platform/colour_combo.h"
#include "platform/list_view.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QGroupBox>
#include <QLabel>
#include <exception>
#include <vector>

using core::CreateMultiplePathArray;
using core::Folder;
using core::Globals;
using core::PreferenceEntry;
using core::Program;

namespace options {

namespace {

// Concatenates the names with no separator, so the result differs when a name changes. For
// example, entries "ab" and "c" give "abc".
QString joinedNames(const std::vector<PreferenceEntry>& entries)
{
    QString names;
    for (const PreferenceEntry& e : entries) names += e.Name;
    return names;
}

// Both KeepOptions and PlanOptions build the array through this function. The field order
// therefore only has to be the same in both places for the whole-array comparison to work.
std::array<bool, 8> hideFlags(const Globals& g)
{
    return {g.blnHideArcadeClones, g.blnHideOtherClones, g.blnHidePreliminary, g.blnHideVs,
            g.blnHideYear,         g.blnHideBootleg,     g.blnHideCHD,         g.blnHideImperfect};
}

// ListViewControl is first turned into its QTreeView, then tested for platform::ListView. A null
// result sends both helpers to their palette branch.
platform::ListView* asListView(ListViewControl* view)
{
    return dynamic_cast<platform::ListView*>(static_cast<QTreeView*>(view));
}

// Background picture or colour and grid lines of one list view.
void applyListBack(ListViewControl* view, const Globals& g, const QPixmap& starfield)
{
    // A null view is skipped, which lets the caller pass every list pointer without checking it.
    if (!view) return;
    const QColor back = platform::ColourCombo::toQColor(g.lngListBackColor);
    // A platform::ListView gets the picture or the colour plus grid lines. A plain view only gets
    // its palette Base, with no grid lines set.
    if (auto* lv = asListView(view)) {
        if (g.blnUseStarfield) {
            lv->setBackgroundPicture(starfield);
        } else {
            // The empty QPixmap removes an earlier starfield so the back colour shows.
            lv->setBackgroundPicture(QPixmap());
            lv->setBackColor(back);
        }
        lv->setGridLines(g.blnListGridlines);
        return;
    }
    QPalette p = view->palette();
    // The starfield becomes a textured Base brush in place of the plain colour.
    if (g.blnUseStarfield) p.setBrush(QPalette::Base, QBrush(starfield));
    else p.setColor(QPalette::Base, back);
    view->setPalette(p);
}

// Text colour and font size of one list view.
void applyListText(ListViewControl* view, const Globals& g)
{
    if (!view) return;
    const QColor text = platform::ColourCombo::toQColor(g.lngListFontColor);
    QFont font = view->font();
    bool ok = false;
    // strListFontSize is text. "10" sets 10 pt, while "", "abc" or "0" keep the view's current
    // size.
    const int points = g.strListFontSize.toInt(&ok);
    if (ok && points > 0) font.setPointSize(points);
    // The font is set back even when the size did not change.
    view->setFont(font);
    if (auto* lv = asListView(view)) {
        lv->setForeColor(text);
        return;
    }
    QPalette p = view->palette();
    p.setColor(QPalette::Text, text);
    view->setPalette(p);
}

}  // namespace

// Copies every value that PlanOptions later compares. It must run before the dialog opens, because
// the dialog writes straight into g.
OptionsKept KeepOptions(Globals& g)
{
    OptionsKept k;
    // The emptiness flag is kept apart from the names. A list with one entry whose Name is empty
    // joins to "", as an empty list does, yet the flag still tells them apart.
    k.biosAllocated = !g.arrBIOSFilter.empty();
    k.biosNames = joinedNames(g.arrBIOSFilter);
    k.categoryAllocated = !g.arrCategoryFilter.empty();
    k.categoryNames = joinedNames(g.arrCategoryFilter);
    k.mame = g.strPath[Folder::MAME];
    k.arcadeROMs = g.strPath[Folder::ArcadeROM];
    k.otherROMs = g.strPath[Folder::MESSROM];
    k.hash = g.strPath[Folder::MESSHash];
    k.software = g.strPath[Folder::MESSSoftware];
    k.artwork = g.strPath[Folder::Artwork];
    k.snapshot = g.strPath[Folder::Snap];
    k.hides = hideFlags(g);
    k.catverFound = g.blnCatverFound;
    k.cloneShots = g.blnCloneShots;
    k.hideYear = g.strHideYear;
    k.listFontSize = g.strListFontSize;
    k.guiFont = g.strGUIFont;
    k.useLinks = g.blnUseLinks;
    k.mergedROMs = g.blnMergedROMSets;
    k.theme = g.strTheme;

    // Done here, before ShowOptions, so the fallback values are the ones in force when the dialog
    // opened.
    g.strPathOld = g.strPath;
    return k;
}

// A pure comparison of the copy with the new globals that changes nothing. Flags it does not set
// stay false.
OptionsPlan PlanOptions(const OptionsKept& before, const Globals& now)
{
    OptionsPlan p;
    p.applyLinkStyle = before.useLinks != now.blnUseLinks;
    p.setTheme = before.theme != now.strTheme;
    p.setGUIFont = before.guiFont != now.strGUIFont;

    // The list counts as changed when it goes between empty and non-empty, or when its joined
    // names differ. For example, a BIOS list going from "a","b" to "a" changes "ab" to "a" and
    // sets reloadLists.
    const bool biosChanged = before.biosAllocated != !now.arrBIOSFilter.empty() ||
                             before.biosNames != joinedNames(now.arrBIOSFilter);
    const bool categoryChanged = before.categoryAllocated != !now.arrCategoryFilter.empty() ||
                                 before.categoryNames != joinedNames(now.arrCategoryFilter);
    const bool arcadeChanged = before.arcadeROMs != now.strPath[Folder::ArcadeROM];
    const bool otherChanged = before.otherROMs != now.strPath[Folder::MESSROM];
    const bool softwareChanged = before.software != now.strPath[Folder::MESSSoftware];
    // Any change that decides which machines are listed triggers a reload, including the list font
    // size and the GUI font.
    p.reloadLists = biosChanged || categoryChanged || arcadeChanged || before.mame != now.strPath[Folder::MAME] ||
                    otherChanged || before.hash != now.strPath[Folder::MESSHash] || softwareChanged ||
                    before.hides != hideFlags(now) || before.catverFound != now.blnCatverFound ||
                    before.hideYear != now.strHideYear || before.listFontSize != now.strListFontSize ||
                    before.guiFont != now.strGUIFont || before.mergedROMs != now.blnMergedROMSets;
    // The path arrays and software caches are only planned as part of a reload. Without a reload
    // their flags stay false.
    if (p.reloadLists) {
        // With the Other ROMs folder empty, neither the Other ROM paths nor the software caches
        // are rebuilt, even when those options changed.
        const bool otherSet = !now.strPath[Folder::MESSROM].isEmpty();
        p.rebuildArcadePaths = arcadeChanged;
        p.rebuildOtherPaths = otherSet && otherChanged;
        p.killSoftwareCaches = otherSet && softwareChanged;
    }
    // A new artwork folder must reach the artwork test even when nothing is reloaded.
    p.rebuildArtworkPaths = before.artwork != now.strPath[Folder::Artwork];
    // The snapshot is reloaded when its folder or the clone-shots option changes, whether or not
    // the lists reload.
    p.loadSnapshot = before.snapshot != now.strPath[Folder::Snap] || before.cloneShots != now.blnCloneShots;
    return p;
}

// Adds " *" while filters are on. The MESS view shows the selected machine's text with each '&'
// doubled, so a group box title shows it literally rather than as a mnemonic marker. For example,
// "A&B" with filters gives "A&&B *". The other view uses strListView unchanged.
QString ListFrameCaption(const QString& strListView, bool blnMESSView, const QString& selectedOtherMachine,
                         bool blnFilters)
{
    const QString star = blnFilters ? QStringLiteral(" *") : QString();
    if (blnMESSView) {
        QString caption = selectedOtherMachine + star;
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        return caption;
    }
    return strListView + star;
}

// Widgets of the main window (prog.mainWindow) are touched only when it exists.
void OptionsDialog::Options()
{
    Program& prog = prog_;
    Globals& g = prog.g;
    // Updated before each stage so that the catch block's message says which stage threw.
    int step = 1;
    try {
        // Must come before ShowOptions, which changes g while the dialog is open.
        const OptionsKept kept = KeepOptions(g);
        prog.options().ShowOptions();

        step = 2;
        // A fatal error raised during the dialog ends the program, and none of the changes are
        // applied.
        if (g.blnFatalError) {
            prog.EndProgram();
            return;
        }
        step = 3;
        // The cancel flag is cleared so the next call starts fresh. Nothing is applied, and
        // strPathOld keeps the values copied by KeepOptions.
        if (g.blnCancel) {
            g.blnCancel = false;
            return;
        }

        frmMain* f = prog.mainWindow;
        step = 4;
        // Raised while the changes are applied, then lowered again at step 10.
        if (f && f->fraOptions) f->fraOptions->raise();

        step = 5;
        const OptionsPlan plan = PlanOptions(kept, g);
        if (plan.applyLinkStyle) prog.shell().ApplyLinkStyle();
        if (plan.setTheme) prog.shell().SetTheme();
        std::vector<ListViewControl*> lists;
        // With no main window the vector stays empty, so the text loop below does nothing.
        if (f) lists = {f->lvAll, f->lvAvailable, f->lvUnavailable, f->lvMESSSoftware};
        if (f) {
            // Uses the image list's "StarField" entry, or StarfieldPicture() when the list has
            // none.
            const QPixmap starfield = f->imgList[0].value(QStringLiteral("StarField"), StarfieldPicture());
            for (ListViewControl* v : lists) applyListBack(v, g, starfield);
        }
        if (plan.setGUIFont) prog.shell().SetGUIFont();
        // After the GUI font, which gives every control its own size.
        for (ListViewControl* v : lists) applyListText(v, g);

        step = 7;
        // Each path array is rebuilt from its folder option only when that folder changed.
        if (plan.rebuildArcadePaths) CreateMultiplePathArray(prog, g.strPath[Folder::ArcadeROM], g.arrArcadeROMPaths);
        if (plan.rebuildOtherPaths) CreateMultiplePathArray(prog, g.strPath[Folder::MESSROM], g.arrMESSROMPaths);
        // The software caches are dropped before the Software path array is rebuilt from the new
        // folder.
        if (plan.killSoftwareCaches) {
            prog.softwareLists().KillSoftsOther(QString());
            CreateMultiplePathArray(prog, g.strPath[Folder::MESSSoftware], g.arrMESSSoftwarePaths);
        }
        if (plan.rebuildArtworkPaths) {
            // An emptied Artwork folder clears the array instead of building one from an empty
            // string.
            if (g.strPath[Folder::Artwork].isEmpty()) g.arrArtworkPaths.clear();
            else CreateMultiplePathArray(prog, g.strPath[Folder::Artwork], g.arrArtworkPaths);
        }
        // blnReloadOther is true only while the refresh runs. The catch block also clears it, so
        // an exception during the refresh cannot leave it set.
        if (plan.reloadLists) {
            if (f && f->lblArtwork) f->lblArtwork->hide();
            prog.lists().blnReloadOther = true;
            // Only the list of the view currently shown is refreshed.
            if (g.blnMESSView)
                prog.lists().RefreshListsOther();
            else
                prog.lists().RefreshListsArcade();
            prog.lists().blnReloadOther = false;
        }

        step = 8;
        if (plan.loadSnapshot) prog.lists().LoadSnapshot();

        step = 9;
        if (f && f->fraList) {
            QString selectedOther;
            // A machine name is only needed in the MESS view. It comes from the ListView's
            // selected item, or else from the current index's display text.
            if (g.blnMESSView && f->lvMESSMachine) {
                if (auto* lv = dynamic_cast<platform::ListView*>(static_cast<QTreeView*>(f->lvMESSMachine)))
                    selectedOther = lv->selectedItem().text();
                else selectedOther = f->lvMESSMachine->currentIndex().data().toString();
            }
            f->fraList->setTitle(ListFrameCaption(g.strListView, g.blnMESSView, selectedOther, g.blnFilters));
        }
        step = 10;
        if (f && f->fraOptions) f->fraOptions->lower();
    } catch (const std::exception& e) {
        prog.lists().blnReloadOther = false;
        // Shows the exception text together with the step reached, then returns as if the
        // operation had finished.
        prog.MsgBox(core::ErrorMessage(u"Options", QString::fromUtf8(e.what()), step, u"\n", core::ErrorIn::Small),
                    platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Options"));
    }
}

}  // namespace options
