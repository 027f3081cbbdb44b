// The program's own options as options.ini stores them: one table, one row per
// key, with its section, key, value form, the variable it fills, its default and
// who writes it. Start-up reads every row, the Options dialog's OK, the view
// saved at close and start-up's own writes store their rows, a first run and a
// new Globals take their defaults from it, and the dialog's OK takes over the
// rows it owns from the values it gathered.
#pragma once

#include "core/globals.h"

#include <QDate>
#include <optional>
#include <span>
#include <variant>

namespace core {

class IniFile;

// How a value is stored and read back.
enum class OptionKind {
    Flag,     // "True" or "False"; a number reads too (0 is False)
    Int16,    // decimal; "&H" hexadecimal reads as a 16-bit pattern
    Int32,    // decimal; "&H" reads as a 32-bit pattern (colours)
    Int64,    // decimal (file sizes, which may pass 2 GiB)
    Text,     // as held; folders too
    Date,     // yyyy-MM-dd; the user's short date form reads too
    Filter,   // a whole section: "<Name>=True" per entry, then "Total=<n>"
    Version,  // the running program's version, written by start-up, read by its version gate
};

// Which group of writes stores the row, and whether a first run resets it.
enum OptionUse : unsigned {
    kByOptionsOk = 1u << 0,  // the Options dialog's OK, which gathers it from the dialog
    kByViewSave = 1u << 1,   // the view saved when the main window closes
    kByStartUp = 1u << 2,    // start-up, after the options pass
    kFirstRun = 1u << 3,     // set to its default on a first run
};
// Rows in none of the groups are written on their own (WriteOption) or never.

// The variable a row fills: a member of Globals, a folder option, or nothing (the version).
using OptionMember = std::variant<std::monostate, bool Globals::*, int Globals::*, qint64 Globals::*,
                                  QString Globals::*, QDate Globals::*, Folder, std::vector<PreferenceEntry> Globals::*>;

struct OptionRow {
    const char* section;
    const char* key;
    OptionKind kind;
    OptionMember member;
    const char* def;  // the default as stored; null for the news date (five years before today)
    unsigned use;     // OptionUse bits
};

// Every row, in the order start-up reads them.
std::span<const OptionRow> OptionsTable();

// The row that fills `member`; throws std::logic_error when no row does.
const OptionRow& OptionOf(const OptionMember& member);

// The key of a folder option in options.ini ("Arcade ROMs", ...), which is
// also the name the Options dialog gives the folder's kind.
QString FolderKey(Folder f);
// The folder list kept beside a folder option that may hold several folders; null for the others.
PathList* PathListOf(Globals& g, Folder f);

// The value forms, for readers of single values: a whole number of 16, 32 or
// 64 bits (decimal, or "&H" hexadecimal as a bit pattern), and a Boolean.
std::optional<qint64> ToInteger(const QString& text, int bits);
std::optional<bool> ToBoolean(const QString& text);

// The default as stored (the news date from `today`).
QString DefaultText(const OptionRow& row, const QDate& today);
// Converts `text` and stores it; false (nothing stored) when it does not convert.
// Not for filter and version rows.
bool SetOptionText(Globals& g, const OptionRow& row, const QString& text);
// The value as options.ini stores it. Not for filter rows.
QString OptionText(const Globals& g, const OptionRow& row);

// Every option to its default; the news date stays null without a `today`.
void SetOptionDefaults(Globals& g, const QDate& today = QDate());
// The options a first run starts from: the kFirstRun rows to their defaults.
void SetFirstRunDefaults(Globals& g, const QDate& today);
// Copies the options of the rows in `use` from one set of variables to another.
void CopyOptions(const Globals& from, Globals& to, unsigned use);

// Writes the rows in `use` (but the filter sections) into the INI cache of `file`, in table order.
void WriteOptions(IniFile& ini, const QString& file, const Globals& g, unsigned use);
// Writes the one row that fills `member`.
void WriteOption(IniFile& ini, const QString& file, const Globals& g, const OptionMember& member);
// The stored "Gallivex Version" text, "0" when missing.
QString ReadStoredVersion(IniFile& ini, const QString& file);

}  // namespace core
