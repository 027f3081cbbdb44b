// The settings file as the settings page saves it: the value each setting is
// written with, the whole text of a file (29 sections, 210 keys, file order),
// and whether a value shown on the page is MAME's default.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace settings {

struct Setting;

// A lower-cased setting whose value names a file or folder for MAME (artwork,
// shader folders and textures): Linux finds a file only in its own letter case.
bool NamesFile(const Setting& s);
// A setting whose text counts as its default whatever its letter case.
bool ComparesWithoutCase(const Setting& s);

// The text a setting is stored with, from the text its control shows: lower-cased
// where the table says so, except that a file or folder name keeps its case (only
// a keyword such as "None" or "Auto" is lower-cased) and the other commands keep
// the case of a path or a quoted name. The fill-in of an empty control is the
// caller's: it is shown on the page too.
QString SavedValue(const Setting& s, const QString& controlText);

// A command text with its words lower-cased, except a word holding a "/" (a
// path) or a double-quoted part (a name the user typed); blanks and quotes stay.
QString LowerCaseCommandText(const QString& text);

// The whole settings file: the 29 section headers in order with one empty line
// before each but the first, every key once as "<key>=<value>", CR LF line ends,
// no empty line at the end. `valueOf` gives each setting's stored text.
QByteArray SettingsFileText(const std::function<QString(const Setting&)>& valueOf);

// Why the file cannot be loaded as a settings file: it cannot be opened, or its
// text (in whatever encoding) holds none of the settings' sections. Empty when
// it can; a missing or empty file can (it holds MAME's defaults).
QString SettingsFileProblem(const QString& path);

// True when a control's text (a check box's value in digits) is the setting's default.
bool IsDefaultValue(const Setting& s, const QString& controlText);

}  // namespace settings
