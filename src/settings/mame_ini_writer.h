// Writing mame.ini: the core part (folders, state, playback and snapshot
// options) and the option blocks converted from a settings file.
#pragma once

#include "settings/mame_ini_keys.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace settings {

// A value as MAME must read it: MAME cuts an unquoted value at "#", so a value
// with "#" or a blank is put in double quotes.
QString IniValue(const QString& value);
// "key<TAB>value", or the bare key when there is no value.
QString IniKeyLine(const QString& key, const std::optional<QString>& value);

// The lines one settings value gives under a rule: the Frame Skip, Roll and
// Flip rules give every line of their group (Roll and Flip none for a value
// outside their lists); the other rules one line for `key`. Throws
// std::runtime_error for a value the rule cannot convert (a Speed that is no
// number, a controller file name shorter than ".cfg").
QStringList ConvertSetting(const IniKeyRow& row, const QString& value);

// The rules that write several rows from one read.
inline bool IsGroupRule(IniRule r) { return r == IniRule::FrameSkip || r == IniRule::Roll || r == IniRule::Flip; }

}  // namespace settings
