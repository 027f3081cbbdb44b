// The maintenance page's "Unneeded ROMs && Files": files in the ROM folders
// that no machine of the loaded lists needs, by name alone (never looking
// inside an archive), and moving the chosen ones to "unneeded files" under the
// MAME folder.
#include "maintenance/maintenance.h"

#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/list_columns.h"
#include "maintenance/page_controls.h"
#include "maintenance/recycle.h"
#include "platform/list_view.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <stdexcept>

using core::FileExists;
using core::Folder;
using core::GetFileBaseName;
using core::GetFileExtension;
using core::Globals;
using core::PathList;
using core::Program;

namespace maintenance {

namespace {

const QString kTitle = QStringLiteral("Unneeded ROMs & Files");
const QString kDuplicate = QStringLiteral(" {Duplicate}");

// An entry shows "<folder>|<file>" with both as they are on disk (a path in
// another letter case names another file here); the item keeps the two apart
// for the removal.
constexpr int kFolderRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;

// How far the search scrolls the page to bring the section into view, in pixels.
constexpr int kSectionScroll = 306;

void addEntry(QListWidget& list, const QString& folder, const QString& file, bool duplicate)
{
    QString text = folder + u'|' + file;
    if (duplicate) text += kDuplicate;
    auto* item = new QListWidgetItem(text);
    item->setData(kFolderRole, folder);
    item->setData(kFileRole, file);
    list.addItem(item);
}

// The plain files directly in the folder, hidden ones left out, in name order
// without regard to case (as the folders of the original sets list them).
QStringList plainFiles(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir()) throw std::runtime_error(QStringLiteral("Path not found: %1").arg(folder).toStdString());
    if (!info.isReadable()) throw std::runtime_error(QStringLiteral("Permission denied: %1").arg(folder).toStdString());
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int byText = a.compare(b, Qt::CaseInsensitive);
        return byText != 0 ? byText < 0 : a < b;
    });
    return names;
}

void showStatus(QLabel* label, const QString& text)
{
    label->setText(text);
    label->repaint();
}

void setSearchControls(frmMain& f, bool enabled)
{
    f.cmdROMs->setEnabled(enabled);
    f.lblBLinks[16]->setEnabled(enabled);
    f.cmdGameList2->setEnabled(enabled);
    f.lblBLinks[10]->setEnabled(enabled);
}

// The names a machine of the list makes needed: its own and its romof set.
void addNeeded(QSet<QString>& needed, const platform::ListView& lv, int romColumn, int romOfColumn)
{
    for (int i = 0, n = lv.count(); i < n; ++i) {
        const platform::ListItem row = lv.item(i);
        needed.insert(row.subItem(romColumn).toLower());
        const QString romOf = row.subItem(romOfColumn);
        if (romOf != QLatin1String("N/A")) needed.insert(romOf.toLower());
    }
}

}  // namespace

void Maintenance::optCompression_Click(int /*index*/)
{
    frmMain& f = form();
    f.cmdROMs->setEnabled(true);
    f.lblBLinks[16]->setEnabled(true);
    ResetOrphanSearch();
}

void Maintenance::chkAllOrphans_Click()
{
    QListWidget* list = controls_->lstOrphan;
    if (controls_->chkAllOrphans->isChecked())
        list->selectAll();
    else
        list->clearSelection();
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    list->viewport()->update();
}

void Maintenance::UnneededFileSearch()
{
    Program& prog = prog_;
    frmMain& f = form();
    PageControls& c = *controls_;
    const Globals& g = prog.g;

    QScrollBar* bar = f.VScroll[1];
    bar->setValue(std::min(kSectionScroll, bar->maximum()));
    const QString kind = c.optCompression[0]->isChecked() ? QStringLiteral("7z") : QStringLiteral("zip");
    ResetOrphanSearch();
    setSearchControls(f, false);
    platform::WaitCursor wait;

    bool listed = false;        // the comparison listed an archive
    bool nothingFound = false;  // no archive of the kind at all: that status stays
    try {
        // The first archive of each name takes part in the comparison; later ones are duplicates.
        QHash<QString, qsizetype> found;
        struct Archive {
            QString folder, file, name;
        };
        std::vector<Archive> archives;
        for (const PathList* paths : {&g.arrArcadeROMPaths, &g.arrMESSROMPaths}) {
            for (const QString& folder : *paths) {
                if (folder.isEmpty()) continue;
                showStatus(c.lblFolder, QStringLiteral("Searching ") + folder + QStringLiteral("..."));
                for (const QString& file : plainFiles(folder)) {
                    if (GetFileExtension(file) != kind) {
                        addEntry(*c.lstOrphan, folder, file, false);
                        continue;
                    }
                    const QString name = GetFileBaseName(file);
                    if (found.contains(name)) {
                        addEntry(*c.lstOrphan, folder, file, true);
                        continue;
                    }
                    found.insert(name, qsizetype(archives.size()));
                    archives.push_back({folder, file, name});
                }
            }
        }
        if (archives.empty()) {
            showStatus(c.lblFolder, QStringLiteral("No files found in your ROMs folder(s)."));
            nothingFound = true;
        } else {
            showStatus(c.lblFolder, QStringLiteral("Loading machine lists..."));
            // The lists as loaded: a machine hidden by a filter needs nothing.
            QSet<QString> needed;
            addNeeded(needed, *f.lvAll, machines::arcade_col::ROM, machines::arcade_col::ROMOf);
            addNeeded(needed, *f.lvMESSMachine, machines::other_col::ROM, machines::other_col::ROMOf);
            c.progressBar->setEnabled(true);
            c.progressBar->setRange(0, int(archives.size()));
            c.progressBar->setValue(0);
            showStatus(c.lblFolder, QStringLiteral("Comparing..."));
            int done = 0;
            for (const Archive& a : archives) {
                if (!needed.contains(a.name)) {
                    listed = true;
                    addEntry(*c.lstOrphan, a.folder, a.file, false);
                }
                c.progressBar->setValue(++done);
            }
        }
    } catch (const std::exception& e) {
        prog.MsgBox(core::ErrorMessage(u"UnneededFileSearch", QString::fromStdString(e.what()), 0, u"\r",
                                       core::ErrorIn::Small),
                    platform::Icon::Information, platform::Buttons::Ok, 1, kTitle);
    }

    if (listed) {
        showStatus(c.lblFolder, QStringLiteral("Search complete."));
        c.chkAllOrphans->setEnabled(true);
        c.lstOrphan->show();
        f.cmdRemove->setEnabled(true);
        f.lblBLinks[26]->setEnabled(true);
    } else if (!nothingFound) {
        showStatus(c.lblFolder, QStringLiteral("Search complete.  No orphan files found."));
    }
    f.setEnabled(true);
    f.activateWindow();
    setSearchControls(f, true);
    c.progressBar->setValue(0);
    c.progressBar->setEnabled(false);
}

void Maintenance::UnneededFileRemove()
{
    Program& prog = prog_;
    const Globals& g = prog.g;
    PageControls& c = *controls_;
    QListWidget* list = c.lstOrphan;

    if (list->selectedItems().isEmpty()) {
        prog.MsgBox(QStringLiteral("You must select at least 1 file to remove."), platform::Icon::Information,
                    platform::Buttons::Ok, 1, kTitle);
        return;
    }
    const platform::Answer answer = prog.MsgBox(
        QStringLiteral("Are you sure you want to remove the selected file(s) from your ROM(s) folders?  They will be "
                       "moved to an \"unneeded files\" folder in your MAME directory."),
        platform::Icon::Question, platform::Buttons::YesNo, 2, QStringLiteral("Confirm Removal"));
    if (answer != platform::Answer::Yes) {
        list->clearSelection();
    } else {
        platform::WaitCursor wait;
        const QString& mame = g.strPath[Folder::MAME];
        const QString root = JoinPath(mame, QStringLiteral("unneeded files"));
        // A folder that cannot be made, or a move that fails, ends the removal;
        // what moved so far is out of the list.
        auto fail = [&](const FileActionError& e, int line, const QString& accessTitle) {
            QString text = core::ErrorMessage(u"UnneededFileRemove", QString::fromStdString(e.what()), line, u"\r",
                                              core::ErrorIn::Small);
            if (e.access) text += QStringLiteral("\r\r") + PermissionAdviceMay();
            prog.MsgBox(text, platform::Icon::Information, platform::Buttons::Ok, 1, e.access ? accessTitle : kTitle);
        };
        // Walk from the end so that taking an entry out moves none still to come.
        for (int i = list->count() - 1; i >= 0; --i) {
            QListWidgetItem* item = list->item(i);
            if (!item->isSelected()) continue;
            const QString folder = item->data(kFolderRole).toString();
            const QString file = item->data(kFileRole).toString();
            // A folder that has left both lists since the search counts as other.
            const QString kind = g.arrArcadeROMPaths.contains(folder) ? QStringLiteral("arcade") : QStringLiteral("other");
            const QString destination = JoinPath(root, kind);
            int line = 190;
            try {
                if (mame.isEmpty()) throw FileActionError(QStringLiteral("No MAME folder is set."), false);
                if (!FileExists(root)) MakeFolder(root);
                line = 200;
                if (!FileExists(destination)) MakeFolder(destination);
            } catch (const FileActionError& e) {
                fail(e, line, kTitle);
                return;
            }
            const QString target = JoinPath(destination, file);
            if (FileExists(target)) {
                prog.MsgBox(QStringLiteral("Cannot move file.  File already exists in destination folder."),
                            platform::Icon::Information, platform::Buttons::Ok, 1, kTitle);
                continue;
            }
            const QString source = JoinPath(folder, file);
            QFile moving(source);
            if (!moving.rename(target)) {
                fail(FileActionError(QStringLiteral("Cannot move %1 to %2: %3").arg(source, target, moving.errorString()),
                                     IsAccessError(moving.errorString(), source)),
                     270, QStringLiteral("Orphan ROM Finder"));
                return;
            }
            if (FileExists(target)) delete list->takeItem(i);
        }
    }
    if (list->count() == 0) ResetOrphanSearch();
}

}  // namespace maintenance
