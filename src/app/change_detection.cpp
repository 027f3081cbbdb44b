// Start-up change detection by file size, and the favourites check after a
// rebuild of the databases.
#include "app/frm_splash.h"
#include "core/atomic_file.h"
#include "app/start_up.h"
#include "core/options_table.h"
#include "core/program.h"
#include "core/whole_file.h"
#include "machines/database_builder.h"
#include "machines/software_lists.h"
#include "core/save_options.h"
#include "core/text_lines.h"
#include "shell/frm_main.h"
#include "shell/uc_menu.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>

#include <stdexcept>

using core::Folder;
using core::Globals;
using core::WriteFileAtomically;

namespace app {

namespace {

// A favourites or database file; empty lines are no records.
QList<QByteArray> ReadLines(const QString& path)
{
    // ReadWholeFile gives no value when the file cannot be read, and that becomes an exception
    // naming the path. A missing favourites or database file therefore ends the caller's work
    // instead of reading as an empty list.
    const std::optional<QByteArray> bytes = core::ReadWholeFile(path);
    if (!bytes) throw std::runtime_error(("Cannot open " + path).toStdString());
    // Empty lines are dropped here, so a blank line inside or at the end of a file never becomes a
    // record with an empty key.
    return core::SplitLines(*bytes, core::EmptyLines::Skip);
}

// The key is the text before the first comma, lower-cased, so matching ignores letter case; a line
// without a comma is its own key. Example: `"PacMan",x` gives `"pacman"`.
QByteArray KeyOf(const QByteArray& line)
{
    const qsizetype comma = line.indexOf(',');
    return (comma < 0 ? line : line.left(comma)).toLower();
}

}  // namespace

// Compares the stored sizes of the MAME executable, support/other.txt and support/catver.ini with
// their sizes now, and the first one that differs decides. A new executable rebuilds everything
// and returns. A changed other.txt rebuilds the support files and returns. catver.ini is looked at
// only when neither of those changed. The executable's new size is only kept in lngMameExeSizeNow;
// optionsPass copies it into g.lngMameExeSize after this returns.
void StartUp::CheckForChanges()
{
    Globals& g = prog_.g;
    frmMain& f = prog_.form();
    const QString data = g.strDataPath;
    const QFileInfo exe(g.strPath[Folder::MAME] + QLatin1Char('/') + g.strExecutable);
    if (!exe.isFile()) throw std::runtime_error("File not found: " + exe.filePath().toStdString());
    lngMameExeSizeNow = exe.size();

    // A stored size of 0 counts as nothing recorded, never as a change.
    if (g.lngMameExeSize != 0 && g.lngMameExeSize != lngMameExeSizeNow) {
        frmSplash* s = splash();
        // Makes Form_Activate open Options at the window's first activation, so the selections are
        // saved again for the new MAME.
        f.blnOpenOptions = true;
        frmSplash::SetLabel(s->lblMessageOptions, QStringLiteral("Different version of MAME detected!"));
        prog_.databases().BackupListInfoXml();
        prog_.databases().CreateListInfoXml();
        // Each build checks blnFatalError, so a failed listing stops the chain before support
        // files or favourites are built from it.
        if (g.blnFatalError) return;
        frmSplash::SetLabel(splash()->lblMessageOptions,
                            QStringLiteral("When Options opens, press OK to re-save your selections."));
        prog_.databases().CreateSupportFiles();
        if (g.blnFatalError) return;
        // The favourites are checked against the databases just rebuilt; entries no longer found
        // are dropped and logged.
        VerifyFavoritesArcade();
        VerifyFavoritesOther();
        DeleteChangedROMsReport();
        prog_.softwareLists().KillSoftsOther(QString());
        return;
    }

    // This branch stores no size for other.txt or catver.ini; afterOptions records both sizes once
    // options are through.
    const QFileInfo otherTxt(data + QStringLiteral("/support/other.txt"));
    if (otherTxt.isFile()) {
        lngOtherTxtSizeNow = otherTxt.size();
        if (lngOtherTxtSizeNow != g.lngOtherTxtSize) {
            frmSplash::SetLabel(splash()->lblMessage, QStringLiteral("Different other.txt detected!"));
            // A stored listing cut short would end this start and every later
            // one: MAME is asked for a new one instead.
            if (!prog_.databases().ListInfoXmlComplete()) {
                prog_.databases().CreateListInfoXml();
                if (g.blnFatalError) return;
            }
            prog_.databases().CreateSupportFiles();
            if (g.blnFatalError) return;
            // The new size is stored only after the rebuild succeeded, so a failed rebuild sees
            // the change again at the next start.
            g.lngOtherTxtSize = lngOtherTxtSizeNow;
            return;
        }
    } else {
        // With the file gone the stored size becomes 0, so a file added later (of any size above
        // 0) counts as changed.
        g.lngOtherTxtSize = 0;
    }

    const QFileInfo catver(data + QStringLiteral("/support/catver.ini"));
    if (catver.isFile()) {
        lngCatverIniSizeNow = catver.size();
        // Categories are added to both databases, and each favourites list is checked only when
        // its file exists.
        if (lngCatverIniSizeNow != g.lngCatverIniSize) {
            // Called only to bring up the splash; this branch sets no label on it.
            splash();
            f.blnOpenOptions = true;
            prog_.databases().AddCatverToArcadeInfo();
            if (QFileInfo(data + QStringLiteral("/output/arcadefavs.txt")).isFile()) VerifyFavoritesArcade();
            prog_.databases().AddCatverToOtherInfo();
            if (QFileInfo(data + QStringLiteral("/output/otherfavs.txt")).isFile()) VerifyFavoritesOther();
            g.lngCatverIniSize = lngCatverIniSizeNow;
        }
    } else {
        g.lngCatverIniSize = 0;
    }
}

void StartUp::DeleteChangedROMsReport()
{
    QFile::remove(prog_.g.strDataPath + QStringLiteral("/output/changedroms.txt"));
}

void StartUp::VerifyFavoritesArcade() { verifyFavorites(true); }
void StartUp::VerifyFavoritesOther() { verifyFavorites(false); }

// Keeps each favourite whose key is still in the matching database, logs the keys of the others,
// then rewrites or deletes the favourites file.
void StartUp::verifyFavorites(bool arcade)
{
    Globals& g = prog_.g;
    const QString out = g.strDataPath + QStringLiteral("/output/");
    const QString favs = out + (arcade ? QStringLiteral("arcadefavs.txt") : QStringLiteral("otherfavs.txt"));
    const QString db = out + (arcade ? QStringLiteral("arcadeinfo.txt") : QStringLiteral("otherinfo.txt"));
    const QString log = out + (arcade ? QStringLiteral("arcadechanges.txt") : QStringLiteral("otherchanges.txt"));
    // No favourites file: nothing is checked and no splash is shown.
    if (!QFileInfo(favs).isFile()) return;

    frmSplash* s = splash();
    frmSplash::SetLabel(s->lblMessage, arcade ? QStringLiteral("Verifying MAME favorites list...")
                                              : QStringLiteral("Verifying Other favorites list..."));

    const QList<QByteArray> favourites = ReadLines(favs);
    // First line of the database per key, as a scan from the top would find it.
    QHash<QByteArray, QByteArray> first;
    // An empty favourites file skips reading the database; with nothing kept, the file is deleted
    // below and its flag switched off.
    if (!favourites.isEmpty()) {
        const QList<QByteArray> records = ReadLines(db);
        // A database without a machine says nothing about the favourites: they stay as they are.
        if (records.isEmpty()) {
            if (splash_) frmSplash::SetLabel(splash_->lblMessage, QString());
            return;
        }
        // Only the first line for each key is stored, so a duplicate key further down never
        // replaces it.
        for (const QByteArray& line : records) {
            const QByteArray k = KeyOf(line);
            if (!first.contains(k)) first.insert(k, line);
        }
    }

    QByteArray kept, dropped;
    // A kept favourite is rewritten as the database's line, not its own. Example: `"PacMan",1`
    // finds `"pacman",2` and is kept as `"pacman",2` followed by CR LF.
    for (const QByteArray& fav : favourites) {
        auto it = first.constFind(KeyOf(fav));
        if (it != first.constEnd()) {
            kept += *it + "\r\n";
        } else {
            // The logged key keeps its own case and loses its first and last character:
            // `"PacMan",1` logs `PacMan`. A key shorter than two characters is logged as it is.
            QByteArray key = fav.left(fav.indexOf(',') < 0 ? fav.size() : fav.indexOf(','));
            if (key.size() >= 2) key = key.mid(1, key.size() - 2);
            dropped += key + "\r\n";
        }
    }
    if (!dropped.isEmpty()) {
        // The favourites are rewritten only once the log holds what they lose.
        // The log grows by a new copy, so a full disk leaves it whole.
        core::PendingFile changes(log);
        QString why;
        if (!((!QFileInfo::exists(log) || changes.CopyFrom(log, &why)) && changes.Write(dropped, &why) &&
              changes.Commit(&why)))
            throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(log, why).toStdString());
        prog_.MsgBox(arcade ? QStringLiteral("At least one game was removed from your favorites list because there "
                                             "were changes to it with this version of MAME.  You can see a list of "
                                             "the games removed by selecting Favorite Game Changes from the Reports "
                                             "pull-down menu.")
                            : QStringLiteral("At least one machine was removed from your favorites list because there "
                                             "were changes to it with this version of MAME.  You can see a list of "
                                             "the machines removed by selecting Favorite Other Machine Changes from "
                                             "the Reports pull-down menu."),
                     platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Verify Favorites"));
    }

    // Every favourite was lost. The file is deleted and the flag is switched off in memory, in the
    // menu (when a main window exists) and in options.ini, and the options are then saved.
    if (kept.isEmpty()) {
        QFile::remove(favs);
        (arcade ? g.blnFavoriteArcade : g.blnFavoriteOther) = false;
        if (prog_.mainWindow) {
            UCMenu& menu = *prog_.form().UCMenu1;
            (arcade ? menu.MViewMAMEFavorites() : menu.MViewMESSFavorites())->setChecked(false);
        }
        // Only this one member is written, chosen by the member pointer.
        core::WriteOption(prog_.ini, g.strOptionsIni, g,
                          arcade ? &Globals::blnFavoriteArcade : &Globals::blnFavoriteOther);
        core::SaveOptions(prog_);
        prog_.MsgBox(arcade ? QStringLiteral("Your favorite Arcade Machine list is now empty.  Gallivex will now "
                                             "load the full Arcade Machine list.")
                            : QStringLiteral("Your favorite Other Machine list is now empty.  Gallivex will now "
                                             "load the full Other Machine list."),
                     platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Verify Favorites"));
    } else {
        // Rebuilt beside the old list and put in its place only when complete.
        QString why;
        if (!WriteFileAtomically(favs, kept, &why))
            throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(favs, why).toStdString());
    }

    // splash_ may be null here, so its label is cleared only when it exists.
    if (splash_) frmSplash::SetLabel(splash_->lblMessage, QString());
    if (prog_.mainWindow) {
        prog_.form().lblRefresh[1]->clear();
        prog_.form().lblRefresh[2]->clear();
    }
}

}  // namespace app
