/*
 * Keeps the arcade and other-machine favourites files. Add turns the selected row into a quoted
 * record line and appends it unless a line with the same key is already there. Remove rewrites the
 * file without that key's lines, and when nothing is left it deletes the file and switches the
 * favourites view off. View toggles the menu item and the flag together and reloads the lists, or
 * undoes the toggle when there is no file. Keys are compared as UTF-8 bytes of the first field.
 * Reads and writes that fail throw a runtime_error; writes go through WriteFileAtomically.
 */
#include "launch/favorites.h"

#include "core/atomic_file.h"
#include "core/machine_record.h"
#include "core/program.h"
#include "core/text_lines.h"
#include "core/whole_file.h"
#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "shell/frm_main.h"
#include "shell/uc_menu.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using core::Globals;
using core::Program;
using core::WriteFileAtomically;

namespace launch {

namespace {

// Compared exactly with g.strListView. The Unavailable view has no match, so ArcadeList gives null
// there.
const QString kAllArcade = QStringLiteral("All Arcade Machines");
const QString kAvailableArcade = QStringLiteral("Available Arcade Machines");

QByteArray ReadWhole(const QString& path)
{
    QString why;
    std::optional<QByteArray> bytes = core::ReadWholeFile(path, &why);
    if (!bytes) throw std::runtime_error(("Cannot read " + path + ": " + why).toStdString());
    return *std::move(bytes);
}

void WriteWhole(const QString& path, const QByteArray& bytes)
{
    QString why;
    if (!WriteFileAtomically(path, bytes, &why))
        throw std::runtime_error(("Cannot write " + path + ": " + why).toStdString());
}

// The arcade list the current view shows rows from; null for the Unavailable list.
platform::ListView* ArcadeList(Program& prog)
{
    frmMain& f = prog.form();
    if (prog.g.strListView == kAllArcade) return f.lvAll;
    if (prog.g.strListView == kAvailableArcade) return f.lvAvailable;
    return nullptr;
}

}  // namespace

// For example `"pacman","Pac-Man"` finds `","` at 7 and yields bytes 1 to 6, `pacman`. The empty
// check keeps sliced(1) within the line.
QByteArrayView FavoriteKey(QByteArrayView line)
{
    if (line.isEmpty()) return line;
    const qsizetype end = line.indexOf(QByteArrayView("\",\""));
    if (end >= 1) return line.sliced(1, end - 1);
    // A line of one field: everything inside its quotes.
    QByteArrayView key = line.sliced(1);
    if (key.endsWith('"')) key.chop(1);
    return key;
}

// The selected row as a database line's fields, in the line's order.
QStringList FavoriteFields(const platform::ListView& lv, std::span<const core::RecordField> columns,
                           std::span<const core::RecordField> layout)
{
    // Walks the layout and looks up each field's list column: column 0 is the item text, any other
    // column a sub-item. The result therefore follows the stored record's order, not the list's
    // column order.
    const platform::ListItem row = lv.selectedItem();
    QStringList fields;
    for (core::RecordField field : layout) {
        const int c = core::FieldIndex(columns, field);
        fields << (c == 0 ? row.text() : row.subItem(c));
    }
    return fields;
}

QString Favorites::favoritesFile(bool arcade) const
{
    return prog_.g.strDataPath +
           (arcade ? QStringLiteral("/output/arcadefavs.txt") : QStringLiteral("/output/otherfavs.txt"));
}

void Favorites::Add(bool arcade, const platform::ListView& lv)
{
    // Without a selected row there is nothing to add.
    if (lv.selectedItem().isNull()) return;
    const QStringList fields = arcade ? FavoriteFields(lv, machines::kArcadeColumnFields, core::kArcadeInfoLayout)
                                      : FavoriteFields(lv, machines::kOtherColumnFields, core::kOtherInfoLayout);
    // The first field is the key that FavoriteKey reads back, so duplicates are found by this
    // name.
    const QByteArray rom = fields.first().toUtf8();
    const QString file = favoritesFile(arcade);

    QByteArray content;
    // With no file, content stays empty and the new file holds just the new line.
    if (QFileInfo(file).isFile()) {
        content = ReadWhole(file);
        bool found = false;
        core::ForEachLine(content, [&](QByteArrayView line) {
            if (!found && !line.isEmpty() && FavoriteKey(line) == rom) found = true;
        });
        if (found) {
            prog_.MsgBox(arcade ? QStringLiteral("Game already on list.") : QStringLiteral("Machine already on list."),
                         platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Add To Favorites"));
            return;
        }
    }
    // A last line without its line end would run into the new record.
    if (!content.isEmpty() && !content.endsWith('\n') && !content.endsWith('\r')) content += "\r\n";
    content += core::QuotedRecordLine(fields);
    WriteWhole(file, content);
}

void Favorites::AddFavoriteArcade()
{
    // Null in the Unavailable view, so adding does nothing there.
    if (platform::ListView* lv = ArcadeList(prog_)) Add(true, *lv);
}

void Favorites::AddFavoriteOther() { Add(false, *prog_.form().lvMESSMachine); }

void Favorites::Remove(bool arcade, const QString& rom)
{
    const QString file = favoritesFile(arcade);
    const QByteArray key = rom.toUtf8();
    // A file gone since the view was switched on counts as empty.
    const QByteArray content = QFileInfo(file).isFile() ? ReadWhole(file) : QByteArray();
    QByteArray kept;
    core::ForEachLine(content, [&](QByteArrayView line) {
        if (line.isEmpty() || FavoriteKey(line) == key) return;
        kept += line;
        kept += "\r\n";
    });

    // Clearing the flag and the menu check before the reload below makes the lists come back as
    // the full list, not an empty favourites view.
    if (!kept.isEmpty()) {
        WriteWhole(file, kept);
    } else {
        if (QFileInfo::exists(file) && !QFile::remove(file))
            throw std::runtime_error(("Cannot delete " + file).toStdString());
        (arcade ? prog_.g.blnFavoriteArcade : prog_.g.blnFavoriteOther) = false;
        UCMenu& menu = *prog_.form().UCMenu1;
        (arcade ? menu.MViewMAMEFavorites() : menu.MViewMESSFavorites())->setChecked(false);
        prog_.MsgBox(arcade ? QStringLiteral("Your Favorite Games list is empty.  Gallivex will now return to the "
                                             "full list.")
                            : QStringLiteral("Your Favorite Other Machines list is empty.  Gallivex will now return "
                                             "to the full list."),
                     platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Remove Favorite"));
    }
    if (arcade)
        prog_.lists().RefreshListsArcade();
    else
        prog_.lists().RefreshListsOther();
}

void Favorites::RemoveFavoriteArcade()
{
    const platform::ListView* lv = ArcadeList(prog_);
    const platform::ListItem row = lv ? lv->selectedItem() : platform::ListItem();
    // With no selected row the key is empty and the file is still rewritten.
    Remove(true, row.isNull() ? QString() : row.subItem(machines::arcade_col::ROM));
}

void Favorites::RemoveFavoriteOther()
{
    const platform::ListItem row = prog_.form().lvMESSMachine->selectedItem();
    Remove(false, row.isNull() ? QString() : row.subItem(machines::other_col::ROM));
}

// The menu check is flipped first and the flag copied from it, so the two cannot disagree. The
// lists that are reloaded read that flag.
void Favorites::View(bool arcade)
{
    Globals& g = prog_.g;
    shell::MenuItem* item = arcade ? prog_.form().UCMenu1->MViewMAMEFavorites()
                                   : prog_.form().UCMenu1->MViewMESSFavorites();
    bool& flag = arcade ? g.blnFavoriteArcade : g.blnFavoriteOther;
    item->setChecked(!item->Checked());
    flag = item->Checked();
    if (QFileInfo(favoritesFile(arcade)).isFile()) {
        if (arcade)
            prog_.lists().RefreshListsArcade();
        else
            prog_.lists().RefreshListsOther();
        return;
    }
    prog_.MsgBox(arcade ? QStringLiteral("You do not have an Favorite Arcade Machines list.  ")
                        : QStringLiteral("You do not have a Favorite Other Machines list.  "),
                 platform::Icon::Information, platform::Buttons::Ok, 1,
                 arcade ? QStringLiteral("Favorite Arcade Machines") : QStringLiteral("Favorite Other Machines"));
    // Without a file, the view is forced off again, so it is never left on with nothing to read.
    flag = false;
    item->setChecked(false);
}

void Favorites::ViewFavoritesArcade() { View(true); }
void Favorites::ViewFavoritesOther() { View(false); }

}  // namespace launch
