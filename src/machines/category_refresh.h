// Giving the info files and favourites new categories from support/catver.ini
// without a rebuild: every record keeps its other fields and its place.
#pragma once

class Program;

namespace machines {

class DatabaseBuilder;

enum class CategoryTarget { Arcade, Other };

// Rewrites output/arcadeinfo.txt and, when it exists, output/arcadefavs.txt
// (Other: otherinfo.txt, otherfavs.txt) through work files in <data>/temp.
// An error is shown to the user; a file not yet replaced keeps its content.
void RefreshCategories(Program& prog, DatabaseBuilder& builder, CategoryTarget target);

}  // namespace machines
