// The two favourites lists (output/arcadefavs.txt, output/otherfavs.txt) and
// the logs of favourites dropped after a new MAME. So far only the logs are
// shown; adding, removing and the favourites views do nothing until the
// favourites are built.
#pragma once

#include <QString>

class Program;

namespace launch {

class Favorites {
public:
    explicit Favorites(Program& prog) : prog_(prog) {}

    void AddFavoriteArcade() {}
    void AddFavoriteOther() {}
    void RemoveFavoriteArcade() {}
    void RemoveFavoriteOther() {}
    void ViewFavoritesArcade() {}
    void ViewFavoritesOther() {}
    // Show output/arcadechanges.txt or output/otherchanges.txt on the report page.
    void FavoriteChangesArcade();
    void FavoriteChangesOther();

private:
    void ShowChanges(const QString& file, const QString& title);

    Program& prog_;
};

}  // namespace launch
