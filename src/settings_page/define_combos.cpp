// DefineCombos: fills the value lists of the settings page once per run, when
// the page first needs them; start-up only notes the folders they come from.
#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "settings_page/value_lists.h"

#include <QFontDatabase>
#include <QThread>

#include <exception>
#include <stdexcept>

using core::CountMonitors;
using core::Folder;
using core::Globals;
using core::Program;

namespace settings_page {

namespace {

struct Folders {
    const QStringList& artwork;
    const QString& controllers;
    const QString& languages;
};

QStringList itemsOf(Program& prog, const ValueList& list, const Folders& folders)
{
    const Globals& g = prog.g;
    QStringList items = FixedItems(list);
    switch (list.Source) {
    case ListSource::Fixed: break;
    case ListSource::Effects: items << EffectNames(folders.artwork); break;
    case ListSource::Controllers: items << ControllerFiles(folders.controllers); break;
    case ListSource::ScreenFonts: items << QFontDatabase::families(); break;
    case ListSource::Languages: items << LanguageFolders(folders.languages); break;
    case ListSource::Processors:
        items = ProcessorChoices(g.strOS, QThread::idealThreadCount());
        break;
    case ListSource::NumScreens:
        for (int i = 1; i <= ScreenCount(CountMonitors(prog)); ++i) items << QString::number(i);
        break;
    case ListSource::Screens:
        for (int i = 1; i <= ScreenCount(CountMonitors(prog)); ++i)
            items << QStringLiteral("\\\\.\\DISPLAY%1").arg(i);
        break;
    case ListSource::Resolutions: items = ResolutionItems(prog.services.screens.displayModes()); break;
    }
    return items;
}

void fill(ListBox* list, const QStringList& items)
{
    const QSignalBlocker quiet(list);  // filling selects nothing a handler should see
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(-1);
}

}  // namespace

void SettingsPage::NoteValueListSources()
{
    const Globals& g = prog_.g;
    valueListSources_ = ValueListSources{g.arrArtworkPaths, g.strPath[Folder::Ctrlr], g.strPath[Folder::Language]};
}

bool SettingsPage::ValueListsNeeded()
{
    if (valueListsFilled_) return true;
    DefineCombos();
    if (!prog_.g.blnFatalError) return true;
    prog_.EndProgram();
    return false;
}

void SettingsPage::DefineCombos()
{
    // Without the page's controls nothing is marked filled, so a later call tries again.
    if (!controls()) return;
    // The flag is raised before filling, so a fill that throws is not retried; the fatal flag set
    // in the catch makes ValueListsNeeded end the program instead.
    valueListsFilled_ = true;
    const Globals& g = prog_.g;
    // Folders noted at start-up by NoteValueListSources win over the current globals; without them
    // the globals are read now. Folders only refers to these, so they must outlive the loop below.
    const Folders folders = valueListSources_
                                ? Folders{valueListSources_->artwork, valueListSources_->controllers,
                                          valueListSources_->languages}
                                : Folders{g.arrArtworkPaths, g.strPath[Folder::Ctrlr], g.strPath[Folder::Language]};
    // Error position for the message: it starts at 10 and rises by 10 per finished list, so a
    // failure in the third list reports 30.
    int line = 10;
    try {
        for (const ValueList& list : ValueLists()) {
            const QStringList items = itemsOf(prog_, list, folders);
            const QString name = QString::fromLatin1(list.Control);
            const int members = list.Members;
            // Members 0 means one control named list.Control; Members 3 means the controls
            // "name(0)", "name(1)" and "name(2)", each given the same items.
            for (int i = 0; i < std::max(members, 1); ++i) {
                const QString control = members ? QStringLiteral("%1(%2)").arg(name).arg(i) : name;
                auto* box = qobject_cast<ListBox*>(controls()->find(control));
                // A control missing from the page throws into the catch below, which reports it
                // and sets the fatal flag.
                if (!box) throw std::runtime_error("No list " + control.toStdString());
                fill(box, items);
            }
            line += 10;
        }
        // The display modes start out on "Auto".
        controls()->cboResolutions->setCurrentIndex(0);
    } catch (const std::exception& e) {
        prog_.MsgBox(core::ErrorMessage(u"DefineCombos", QString::fromUtf8(e.what()), line), platform::Icon::Critical);
        // ValueListsNeeded sees this flag after DefineCombos returns and ends the program.
        prog_.g.blnFatalError = true;
    }
}

}  // namespace settings_page
