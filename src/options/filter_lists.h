// The entries of the Options dialog's two hide-filter lists, read from their
// files: the BIOS filter lines the database build writes (output/biosfilter.txt)
// and the categories of catver.ini. The dialog sorts and shows them.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace options {

// Every line of biosfilter.txt as it stands (no trimming, empty lines kept);
// nothing when the file is missing or empty. Throws std::runtime_error when it
// cannot be read.
std::optional<QStringList> ReadBiosFilterList(const QString& file);

// "Hide <category> Systems" for each category of catver.ini's [Category]
// section (up to an empty line or [VerAdded]), in file order: a category
// another entry begins with (letter case aside) is not added again, and the
// unknown, BIOS and device categories are left out. Nothing when the file is
// missing or empty. Throws std::runtime_error for a file without [Category], a
// line without "=", or a section that names no category.
std::optional<QStringList> ReadCategoryList(const QString& file);

// The saved name of a list entry: the BIOS entry without "Hide ", the category
// entry also without " Systems".
QString FilterEntryName(const QString& entry, bool category);

}  // namespace options
