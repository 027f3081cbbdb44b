/*
 * Chooses a machine's settings class from its display text, the settings level, whether it is
 * monochrome and its orientation. SettingsClassFor builds the name: the display family alone at
 * level 0, with "-m" or "-c" added at level 1, and the lower-cased orientation added after that at
 * level 2. SetSettingsType stores the result. DisplayFamily folds any display text into the five
 * kinds ClassCaption knows, and SettingsClassStems lists the sixteen accepted class names.
 */
#include "settings/settings_class.h"

#include "core/program.h"
#include "core/shared_procedures.h"
#include "settings/settings_model.h"

using core::IsMonochrome;

namespace settings {

// LCD and SVG screens return "lcd" before the level is looked at, so they have no colour or
// orientation variant.
std::optional<QString> SettingsClassFor(const QString& images, int level, const std::function<bool()>& isMonochrome,
                                        const QString& orientation)
{
    QString family;
    if (images == QLatin1String("Raster") || images == QLatin1String("N/A")) {
        family = QStringLiteral("raster");
    } else if (images == QLatin1String("Vector")) {
        family = QStringLiteral("vector");
    } else if (images == QLatin1String("LCD") || images.startsWith(QLatin1String("LCD"))
               || images.startsWith(QLatin1String("Svg"))) {
        // "LCD, Raster" and SVG screens look like LCD screens.
        return QStringLiteral("lcd");
    } else {
        // Any other display kind is a raster screen; never keep the previous machine's class.
        family = QStringLiteral("raster");
    }

    switch (level) {
    case 0:
        return family;
    case 1:
    case 2: {
        // isMonochrome is called only here, at level 1 or 2 for a non-LCD screen. With orientation
        // "V", a colour raster machine at level 2 gives "raster-cv".
        QString cls = family + (isMonochrome() ? QStringLiteral("-m") : QStringLiteral("-c"));
        if (level == 2) cls += orientation.toLower();
        return cls;
    }
    // Any other level gives nothing, and SetSettingsType keeps the earlier value.
    default:
        return std::nullopt;
    }
}

// "LCD, Raster" gives "LCD", "Unknown" gives "N/A", and any unmatched text gives "Raster".
QString DisplayFamily(const QString& images)
{
    for (const char* kind : {"Raster", "Vector", "LCD", "N/A", "Other"})
        if (images == QLatin1String(kind)) return images;
    if (images.startsWith(QLatin1String("LCD")) || images.startsWith(QLatin1String("Svg")))
        return QStringLiteral("LCD");
    if (images.startsWith(QLatin1String("Unk"))) return QStringLiteral("N/A");
    return QStringLiteral("Raster");
}

// "other" is accepted here but is never produced by SettingsClassFor.
const QStringList& SettingsClassStems()
{
    static const QStringList stems = {
        QStringLiteral("raster"),    QStringLiteral("vector"),    QStringLiteral("lcd"),
        QStringLiteral("raster-c"),  QStringLiteral("raster-m"),  QStringLiteral("vector-c"),
        QStringLiteral("vector-m"),  QStringLiteral("raster-ch"), QStringLiteral("raster-cv"),
        QStringLiteral("raster-mh"), QStringLiteral("raster-mv"), QStringLiteral("vector-ch"),
        QStringLiteral("vector-cv"), QStringLiteral("vector-mh"), QStringLiteral("vector-mv"),
        QStringLiteral("other"),
    };
    return stems;
}

// The check ignores case, so "Raster-C" counts.
bool IsClassStem(const QString& stem) { return SettingsClassStems().contains(stem, Qt::CaseInsensitive); }

void SettingsModel::SetSettingsType(const SettingsTypeInput& machine, QString& strSettingsType)
{
    const auto cls = SettingsClassFor(
        machine.Images, prog_.g.intSettingsLevel, [&] { return IsMonochrome(prog_, machine.ROM); },
        machine.Orientation);
    // Left unchanged when no class is chosen.
    if (cls) strSettingsType = *cls;
}

}  // namespace settings
