// The Options dialog's Defaults and Presets buttons, the two "All" buttons and
// Print LB. They change the controls only; each value they give a box or a
// list runs its change handler, so the sample and the dependent boxes follow.
// OK stores the result, Cancel drops it.
#include "options/options_presets.h"

#include "core/atomic_file.h"
#include "core/error_message.h"
#include "core/program.h"
#include "options/frm_options.h"
#include "platform/colour_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

#include <stdexcept>

using core::WriteFileAtomically;

namespace options {

// Built once on the first call and then shared. Entries are compared with the lstBIOS texts
// exactly, case included.
const QStringList& PresetBiosEntries()
{
    static const QStringList entries{QStringLiteral("Hide Max-A-Flex Machines: Maxaflex"),
                                     QStringLiteral("Hide Neo-Geo MV-6F Machines: Neogeo"),
                                     QStringLiteral("Hide PlayChoice-10 Machines: Playch10")};
    return entries;
}

// Words match anywhere in the lower-cased text, not only at its start. For example, "Hide Quiz /
// Hangman Systems" holds "hide quiz" but also the exception "quiz / hangman", so it stays
// unselected.
bool PresetSelectsCategory(const QString& entry)
{
    // Words beginning "hide " match categories that begin with the rest.
    static const char* const kSelects[] = {
        "telephone",     "gambling",     "hide quiz",   "hide tabletop",       "hide utilities",
        "hide medal",    "hide pinball", "digital simulator", "redemption", "graphic workstation",
        "printer /",     "calculator /", "hide slot",   "touchscreen",         "hide casino",
        "simulation /",  "player /",     "tablet /",    "electromechanical",   "medical",
    };
    // Any entry holding one of these is left unselected, even when a word above matches it.
    static const char* const kExcept[] = {"tabletop / shanghai", "in english", "quiz / hangman"};
    const QString text = entry.toLower();
    auto has = [&text](const char* word) { return text.contains(QLatin1String(word)); };
    return std::any_of(std::begin(kSelects), std::end(kSelects), has) &&
           std::none_of(std::begin(kExcept), std::end(kExcept), has);
}

}  // namespace options

namespace {

// The index in the colour list that both Defaults and Presets give odclListBackColor.
constexpr int kDefaultColourEntry = 25;
constexpr qint32 kWhite = 0xFFFFFF;

// Deselects every entry from the first and makes the first the current one.
void deselectAll(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(false);
    // NoUpdate makes row 0 current without selecting it again. An empty list gets no current row.
    if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    list->update();
}

void selectAll(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(true);
    list->update();
}

// A text that is not in the box leaves the box's current entry unchanged.
void selectText(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    if (i >= 0) box->setCurrentIndex(i);
}

}  // namespace

// Defaults scrolls the content back to the top and clears both filter lists and every hide check
// box. It then puts the level, colour, font, theme and list options back to fixed values.
void frmOptions::cmdReset_Click()
{
    VScroll->setValue(0);
    deselectAll(lstBIOS);
    deselectAll(lstCategory);
    for (QCheckBox* box : {chkHideClonesArcade, chkHideClonesOther, chkHidePrelim, chkHideVS, chkHideYear,
                           chkHideBoot, chkHideCHD, chkHideImperfect})
        box->setChecked(false);
    optSettingsLevel[0]->setChecked(true);
    odclListBackColor->setListIndex(kDefaultColourEntry);
    setListText(kWhite);
    selectText(cboListFontSize, QStringLiteral("10"));
    selectText(cboGUIFont, QStringLiteral("Verdana"));
    chkStarfield->setChecked(true);
    chkListGridlines->setChecked(false);
    chkMergedROMs->setChecked(false);
    chkKillCFG->setChecked(false);
    chkUseLinks->setChecked(true);
    selectText(cboTheme, QStringLiteral("Gallivex"));
}

void frmOptions::cmdMyDefaults_Click()
{
    // A value above the bar's maximum is clamped by QScrollBar to that maximum.
    VScroll->setValue(826);
    for (int i = 0; i < lstBIOS->count(); ++i) {
        QListWidgetItem* entry = lstBIOS->item(i);
        // Each entry is set one way or the other, so earlier selections that are not in the preset
        // are cleared.
        entry->setSelected(options::PresetBiosEntries().contains(entry->text()));
    }
    lstBIOS->update();
    for (int i = 0; i < lstCategory->count(); ++i) {
        QListWidgetItem* entry = lstCategory->item(i);
        entry->setSelected(options::PresetSelectsCategory(entry->text()));
    }
    lstCategory->update();
    chkHideClonesArcade->setChecked(true);
    chkHideClonesOther->setChecked(false);
    for (QCheckBox* box : {chkHidePrelim, chkHideVS, chkHideYear, chkHideBoot, chkHideCHD}) box->setChecked(true);
    chkHideImperfect->setChecked(false);
    selectText(cboHideYear, QStringLiteral("1990"));
    optSettingsLevel[1]->setChecked(true);
    odclListBackColor->setListIndex(kDefaultColourEntry);
    selectText(cboListFontSize, QStringLiteral("10"));
    selectText(cboGUIFont, QStringLiteral("Verdana"));
    for (QCheckBox* box : {chkStarfield, chkListGridlines, chkMergedROMs, chkKillCFG}) box->setChecked(false);
    chkUseLinks->setChecked(true);
    // The theme depends on blnIDE.
    selectText(cboTheme, prog.g.blnIDE ? QStringLiteral("Gallivex") : QStringLiteral("Windows 11 Light"));
}

void frmOptions::cmdSelectAllBIOS_Click() { selectAll(lstBIOS); }

void frmOptions::cmdSelectAllCategory_Click() { selectAll(lstCategory); }

// Writes each list's entries, one per line ending in CRLF, to a file in strListsFolder. The first
// failure stops the rest and shows an error.
void frmOptions::cmdPrintLB_Click()
{
    auto write = [this](QListWidget* list, const QString& name) {
        QByteArray text;
        for (int i = 0; i < list->count(); ++i) text += list->item(i)->text().toUtf8() + "\r\n";
        QString why;
        const QString file = strListsFolder + QLatin1Char('/') + name;
        // Throwing lets both writes share one catch. The message carries the file's path and
        // WriteFileAtomically's reason.
        if (!WriteFileAtomically(file, text, &why)) throw std::runtime_error((file + QStringLiteral(": ") + why).toStdString());
    };
    // step records how far the work got and is passed to ErrorMessage: 1 while writing
    // lstBIOS.txt, 2 while writing lstCategory.txt, 3 at the final message.
    int step = 1;
    try {
        write(lstBIOS, QStringLiteral("lstBIOS.txt"));
        step = 2;
        write(lstCategory, QStringLiteral("lstCategory.txt"));
        step = 3;
        prog.MsgBox(QStringLiteral("Done."));
    } catch (const std::exception& e) {
        prog.MsgBox(core::ErrorMessage(u"frmOptions: cmdPrintLB_Click", QString::fromUtf8(e.what()), step, u"\n",
                                       core::ErrorIn::Small),
                    platform::Icon::Critical);
    }
}
