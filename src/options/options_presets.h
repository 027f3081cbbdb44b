// What the Options dialog's preset button selects in the two filter lists.
#pragma once

#include <QString>
#include <QStringList>

namespace options {

// The BIOS entries the preset selects (exact text).
const QStringList& PresetBiosEntries();

// True when the preset selects a category entry ("Hide <category> Systems"):
// its lower-cased text holds one of the preset's words and none of its
// exceptions, anywhere.
bool PresetSelectsCategory(const QString& entry);

}  // namespace options
