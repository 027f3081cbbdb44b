// Comparing a machine's own settings file with its class file.
#pragma once

#include <QString>
#include <optional>

namespace settings {

// The detail panel's status caption for a machine's display text once it runs
// with its class settings; nothing for a text outside the table.
std::optional<QString> ClassCaption(const QString& images);

// A number setting's stored text as a 16-bit signed number ("01" is 1, " 1 " is
// 1, "1.5" rounds to even); throws std::runtime_error naming the fault when the
// text is no number or lies outside -32768..32767.
int SettingNumber(const QString& text);

}  // namespace settings
