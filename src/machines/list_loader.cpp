#include "machines/list_loader.h"

#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/text_lines.h"
#include "machines/availability.h"
#include "machines/list_columns.h"
#include "machines/list_filters.h"
#include "platform/wait_cursor.h"
#include "core/machine_record.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <stdexcept>
#include <vector>

namespace machines {

namespace {

const QColor kAvailableColor(0, 0, 0);

// A load error with the statement number it happened at.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Lets input through at most every 50 ms while a long loop runs.
class InputPump {
public:
    InputPump() { timer_.start(); }
    void operator()()
    {
        if (timer_.elapsed() < 50) return;
        timer_.restart();
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }

private:
    QElapsedTimer timer_;
};

// Rows added inside reach the views when the scope ends, also after an error.
class Bulk {
public:
    explicit Bulk(std::initializer_list<platform::ListView*> lists) : lists_(lists)
    {
        for (auto* lv : lists_) lv->beginBulk();
    }
    ~Bulk() { End(); }
    void End()
    {
        for (auto* lv : lists_) lv->endBulk();
        lists_.clear();
    }

private:
    std::vector<platform::ListView*> lists_;
};

// The lines of a file, empty lines skipped.
template <class F>
void ForEachFilledLine(QByteArrayView data, F&& f)
{
    core::ForEachLine(data, [&](QByteArrayView line) {
        if (!line.isEmpty()) f(line);
    });
}

// A record with the wrong number of fields stops the load; the machine it
// names (its first field) goes into the message.
[[noreturn]] void ThrowBadRecord(QByteArrayView line, int expected, core::MachineRecord& rec)
{
    const auto fields = core::SplitQuotedRecordLine(line);
    rec.ROM = fields.empty() ? QString() : QString::fromUtf8(fields.front());
    const int found = static_cast<int>(fields.size());
    if (found < expected) throw LoadError("Input past end of file");
    throw LoadError(QStringLiteral("Bad record: %1 fields where %2 belong").arg(found).arg(expected).toStdString());
}

QString LoadMessage(const char* procedure, const QString& description, const QString& rom, int line)
{
    return core::ErrorMessage(QString::fromLatin1(procedure), description, line,
                              QStringLiteral("\rROM: ") + rom + QStringLiteral("\r\r")) +
           QStringLiteral("\rThis might mean you are not using the correct version of MAME.");
}

void SelectFirst(platform::ListView* lv)
{
    if (lv && lv->count() > 0) lv->setSelectedItem(lv->item(0));
}

}  // namespace

ListLoader::ListLoader(Program& prog) : prog_(prog) {}

QByteArray ListLoader::ReadDatabase(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw LoadError("File not found: " + path.toStdString());
    return f.readAll();
}

void ListLoader::LoadPlayers()
{
    players_.clear();
    playersLoaded_ = true;
    QFile f(prog_.g.strDataPath + QStringLiteral("/support/nplayers.ini"));
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray data = f.readAll();
    bool inSection = false;
    ForEachFilledLine(data, [&](QByteArrayView line) {
        const QByteArrayView t = line.trimmed();
        if (t.startsWith('[')) {
            const qsizetype close = t.indexOf(']');
            const QByteArrayView name = close > 0 ? t.sliced(1, close - 1).trimmed() : QByteArrayView();
            inSection = QString::fromUtf8(name).compare(QLatin1String("NPlayers"), Qt::CaseInsensitive) == 0;
            return;
        }
        if (!inSection) return;
        const qsizetype eq = t.indexOf('=');
        if (eq <= 0) return;
        const QString key = QString::fromUtf8(t.first(eq).trimmed()).toLower();
        if (!players_.contains(key)) players_.insert(key, QString::fromUtf8(t.sliced(eq + 1).trimmed()));
    });
}

QString ListLoader::PlayersOf(const QString& rom) const
{
    return players_.value(rom.toLower(), QStringLiteral("Unknown"));
}

void ListLoader::SetArcadeSubItems()
{
    const core::MachineRecord& r = prog_.g.recMachine;
    platform::ListItem& it = itmMachine;
    it.setSubItem(arcade_col::Year, r.Year);
    it.setSubItem(arcade_col::Driver, r.Driver);
    it.setSubItem(arcade_col::Palette, r.Palette);
    it.setSubItem(arcade_col::Sound, r.Sound);
    it.setSubItem(arcade_col::Graphics, r.Graphics);
    it.setSubItem(arcade_col::ControlType, r.ControlType);
    it.setSubItem(arcade_col::Manufacturer, r.Manufacturer);
    it.setSubItem(arcade_col::Images, r.Images);
    it.setSubItem(arcade_col::Resolutions, r.Resolutions);
    it.setSubItem(arcade_col::Orientations, r.Orientations);
    it.setSubItem(arcade_col::RefreshRates, r.RefreshRates);
    it.setSubItem(arcade_col::ROM, r.ROM);
    it.setSubItem(arcade_col::SetType, r.SetType);
    it.setSubItem(arcade_col::Source, r.Source);
    it.setSubItem(arcade_col::ROMOf, r.ROMOf);
    it.setSubItem(arcade_col::ROMRequired, r.ROMRequired);
    it.setSubItem(arcade_col::DeviceROMsRequired, r.DeviceROMsRequired);
    it.setSubItem(arcade_col::CHDRequired, r.CHDRequired);
    it.setSubItem(arcade_col::Category, r.Category);
    if (prog_.g.blnNPlayersFound) {
        if (!playersLoaded_) LoadPlayers();
        it.setSubItem(arcade_col::Players, PlayersOf(r.ROM));
    }
}

void ListLoader::SetOtherSubItems()
{
    const core::MachineRecord& r = prog_.g.recMachine;
    platform::ListItem& it = itmMachine;
    it.setSubItem(other_col::Driver, r.Driver);
    it.setSubItem(other_col::Resolutions, r.Resolutions);
    it.setSubItem(other_col::Orientations, r.Orientations);
    it.setSubItem(other_col::RefreshRates, r.RefreshRates);
    it.setSubItem(other_col::ROM, r.ROM);
    it.setSubItem(other_col::SetType, r.SetType);
    it.setSubItem(other_col::BriefNames, r.BriefNames);
    it.setSubItem(other_col::SoftwareLists, r.SoftwareLists);
    it.setSubItem(other_col::Source, r.Source);
    it.setSubItem(other_col::ROMOf, r.ROMOf);
    it.setSubItem(other_col::ROMRequired, r.ROMRequired);
    it.setSubItem(other_col::DeviceROMsRequired, r.DeviceROMsRequired);
    it.setSubItem(other_col::CHDRequired, r.CHDRequired);
    it.setSubItem(other_col::Category, r.Category);
    it.setSubItem(other_col::Year, r.Year);
    it.setSubItem(other_col::Manufacturer, r.Manufacturer);
}

void ListLoader::SetListItemColor(platform::ListView& lv, const QColor& color)
{
    try {
        if (itmMachine.isNull()) throw std::runtime_error("Object variable or With block variable not set");
        itmMachine.setForeColor(color);
        for (int i = 1; i < lv.columnCount(); ++i) itmMachine.setSubItemForeColor(i, color);
    } catch (const std::exception& e) {
        prog_.MsgBox(QString::fromStdString(e.what()), platform::Icon::None, platform::Buttons::Ok);
    }
}

void ListLoader::SetColumnOrder(platform::ListView& lv)
{
    if (lv.columnCount() == 0) return;
    if (lv.objectName() == QLatin1String("lvMESSMachine") && lv.columnCount() == other_col::Count) {
        lv.setColumnOrder({0, 15, 1, 16, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    } else {
        lv.setColumnOrder(lv.columnOrder());
    }
    lv.viewport()->update();
}

void ListLoader::ClearListRecord()
{
    prog_.g.recMachine = core::MachineRecord{};
    itmMachine = {};
}

QString ListLoader::DatabaseToLoad(bool arcade, LoadProgress* progress)
{
    Globals& g = prog_.g;
    const QString output = g.strDataPath + QStringLiteral("/output/");
    const QString kind = arcade ? QStringLiteral("arcade") : QStringLiteral("other");
    bool& favourites = arcade ? g.blnFavoriteArcade : g.blnFavoriteOther;
    if (favourites) {
        if (FileExists(output + kind + QStringLiteral("favs.txt"))) return output + kind + QStringLiteral("favs.txt");
        favourites = false;
        if (progress) progress->FavoritesUnticked(arcade);
    }
    return output + kind + QStringLiteral("info.txt");
}

void ListLoader::LoadListsArcade(const ArcadeListViews& lists, LoadProgress* progress)
{
    Globals& g = prog_.g;
    platform::WaitCursor busy;
    int line = 10;
    try {
        for (auto* lv : {lists.lvAll, lists.lvAvailable, lists.lvUnavailable}) DesignArcadeColumns(*lv);
        if (progress) progress->LoadHeading(true);

        line = 20;
        const QString file = DatabaseToLoad(true, progress);
        line = 30;
        const QByteArray data = ReadDatabase(file);
        ListFilters filters(g);
        const FolderIndex roms(g.blnSkipSearch ? PathList() : g.arrArcadeROMPaths);
        if (g.blnNPlayersFound) LoadPlayers();

        Bulk bulk{lists.lvAll, lists.lvAvailable, lists.lvUnavailable};
        InputPump pump;
        core::MachineRecord& rec = g.recMachine;
        const QString keyPrefix = QStringLiteral("k.");
        ForEachFilledLine(data, [&](QByteArrayView record) {
            pump();
            line = 40;
            if (!core::ReadArcadeInfoLine(record, rec)) ThrowBadRecord(record, core::kArcadeInfoFields, rec);
            line = 50;
            if (filters.HiddenArcade(rec)) return;
            line = 60;
            const bool available = IsAvailableArcade(rec, g, roms);
            line = 70;
            itmMachine = lists.lvAll->add(keyPrefix + rec.ROM, rec.Machine);
            SetArcadeSubItems();
            line = 80;
            itmMachine = (available ? lists.lvAvailable : lists.lvUnavailable)->add(keyPrefix + rec.ROM, rec.Machine);
            SetArcadeSubItems();
            line = 90;
            const int n = lists.lvAll->count();
            if (progress && (n == 1 || n % 25 == 0)) progress->LoadCount(true, n);
        });
        line = 100;
        bulk.End();
        if (progress) progress->LoadCount(true, lists.lvAll->count());
        line = 110;
        busy.Restore();
        ClearListRecord();
        line = 120;
        SelectFirst(lists.lvAll);
        SelectFirst(lists.lvAvailable);
        SelectFirst(lists.lvUnavailable);
    } catch (const std::exception& e) {
        busy.Restore();
        prog_.MsgBox(LoadMessage("LoadListsArcade", QString::fromUtf8(e.what()), g.recMachine.ROM, line),
                     platform::Icon::Critical);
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
        const QString file = DatabaseToLoad(false, progress);
        line = 30;
        const QByteArray data = ReadDatabase(file);
        ListFilters filters(g);
        const FolderIndex roms(g.blnSkipSearch ? PathList() : g.arrMESSROMPaths);

        {
            Bulk bulk{&lv};
            InputPump pump;
            core::MachineRecord& rec = g.recMachine;
            const QString keyPrefix = QStringLiteral("k.");
            ForEachFilledLine(data, [&](QByteArrayView record) {
                pump();
                line = 40;
                if (!core::ReadOtherInfoLine(record, rec)) ThrowBadRecord(record, core::kOtherInfoFields, rec);
                line = 50;
                if (filters.HiddenOther(rec)) return;
                line = 60;
                itmMachine = lv.add(keyPrefix + rec.ROM, rec.Machine);
                SetOtherSubItems();
                line = 70;
                switch (OtherMachineAvailability(rec, g, roms)) {
                case OtherAvailability::Available:
                    itmMachine.setForeColor(kAvailableColor);
                    itmMachine.setAvailability(platform::Availability::Available);
                    break;
                case OtherAvailability::Unavailable:
                    SetListItemColor(lv, QColor(255, 0, 0));
                    itmMachine.setAvailability(platform::Availability::Unavailable);
                    break;
                case OtherAvailability::Unknown:
                    break;
                }
                line = 80;
                const int n = lv.count();
                if (progress && (n == 1 || n % 25 == 0)) progress->LoadCount(false, n);
            });
        }
        line = 90;
        if (progress) progress->LoadCount(false, lv.count());
        line = 100;
        busy.Restore();
        ClearListRecord();
        line = 110;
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
