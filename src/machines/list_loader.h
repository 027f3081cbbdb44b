// Loading the machine lists from the databases (or the favourites files): the
// three arcade lists, sorted into Available and Unavailable by whether each
// machine's archive is found, and the other-machines list, coloured red where
// a machine's files are missing. The loaders only append; the refreshes empty
// the lists first.
#pragma once

#include "core/whole_file.h"
#include "platform/list_view.h"

#include <QColor>
#include <QHash>
#include <QString>

namespace core { class Program; }

namespace machines {

class FolderIndex;

// A database or favourites file that is not what the program wrote: the line
// where reading stopped and why.
struct LoadDamage {
    int line = 0;
    QString why;  // "holds 3 fields where 20 belong"
    explicit operator bool() const { return line > 0; }
};

struct ArcadeListViews {
    platform::ListView* lvAll = nullptr;
    platform::ListView* lvAvailable = nullptr;
    platform::ListView* lvUnavailable = nullptr;
};

// What a load shows while it runs: on the splash window during start-up, on
// the please-wait frame otherwise. The window implements it; tests may pass none.
class LoadProgress {
public:
    virtual ~LoadProgress() = default;
    // "Populating lists..." with the list's caption, or the please-wait heading.
    virtual void LoadHeading(bool arcade) = 0;
    // The running count: the first machine and every 25th.
    virtual void LoadCount(bool arcade, int count) = 0;
    // The final count, shown whatever the pace of the running one.
    virtual void LoadFinished(bool arcade, int count) { LoadCount(arcade, count); }
    // The favourites file has gone: the favourites view menu item is unticked.
    virtual void FavoritesUnticked(bool arcade) = 0;
};

class ListLoader {
public:
    explicit ListLoader(core::Program& prog);

    // Both set blnFatalError (after telling the user) when the load fails; the
    // rows added until then stay. A damaged file is named to the user and
    // mended: a damaged database is rebuilt from the stored listing and loaded
    // again; a damaged favourites file is set aside (<name>.bad) and the whole
    // list is shown.
    void LoadListsArcade(const ArcadeListViews& lists, LoadProgress* progress = nullptr);
    void LoadListsOther(platform::ListView& lvMESSMachine, LoadProgress* progress = nullptr);

    // Columns of itmMachine from recMachine.
    void SetArcadeSubItems();
    void SetOtherSubItems();
    // Text colour of itmMachine and all its sub-items; a failure is shown and
    // the load goes on.
    void SetListItemColor(platform::ListView& lv, const QColor& color);
    // The other-machines list shows Year second and Manufacturer fourth; any
    // other list keeps its order.
    static void SetColumnOrder(platform::ListView& lv);
    void ClearListRecord();

    // The list item the sub-item writers fill.
    platform::ListItem itmMachine;

    // The Players column's values (support/nplayers.ini, [NPlayers]), read once
    // per load; keys lower-cased.
    void LoadPlayers();

    // The Available and Unavailable lists show the All list's records (one
    // record per machine) when they are empty and do not already.
    static void ShareArcadeRows(const ArcadeListViews& lists);

private:
    QByteArray PlayersOf(const QString& rom) const;
    LoadDamage FillArcade(const core::LargeFileBytes& file, const ArcadeListViews& lists, const FolderIndex& roms,
                          LoadProgress* progress, int& line);
    LoadDamage FillOther(const core::LargeFileBytes& file, platform::ListView& lv, const FolderIndex& roms,
                         LoadProgress* progress, int& line);
    // False when the program cannot go on (blnFatalError is set, the user told);
    // throws when a freshly rebuilt database is damaged too.
    bool RecoverFromDamage(bool arcade, QString& file, const LoadDamage& damage, bool& rebuilt,
                           LoadProgress* progress);
    core::LargeFileBytes ReadDatabase(const QString& path);
    // The favourites file when that filter is on and the file exists, else the
    // database; a missing favourites file turns the filter off.
    QString DatabaseToLoad(bool arcade, LoadProgress* progress);

    core::Program& prog_;
    QHash<QString, QByteArray> players_;  // UTF-8, as the list cells keep them
    bool playersLoaded_ = false;
};

}  // namespace machines
