// The two favourites lists (output/arcadefavs.txt, output/otherfavs.txt): adding
// the selected machine, removing it, switching the favourites views; and the
// logs of favourites dropped after a new MAME (favorite_changes.cpp).
//
// A favourites file holds the database's own record lines, so the list loaders
// read it in place of the database while its view is on.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace core { class Program; }

namespace platform { class ListView; }

namespace launch {

// The key of a stored record line: its first field without the quotes.
QByteArrayView FavoriteKey(QByteArrayView line);
// The record of a list row in the database's field order: the arcade lists'
// column 12 (ROM), the text, columns 1 to 11 and 13 to 19 (the Players column
// is not stored); the other-machines list's column 5 (ROM), the text, columns
// 1 to 4 and 6 to 16.
QStringList ArcadeFavoriteFields(const platform::ListView& lv);
QStringList OtherFavoriteFields(const platform::ListView& lv);

class Favorites {
public:
    explicit Favorites(core::Program& prog) : prog_(prog) {}

    // Append the selected machine to its favourites file unless it is there already.
    void AddFavoriteArcade();
    void AddFavoriteOther();
    // Remove the selected machine from its favourites file and reload the lists.
    void RemoveFavoriteArcade();
    void RemoveFavoriteOther();
    // Toggle the favourites view of that kind.
    void ViewFavoritesArcade();
    void ViewFavoritesOther();
    // Show output/arcadechanges.txt or output/otherchanges.txt on the report page.
    void FavoriteChangesArcade();
    void FavoriteChangesOther();

    QString favoritesFile(bool arcade) const;

private:
    void Add(bool arcade, const platform::ListView& lv);
    void Remove(bool arcade, const QString& rom);
    void View(bool arcade);
    void ShowChanges(const QString& file, const QString& title);

    core::Program& prog_;
};

}  // namespace launch
