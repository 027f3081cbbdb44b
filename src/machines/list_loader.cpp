/*
 * Fills the three arcade lists (all, available, unavailable) and the other-machines list from the
 * machine database or a favourites file in the output folder. Each load designs the columns, picks
 * the file and reads it whole. One pass then splits each line into fields, runs the filters,
 * checks availability against an index of the ROM folders, and adds a row whose cells are views
 * into the file's bytes. A damaged line stops the pass: the lists are cleared, RecoverFromDamage
 * either swaps a favourites file for the full database or rebuilds the database once, and the pass
 * repeats. A step number is kept so that an escaping exception can be reported with where it
 * happened.
 */
#include "machines/list_loader.h"

#include "core/error_message.h"
#include "core/input_pump.h"
#include "core/program.h"
#include "core/set_aside.h"
#include "core/shared_procedures.h"
#include "core/text_lines.h"
#include "core/whole_file.h"
#include "machines/availability.h"
#include "machines/database_builder.h"
#include "machines/list_columns.h"
#include "machines/list_filters.h"
#include "core/machine_record.h"
#include "platform/wait_cursor.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <QFileInfo>
#include <cstring>
#include <stdexcept>
#include <vector>

using core::FileExists;
using core::Globals;
using core::PathList;
using core::Program;

namespace machines {

namespace {

// Black foreground for available other machines; unavailable ones are coloured red through
// SetListItemColor.
const QColor kAvailableColor(0, 0, 0);

// A load error with the statement number it happened at.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Rows added inside reach the views when the scope ends, also after an error.
class Bulk {
public:
    // Every view enters bulk mode here and leaves it in End, so rows added in between reach the
    // views together.
    explicit Bulk(std::initializer_list<platform::ListView*> lists) : lists_(lists)
    {
        for (auto* lv : lists_) lv->beginBulk();
    }
    // The destructor runs End on every exit, including when a step throws, so no view is left in
    // bulk mode.
    ~Bulk() { End(); }
    void End()
    {
        for (auto* lv : lists_) lv->endBulk();
        // Emptying the list makes a second End, such as the destructor's after an explicit call,
        // do nothing.
        lists_.clear();
    }

private:
    std::vector<platform::ListView*> lists_;
};

// The filled lines of a file with their line numbers; `f` returns false to stop.
template <class F>
void ForEachFilledLine(QByteArrayView data, F&& f)
{
    // Every line advances the number, empty ones included, so reported numbers match the file's
    // own lines. After f returns false, the remaining lines are passed over but still counted.
    int number = 0;
    bool going = true;
    core::ForEachLine(data, [&](QByteArrayView line) {
        ++number;
        if (going && !line.isEmpty()) going = f(line, number);
    });
}

// Line ends in a file, to size the lists before they fill.
int CountLines(const QByteArray& data)
{
    int n = 0;
    const char* p = data.constData();
    const char* end = p + data.size();
    // Only '\n' characters are counted, so a last line without one is not: "a\nb" gives 1. The
    // count is used only to size the lists.
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr) {
        ++n;
        ++p;
    }
    return n;
}

// Where in a database line the field of each list column stands (the
// Players column of the arcade lists comes from nplayers.ini instead).
template <size_t N, size_t M>
constexpr std::array<int, N> LineIndexes(const core::RecordField (&columns)[N], const core::RecordField (&layout)[M])
{
    // Each column gets the position of its field in the database line. For the arcade lists, the
    // Players column has no entry in this table.
    static_assert(N == M, "every field of the line has its column");
    std::array<int, N> at{};
    for (size_t c = 0; c < N; ++c) at[c] = core::FieldIndex(layout, columns[c]);
    return at;
}
constexpr auto kArcadeColumnField = LineIndexes(kArcadeColumnFields, core::kArcadeInfoLayout);
constexpr auto kOtherColumnField = LineIndexes(kOtherColumnFields, core::kOtherInfoLayout);
// These checks run at compile time: adding a column whose field the line layout lacks stops the
// build.
static_assert(std::ranges::find(kArcadeColumnField, -1) == kArcadeColumnField.end());
static_assert(std::ranges::find(kOtherColumnField, -1) == kOtherColumnField.end());

QString FieldCountDamage(int found, int expected)
{
    // Example: FieldCountDamage(1, 20) gives "holds 1 field where 20 belong"; every other count
    // takes the plural.
    return QStringLiteral("holds %1 field%2 where %3 belong").arg(found).arg(found == 1 ? "" : "s").arg(expected);
}

QString LoadMessage(const char* procedure, const QString& description, const QString& rom, int line)
{
    // The "\r" separators put the ROM on a line of its own in the message box.
    return core::ErrorMessage(QString::fromLatin1(procedure), description, line,
                              QStringLiteral("\rROM: ") + rom + QStringLiteral("\r\r")) +
           QStringLiteral("\rThis might mean you are not using the correct version of MAME.");
}

void SelectFirst(platform::ListView* lv)
{
    // A null or empty list is left without a selection.
    if (lv && lv->count() > 0) lv->setSelectedItem(lv->item(0));
}

}  // namespace

ListLoader::ListLoader(Program& prog) : prog_(prog) {}

core::LargeFileBytes ListLoader::ReadDatabase(const QString& path)
{
    QString why;
    std::optional<core::LargeFileBytes> bytes = core::ReadLargeFile(path, &why);
    // The error reads "File not found" only when the read failed and nothing exists at the path.
    // Any other failure reports the reason the reader gave.
    if (!bytes && !QFileInfo::exists(path)) throw LoadError("File not found: " + path.toStdString());
    // There, but no file to read (a FIFO, a device) or unreadable: what failed is said.
    if (!bytes) throw LoadError(QStringLiteral("Cannot read %1: %2").arg(path, why).toStdString());
    return *std::move(bytes);
}

void ListLoader::LoadPlayers()
{
    players_.clear();
    // The flag is set before reading, so a missing nplayers.ini is not read again for each row;
    // PlayersOf then gives "Unknown" for every machine.
    playersLoaded_ = true;
    const std::optional<QByteArray> read = core::ReadWholeFile(prog_.g.strDataPath + QStringLiteral("/support/nplayers.ini"));
    if (!read) return;
    const QByteArray& data = *read;
    bool inSection = false;
    ForEachFilledLine(data, [&](QByteArrayView line, int) {
        const QByteArrayView t = line.trimmed();
        // A header with no ']' or with "[]" yields an empty name, which ends the NPlayers section.
        // The name is compared ignoring case.
        if (t.startsWith('[')) {
            const qsizetype close = t.indexOf(']');
            const QByteArrayView name = close > 0 ? t.sliced(1, close - 1).trimmed() : QByteArrayView();
            inSection = QString::fromUtf8(name).compare(QLatin1String("NPlayers"), Qt::CaseInsensitive) == 0;
            return true;
        }
        if (!inSection) return true;
        const qsizetype eq = t.indexOf('=');
        // Lines without '=' or starting with it are skipped.
        if (eq <= 0) return true;
        const QString key = QString::fromUtf8(t.first(eq).trimmed()).toLower();
        // Keys are lower-cased and the first entry for a key wins; later duplicates are ignored.
        if (!players_.contains(key)) players_.insert(key, t.sliced(eq + 1).trimmed().toByteArray());
        return true;
    });
}

QByteArray ListLoader::PlayersOf(const QString& rom) const
{
    static const QByteArray unknown("Unknown");
    // The ROM is lower-cased to match the stored keys; an absent key gives "Unknown".
    return players_.value(rom.toLower(), unknown);
}

void ListLoader::SetArcadeSubItems()
{
    const core::MachineRecord& r = prog_.g.recMachine;
    // itmMachine is the row the last add returned; these setters write the record from the globals
    // into it.
    platform::ListItem& it = itmMachine;
    // The Machine column is the row's text.
    for (int c = arcade_col::Machine + 1; c < int(std::size(kArcadeColumnFields)); ++c)
        it.setSubItem(c, core::FieldOf(r, kArcadeColumnFields[c]));
    // The Players column is filled only when nplayers.ini was found, and the file is read here if
    // no load has read it yet.
    if (prog_.g.blnNPlayersFound) {
        if (!playersLoaded_) LoadPlayers();
        it.setSubItem(arcade_col::Players, QString::fromUtf8(PlayersOf(r.ROM)));
    }
}

void ListLoader::SetOtherSubItems()
{
    const core::MachineRecord& r = prog_.g.recMachine;
    platform::ListItem& it = itmMachine;
    for (int c = other_col::Machine + 1; c < int(std::size(kOtherColumnFields)); ++c)
        it.setSubItem(c, core::FieldOf(r, kOtherColumnFields[c]));
}

void ListLoader::SetListItemColor(platform::ListView& lv, const QColor& color)
{
    try {
        // A null row raises an error whose text goes to a message box instead of propagating, so
        // the caller carries on.
        if (itmMachine.isNull()) throw std::runtime_error("Object variable or With block variable not set");
        itmMachine.setForeColor(color);
        // Sub-items are coloured only when the list has more than one column.
        if (lv.columnCount() > 1) itmMachine.setAllSubItemsForeColor(color);
    } catch (const std::exception& e) {
        prog_.MsgBox(QString::fromStdString(e.what()), platform::Icon::None, platform::Buttons::Ok);
    }
}

void ListLoader::SetColumnOrder(platform::ListView& lv)
{
    if (lv.columnCount() == 0) return;
    if (lv.objectName() == QLatin1String("lvMESSMachine") && lv.columnCount() == other_col::Count) {
        // Display order puts index 15 (Year) second and 16 (Manufacturer) fourth. This applies
        // only to the other-machines list with exactly other_col::Count columns; any other list
        // has its own order re-applied.
        lv.setColumnOrder({0, 15, 1, 16, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    } else {
        lv.setColumnOrder(lv.columnOrder());
    }
    lv.viewport()->update();
}

void ListLoader::ClearListRecord()
{
    // The globals no longer hold the last record read, and the row handle no longer points into a
    // list.
    prog_.g.recMachine = core::MachineRecord{};
    itmMachine = {};
}

QString ListLoader::DatabaseToLoad(bool arcade, LoadProgress* progress)
{
    Globals& g = prog_.g;
    const QString output = g.strDataPath + QStringLiteral("/output/");
    const QString kind = arcade ? QStringLiteral("arcade") : QStringLiteral("other");
    // This reference writes back: a missing favourites file unticks the option in the globals and
    // tells the progress sink. Example: arcade with favourites gives output/arcadefavs.txt if it
    // exists, otherwise output/arcadeinfo.txt.
    bool& favourites = arcade ? g.blnFavoriteArcade : g.blnFavoriteOther;
    if (favourites) {
        if (FileExists(output + kind + QStringLiteral("favs.txt"))) return output + kind + QStringLiteral("favs.txt");
        favourites = false;
        if (progress) progress->FavoritesUnticked(arcade);
    }
    return output + kind + QStringLiteral("info.txt");
}

void ListLoader::ShareArcadeRows(const ArcadeListViews& lists)
{
    // A list takes lvAll's rows only when it is empty and not already sharing, so existing rows
    // are never replaced.
    for (platform::ListView* lv : {lists.lvAvailable, lists.lvUnavailable})
        if (!lv->sharesRowsWith(*lists.lvAll) && lv->count() == 0) lv->shareRows(*lists.lvAll);
}

// One pass over a database or favourites file into the three arcade lists.
LoadDamage ListLoader::FillArcade(const core::LargeFileBytes& file, const ArcadeListViews& lists, const FolderIndex& roms,
                                  LoadProgress* progress, int& line)
{
    Globals& g = prog_.g;
    core::MachineRecord& rec = g.recMachine;
    ListFilters filters(g);
    Bulk bulk{lists.lvAll, lists.lvAvailable, lists.lvUnavailable};
    core::InputPump pump;
    const QByteArray& data = file.bytes;
    const int lines = CountLines(data);
    // The file's bytes and memory go to lvAll's row store before any row is added, since the cells
    // added below are views into those bytes.
    lists.lvAll->rows().store().adopt(data, file.memory);
    lists.lvAll->rows().store().reserve(16 * qsizetype(lines), lines, arcade_col::Count);
    const bool sharedAvailable = lists.lvAvailable->sharesRowsWith(*lists.lvAll);
    const bool sharedUnavailable = lists.lvUnavailable->sharesRowsWith(*lists.lvAll);

    std::vector<QByteArrayView> fields;
    QByteArray key("k.");
    QByteArray players;
    QByteArrayView cells[arcade_col::Count];
    LoadDamage damage;
    ForEachFilledLine(data, [&](QByteArrayView record, int number) {
        pump();
        // Each step sets line, so an exception is reported with the step where it happened.
        line = 40;
        core::SplitQuotedRecordLine(record, fields);
        // A line with the wrong field count stops the pass, recording its number and the count
        // found.
        if (!core::ReadArcadeInfoFields(fields, rec)) {
            damage = {number, FieldCountDamage(int(fields.size()), core::kArcadeInfoFields)};
            return false;
        }
        line = 50;
        // A hidden machine adds no row and no key, so it can never clash with a later duplicate.
        if (filters.HiddenArcade(rec)) return true;
        line = 60;
        const bool available = IsAvailableArcade(rec, g, roms);
        line = 70;
        // Truncating to two bytes keeps the "k." prefix and reuses the buffer: a first field of
        // "pacman" gives key "k.pacman".
        key.truncate(2);
        key.append(fields[0].data(), fields[0].size());
        // A short name seen twice in one file is reported as damage rather than added again.
        if (lists.lvAll->containsKey(key)) {
            damage = {number, QStringLiteral("repeats a machine listed before it")};
            return false;
        }
        // Each column takes the field at its position in the line. The Players cell is appended
        // only when nplayers.ini exists, so n is kArcadeInfoFields or one more.
        for (int c = 0; c < core::kArcadeInfoFields; ++c) cells[c] = fields[size_t(kArcadeColumnField[c])];
        int n = core::kArcadeInfoFields;
        if (g.blnNPlayersFound) {
            // players is declared outside the loop because its cell is a view into it and must
            // stay alive through the add.
            players = PlayersOf(rec.ROM);
            cells[n++] = players;
        }
        itmMachine = lists.lvAll->add(key, std::span<const QByteArrayView>(cells, size_t(n)));
        line = 80;
        platform::ListView* lv = available ? lists.lvAvailable : lists.lvUnavailable;
        // Every kept machine goes into lvAll and into exactly one of Available or Unavailable.
        // With shared rows, the second list gets a reference to lvAll's row; otherwise it gets its
        // own copy of the cells.
        if (available ? sharedAvailable : sharedUnavailable) {
            itmMachine = lv->addShared(itmMachine);
        } else {
            itmMachine = lv->add(key, std::span<const QByteArrayView>(cells, size_t(n)));
        }
        line = 90;
        const int count = lists.lvAll->count();
        // Progress is reported on the first row and then every 25th, for example at 1, 25 and 50.
        if (progress && (count == 1 || count % 25 == 0)) progress->LoadCount(true, count);
        return true;
    });
    // After damage, recMachine is emptied rather than left holding the damaged line's partial
    // record.
    if (damage) rec = core::MachineRecord{};
    return damage;
}

// One pass over a database or favourites file into the other-machines list.
LoadDamage ListLoader::FillOther(const core::LargeFileBytes& file, platform::ListView& lv, const FolderIndex& roms,
                                 LoadProgress* progress, int& line)
{
    Globals& g = prog_.g;
    core::MachineRecord& rec = g.recMachine;
    ListFilters filters(g);
    Bulk bulk{&lv};
    core::InputPump pump;
    const QByteArray& data = file.bytes;
    const int lines = CountLines(data);
    lv.rows().store().adopt(data, file.memory);
    lv.rows().store().reserve(16 * qsizetype(lines), lines, other_col::Count);

    std::vector<QByteArrayView> fields;
    QByteArray key("k.");
    QByteArrayView cells[other_col::Count];
    LoadDamage damage;
    ForEachFilledLine(data, [&](QByteArrayView record, int number) {
        pump();
        line = 40;
        core::SplitQuotedRecordLine(record, fields);
        if (!core::ReadOtherInfoFields(fields, rec)) {
            damage = {number, FieldCountDamage(int(fields.size()), core::kOtherInfoFields)};
            return false;
        }
        line = 50;
        if (filters.HiddenOther(rec)) return true;
        line = 60;
        key.truncate(2);
        key.append(fields[0].data(), fields[0].size());
        if (lv.containsKey(key)) {
            damage = {number, QStringLiteral("repeats a machine listed before it")};
            return false;
        }
        for (int c = 0; c < core::kOtherInfoFields; ++c) cells[c] = fields[size_t(kOtherColumnField[c])];
        itmMachine = lv.add(key, std::span<const QByteArrayView>(cells, size_t(other_col::Count)));
        line = 70;
        // Unknown leaves the row's default colour and availability unchanged.
        switch (OtherMachineAvailability(rec, g, roms)) {
        case OtherAvailability::Available:
            itmMachine.setForeColor(kAvailableColor);
            itmMachine.setAvailability(platform::Availability::Available);
            break;
        case OtherAvailability::Unavailable:
            // Red through SetListItemColor, which colours the sub-items too when the list has
            // them.
            SetListItemColor(lv, QColor(255, 0, 0));
            itmMachine.setAvailability(platform::Availability::Unavailable);
            break;
        case OtherAvailability::Unknown:
            break;
        }
        line = 80;
        const int count = lv.count();
        if (progress && (count == 1 || count % 25 == 0)) progress->LoadCount(false, count);
        return true;
    });
    if (damage) rec = core::MachineRecord{};
    return damage;
}

bool ListLoader::RecoverFromDamage(bool arcade, QString& file, const LoadDamage& damage, bool& rebuilt,
                                   LoadProgress* progress)
{
    Globals& g = prog_.g;
    const QString what = QStringLiteral("%1 is damaged: its line %2 (%3).").arg(file).arg(damage.line).arg(damage.why);
    const QString info = g.strDataPath + QStringLiteral("/output/") +
                         (arcade ? QStringLiteral("arcadeinfo.txt") : QStringLiteral("otherinfo.txt"));
    // Any file other than the full database is treated as a favourites file.
    if (file != info) {
        // A favourites file is the user's own: it goes aside, never away.
        const core::SetAsideResult aside = core::SetAside(file);
        // Unticking favourites, as DatabaseToLoad does, keeps later loads on the full database.
        bool& favourites = arcade ? g.blnFavoriteArcade : g.blnFavoriteOther;
        favourites = false;
        if (progress) progress->FavoritesUnticked(arcade);
        prog_.MsgBox(QStringLiteral("The favourites file ") + what + QStringLiteral("\r\r") +
                         (aside.ok ? QStringLiteral("It has been set aside as %1; the whole list is shown instead.")
                                         .arg(aside.path)
                                   : QStringLiteral("It could not be set aside (%1); the whole list is shown instead.")
                                         .arg(aside.error)),
                     platform::Icon::Exclamation);
        // Switching to the full database and returning true makes the caller's loop read it next.
        file = info;
        return true;
    }
    // Damage found again after one rebuild is thrown as a LoadError. The load's catch then marks
    // the run fatal, so the loop cannot repeat forever.
    if (rebuilt) throw LoadError((QStringLiteral("The machine database ") + what).toStdString());
    prog_.MsgBox(QStringLiteral("The machine database ") + what +
                     QStringLiteral("\r\rGallivex will now rebuild the machine databases from the stored MAME listing."),
                 platform::Icon::Exclamation);
    rebuilt = true;
    // A rebuild that leaves blnFatalError clear sends the loop back to read the same path again.
    prog_.databases().CreateSupportFiles();
    if (!g.blnFatalError) return true;
    // The rebuild could not be done: with the damaged file out of the way the
    // next start asks MAME for a new listing and builds everything afresh.
    core::SetAside(file);
    // Returning false makes the load return with its lists empty.
    return false;
}

void ListLoader::LoadListsArcade(const ArcadeListViews& lists, LoadProgress* progress)
{
    Globals& g = prog_.g;
    platform::WaitCursor busy;
    int line = 10;
    try {
        for (auto* lv : {lists.lvAll, lists.lvAvailable, lists.lvUnavailable}) DesignArcadeColumns(*lv);
        ShareArcadeRows(lists);
        if (progress) progress->LoadHeading(true);

        line = 20;
        QString file = DatabaseToLoad(true, progress);
        // With blnSkipSearch set, the index is built from an empty path list.
        const FolderIndex roms(g.blnSkipSearch ? PathList() : g.arrArcadeROMPaths);
        // Players are read before the pass, so PlayersOf inside FillArcade sees them.
        if (g.blnNPlayersFound) LoadPlayers();
        bool rebuilt = false;
        // The loop ends only when a pass finds no damage, or when recovery gives up or throws.
        while (true) {
            line = 30;
            const core::LargeFileBytes data = ReadDatabase(file);
            const LoadDamage damage = FillArcade(data, lists, roms, progress, line);
            if (!damage) break;
            line = 35;
            // The row handle is dropped before the lists it points into are cleared.
            itmMachine = {};
            for (auto* lv : {lists.lvAll, lists.lvAvailable, lists.lvUnavailable}) lv->clear();
            if (!RecoverFromDamage(true, file, damage, rebuilt, progress)) {
                // The cursor is restored before the early return; the lists stay empty.
                busy.Restore();
                return;
            }
        }
        line = 100;
        if (progress) progress->LoadFinished(true, lists.lvAll->count());
        line = 110;
        busy.Restore();
        ClearListRecord();
        line = 120;
        // Each list starts with its first row selected, if it has any rows.
        SelectFirst(lists.lvAll);
        SelectFirst(lists.lvAvailable);
        SelectFirst(lists.lvUnavailable);
    } catch (const std::exception& e) {
        busy.Restore();
        prog_.MsgBox(LoadMessage("LoadListsArcade", QString::fromUtf8(e.what()), g.recMachine.ROM, line),
                     platform::Icon::Critical);
        // Any escaping exception marks the run fatal and drops the row handle.
        g.blnFatalError = true;
        itmMachine = {};
    }
}

void ListLoader::LoadListsOther(platform::ListView& lv, LoadProgress* progress)
{
    Globals& g = prog_.g;
    platform::WaitCursor busy;
    int line = 10;
    try {
        DesignOtherMachineColumns(lv);
        if (progress) progress->LoadHeading(false);

        line = 20;
        QString file = DatabaseToLoad(false, progress);
        // The other-machines list is indexed against the MESS ROM paths instead of the arcade
        // ones.
        const FolderIndex roms(g.blnSkipSearch ? PathList() : g.arrMESSROMPaths);
        bool rebuilt = false;
        while (true) {
            line = 30;
            const core::LargeFileBytes data = ReadDatabase(file);
            const LoadDamage damage = FillOther(data, lv, roms, progress, line);
            if (!damage) break;
            line = 35;
            itmMachine = {};
            lv.clear();
            if (!RecoverFromDamage(false, file, damage, rebuilt, progress)) {
                busy.Restore();
                return;
            }
        }
        line = 90;
        if (progress) progress->LoadFinished(false, lv.count());
        line = 100;
        busy.Restore();
        ClearListRecord();
        line = 110;
        // The column order is applied only after the rows are in and the record is cleared.
        SetColumnOrder(lv);
        line = 120;
        SelectFirst(&lv);
    } catch (const std::exception& e) {
        busy.Restore();
        prog_.MsgBox(LoadMessage("LoadListsOther", QString::fromUtf8(e.what()), g.recMachine.ROM, line),
                     platform::Icon::Critical);
        g.blnFatalError = true;
        itmMachine = {};
    }
}

}  // namespace machines
