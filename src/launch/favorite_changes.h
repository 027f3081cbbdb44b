// The logs of favourites dropped by the favourites check after a new MAME.
#pragma once

class Program;

namespace launch {

// Show output/arcadechanges.txt or output/otherchanges.txt on the report page.
void FavoriteChangesArcade(Program& prog);
void FavoriteChangesOther(Program& prog);

}  // namespace launch
