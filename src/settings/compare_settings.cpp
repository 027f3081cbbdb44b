/*
 * Decides whether a machine's own settings file adds anything to its class settings file. If it
 * adds nothing, the file is deleted and the panel caption names the class. Every setting in
 * SettingsLoadOrder is read from both files, and the first difference ends the check with the file
 * kept. Number settings are compared by value through SettingNumber, the others as text. A bad
 * number or a failed delete is reported with the step it happened in.
 */
#include "settings/compare_settings.h"

#include "core/error_message.h"
#include "core/program.h"
#include "settings/settings_model.h"
#include "settings/settings_table.h"

#include <QFile>
#include <cmath>
#include <stdexcept>

using core::Globals;

namespace settings {

// The match is exact and case-sensitive, so "LCD, Raster" gives nothing.
std::optional<QString> ClassCaption(const QString& images)
{
    if (images == QLatin1String("Raster")) return QStringLiteral("Raster Settings");
    if (images == QLatin1String("Vector")) return QStringLiteral("Vector Settings");
    if (images == QLatin1String("LCD")) return QStringLiteral("LCD Settings");
    if (images == QLatin1String("N/A")) return QStringLiteral("Raster* Settings");
    if (images == QLatin1String("Other")) return QStringLiteral("Other Settings");
    return std::nullopt;
}

// The text is trimmed before parsing, and a parse that fails or gives a non-finite value throws.
int SettingNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw std::runtime_error(QStringLiteral("the value \"%1\" is no number").arg(text).toStdString());
    // With the default mode, "2.5" gives 2 and "3.5" gives 4. The range check comes after
    // rounding, so "32767.4" passes as 32767 while "32767.5" becomes 32768 and throws.
    v = std::nearbyint(v);  // the current rounding mode: half to even
    if (v < -32768 || v > 32767)
        throw std::runtime_error(
            QStringLiteral("the value \"%1\" is out of range (-32768 to 32767)").arg(text).toStdString());
    return static_cast<int>(v);
}

void SettingsModel::CompareSettings(const QString& images, QString& panelStatus)
{
    Globals& g = prog_.g;
    int lineNo = 0;
    try {
        const auto& order = SettingsLoadOrder();
        // lineNo tells which read failed: for the third setting, the class read is 80 and the
        // machine read is 90.
        for (int k = 1; k <= int(order.size()); ++k) {
            const Setting& s = *order[k - 1];
            const QString def = s.defaultText();
            lineNo = 30 * k - 10;
            const QString group = prog_.ini.ReadIni(g.strGroupSettingsFile, s.section(), s.key(), def);
            // A text setting gets 0 here and is compared as text below; a number setting compares
            // by value, so "01" matches "1".
            const int groupNumber = s.isNumber() ? SettingNumber(group) : 0;
            lineNo = 30 * k;
            const QString own = prog_.ini.ReadIni(g.strMachineSettingsFile, s.section(), s.key(), def);
            if (s.isNumber() ? SettingNumber(own) != groupNumber : own != group) return;
        }

        // Reached only when every setting matched.
        lineNo = 6320;
        QFile file(g.strMachineSettingsFile);
        if (!file.remove())
            throw std::runtime_error(QStringLiteral("cannot delete %1 (%2)")
                                         .arg(g.strMachineSettingsFile, file.errorString())
                                         .toStdString());
        // Runs only after a successful delete, because a failed one throws above.
        prog_.ini.Forget(g.strMachineSettingsFile);

        lineNo = 6340;
        // A display text outside ClassCaption's table leaves panelStatus as it was.
        if (const auto caption = ClassCaption(images)) panelStatus = *caption;
    } catch (const std::exception& e) {
        // Shown with the Information icon and not fatal. The deleted file stays deleted even if
        // this box appears.
        prog_.MsgBox(core::ErrorMessage(u"CompareSettings", QString::fromStdString(e.what()), lineNo)
                         + QStringLiteral("\rYou should run Rebuild Settings from the Tools pull-down menu above to "
                                          "correct this problem."),
                     platform::Icon::Information);
    }
}

}  // namespace settings
