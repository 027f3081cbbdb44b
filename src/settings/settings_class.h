// The settings class of an arcade machine: the stem of the shared settings file
// it runs with when it has none of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace settings {

// The class for a display kind (the first six characters of the display types),
// the Settings Level and the orientation letter. `isMonochrome` is asked only at
// levels 1 and 2. Nothing for a level other than 0, 1 or 2.
std::optional<QString> SettingsClassFor(const QString& images, int level, const std::function<bool()>& isMonochrome,
                                        const QString& orientation);

// The display kind a machine's settings are chosen by: "Raster", "Vector",
// "LCD", "N/A" and "Other" as they are; a kind beginning with "LCD" or "Svg"
// counts as "LCD", "Unknown" as "N/A", any other as "Raster" (as the class choice
// above sees them).
QString DisplayFamily(const QString& images);

// The stems of the class settings files: every class SettingsClassFor can give
// at levels 0 to 2 for a machine with a display, and "other".
const QStringList& SettingsClassStems();
// True when a settings file stem names a class, not a machine.
bool IsClassStem(const QString& stem);

}  // namespace settings
