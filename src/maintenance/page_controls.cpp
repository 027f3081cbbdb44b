/*
 * Builds the maintenance page's own widgets into three group boxes the main window already has,
 * and sets their starting state. Each widget gets an object name (with an index suffix for array
 * members) and a position in twips through placed. Each widget's Qt parent is its group box, and
 * PageControls itself is a child of the form, so Qt deletes it with the form. It starts in All
 * mode, with searching disabled until a compression kind is picked. The orphan list starts hidden,
 * and the progress bar starts disabled and is registered in the window's ProgressBar array.
 */
#include "maintenance/page_controls.h"

#include "platform/multi_select_list.h"
#include "shell/frm_main.h"
#include "shell/twips_geometry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace maintenance {

namespace {

// Names the widget "name" when index is negative, otherwise "name_index" (for example
// "chkOutputDirectories_2"). It then positions the widget and returns it, so creation, naming and
// placement fit one expression.
template <class W>
W* placed(W* w, const char* name, int index, const shell::Rect& twips)
{
    w->setObjectName(index < 0 ? QString::fromLatin1(name) : QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
    shell::SetTwips(w, twips);
    return w;
}

// Places inside each section, in twips (the section's buttons have theirs in
// the window's designed geometry).
constexpr int kRowHeight = 255;

}  // namespace

// Turning auto-exclusive off lets setChecked(false) leave no option selected; turning it back on
// restores mutual exclusion for later clicks.
void ClearOption(QRadioButton* option)
{
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

PageControls::PageControls(frmMain& f) : QObject(&f), form(f)
{
    // These group boxes become the parents of the widgets created below.
    QGroupBox* output = f.Frame.at(40);
    QGroupBox* reports = f.Frame.at(41);
    QGroupBox* unneeded = f.Frame.at(42);

    // --- Output Directories ---
    const char* folders[4] = {"Cfg", "Inp", "Nvram", "Snap"};
    // Columns are 1320 twips apart from 180, giving x = 180, 1500, 2820 and 4140; each box is 1200
    // wide, leaving 120 between boxes.
    for (int i = 0; i < 4; ++i)
        chkOutputDirectories[i] = placed(new QCheckBox(QString::fromLatin1(folders[i]), output), "chkOutputDirectories",
                                         i, {180 + 1320 * i, 360, 1200, kRowHeight});
    optAll = placed(new QRadioButton(QStringLiteral("All Files"), output), "optAll", -1, {180, 720, 1500, kRowHeight});
    optCurrent = placed(new QRadioButton(QStringLiteral("Current Game Files"), output), "optCurrent", -1,
                        {1800, 720, 2400, kRowHeight});
    optAll->setChecked(true);  // the choice then lives for the whole run

    // --- Reports && Lists: two columns of five ---
    struct Box {
        // A pointer to each member pointer lets one loop both create a box and store it in its
        // field.
        QCheckBox** box;
        const char* name;
        const char* caption;
    };
    const Box boxes[10] = {
        {&chkDeleteROMs, "chkDeleteROMs", "ROMs / Software Reports"},
        {&chkDeleteSamples, "chkDeleteSamples", "Samples Report"},
        {&chkDeleteRebuilt, "chkDeleteRebuilt", "Rebuilt Settings"},
        {&chkDeleteAll, "chkDeleteAll", "All Arcade Machines"},
        {&chkDeleteAvailable, "chkDeleteAvailable", "Available Arcade Machines"},
        {&chkDeleteUnavailable, "chkDeleteUnavailable", "Unavailable Arcade Machines"},
        {&chkDeleteOther, "chkDeleteOther", "Other Machines"},
        {&chkDeleteArcadeChanges, "chkDeleteArcadeChanges", "Favorite Arcade Machine Changes"},
        {&chkDeleteOtherChanges, "chkDeleteOtherChanges", "Favorite Other Machine Changes"},
        {&chkDeleteWhatROMsChanged, "chkDeleteWhatROMsChanged", "What ROMs Changed"},
    };
    // i / 5 picks the column and i % 5 the row. For example, i = 7 gives x = 180 + 4740 = 4920 and
    // y = 330 + 600 = 930.
    for (int i = 0; i < 10; ++i)
        *boxes[i].box = placed(new QCheckBox(QString::fromLatin1(boxes[i].caption), reports), boxes[i].name, -1,
                               {180 + 4740 * (i / 5), 330 + 300 * (i % 5), 4560, kRowHeight});

    // --- Unneeded ROMs && Files ---
    lblUnneededInfo = placed(
        new QLabel(QStringLiteral("This is a basic search for unneeded files in your ROM set folder(s).  Select 7z or "
                                  "zip, depending on your sets.  If you use both types, this search will identify "
                                  "the other type as unneeded.  It does not search the contents in each set.  To "
                                  "check what is inside your sets, use a ROM manager such as ClrMAME."),
                   unneeded),
        "lblUnneededInfo", -1, {180, 300, 9480, 1020});
    // Without word wrap the long text would stay on one line instead of filling the 1020-twip-high
    // label.
    lblUnneededInfo->setWordWrap(true);
    lblCompression = placed(new QLabel(QStringLiteral("ROM Sets :"), unneeded), "lblCompression", -1,
                            {180, 1440, 1080, kRowHeight});
    lblCompression->setToolTip(QStringLiteral("ROM Set Compression"));
    optCompression[0] = placed(new QRadioButton(QStringLiteral("7z"), unneeded), "optCompression", 0,
                               {1320, 1440, 840, kRowHeight});
    optCompression[1] = placed(new QRadioButton(QStringLiteral("Zip"), unneeded), "optCompression", 1,
                               {2220, 1440, 840, kRowHeight});
    chkAllOrphans = placed(new QCheckBox(QStringLiteral("All"), unneeded), "chkAllOrphans", -1,
                           {180, 1800, 900, kRowHeight});
    // Stays disabled until UnneededFileSearch lists something to select.
    chkAllOrphans->setEnabled(false);
    lstOrphan = placed(new platform::MultiSelectList(unneeded), "lstOrphan", -1, {180, 2100, 9480, 2880});
    lstOrphan->setAccessibleName(QStringLiteral("Unneeded Files"));
    // Shown only once a search has listed an entry.
    lstOrphan->hide();
    lblFolder = placed(new QLabel(unneeded), "lblFolder", -1, {180, 5100, 9480, kRowHeight});
    lblFolder->setAccessibleName(QStringLiteral("Search Status"));
    // Index 0 gives the object name "ProgressBar_0".
    progressBar = placed(new QProgressBar(unneeded), "ProgressBar", 0, {3480, 5640, 6180, 195});
    progressBar->setTextVisible(false);
    progressBar->setValue(0);
    progressBar->setEnabled(false);
    progressBar->setAccessibleName(QStringLiteral("Search Progress"));
    // From here on the form's ProgressBar[0] and this member are the same widget.
    f.ProgressBar[0] = progressBar;

    f.cmdROMs->setToolTip(QStringLiteral("This Will Search Your ROM Folder(s) for Unneeded ROMs Or Files"));
    f.cmdRemove->setToolTip(
        QStringLiteral("This Will Move The Selected Files To An Unneeded Files Folder In Your MAME Directory"));
    // Search waits for a kind; Remove for a search that lists something.
    f.cmdROMs->setEnabled(false);
    f.lblBLinks[16]->setEnabled(false);
    f.cmdRemove->setEnabled(false);
    f.lblBLinks[26]->setEnabled(false);
}

// Same order as the fields and as the CleanReports table.
std::array<QCheckBox*, 10> PageControls::reportBoxes() const
{
    return {chkDeleteROMs,      chkDeleteSamples, chkDeleteRebuilt,       chkDeleteAll,          chkDeleteAvailable,
            chkDeleteUnavailable, chkDeleteOther, chkDeleteArcadeChanges, chkDeleteOtherChanges, chkDeleteWhatROMsChanged};
}

}  // namespace maintenance
