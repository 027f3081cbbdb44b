// The small procedures every subsystem calls: file tests, searches through a
// PathList, path and file-name helpers, scanning one line of MAME's XML output,
// a regular-expression replace, line counting, the monochrome test, monitors,
// beeps and printing. None keeps state between calls.
//
// Pure procedures are free functions; those that need the program (its data
// folder, the platform seam, the runner) take `Program&` first.
#pragma once

#include "core/globals.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QTextDocument;

namespace core {

class Program;

// --- Files and folders ---

// True when no ordinary file matches the path. "*" and "?" may stand in the
// last component; a folder is no ordinary file, so a folder's path is missing.
bool FileMissing(const QString& path);
// True when the path exists, file or folder. No wild cards.
bool FileExists(const QString& path);
// True when <folder>/<fileName> names an ordinary file in one of the folders,
// tried in order. `fileName` may hold wild cards.
bool FindFileInPathsDir(const QString& fileName, const PathList& paths);
// True when <folder>/<fileName> exists (file or folder) in one of the folders.
bool FindFileInPaths(const QString& fileName, const PathList& paths);
// Is a piece of software of a software list present in the software folders?
// asFolder: <folder>/<list>/<set> exists (a disk area). Otherwise
// <folder>/<list>/<set>.zip, failing that .7z, folder by folder.
bool SoftwareSetExists(bool asFolder, const QString& setName, const QString& listName, const PathList& paths);
// True for a name that, put into a path, would address a whole folder instead
// of one entry: empty, ".", "..", or holding a "/".
bool IsPathLikeName(const QString& name);

// Empty elements name no folder and are skipped by the searches above.

// --- Paths and names ---

// Linux has no short form: the path as it is.
QString GetShortPath(const QString& path);
// The path up to and including its last "/"; "" when it has none.
QString GetFolderOfPath(const QString& path);
// The last component without its last extension and dot, lower-cased (for
// matching against short names, never for opening a file).
QString GetFileBaseName(const QString& path);
// The extension of the last component without its dot, lower-cased; "" when none.
QString GetFileExtension(const QString& path);
// The version of a MAME executable: the first word of its "-version" output
// (e.g. "0.251"); "" when it cannot be run or says nothing.
QString GetFileVersion(Program& prog, const QString& file);

// --- One line of MAME's XML output (no XML parsing) ---
//
// GetXmlAttribute: the text between the character after the first occurrence of
// `key` (normally ending in "=", so the opening quote is skipped) and the next
// double quote. GetXmlElementText: the text after the first occurrence of `tag`
// up to the next "<". Matching is exact and case-sensitive; entities are not
// decoded. When the key or tag does not occur the result is null (isNull()),
// which callers may read as empty. A line that has the key but no closing
// quote (or no "<" after the tag) is damaged: std::runtime_error.
//
// The byte forms return a view into `line` (keep the line alive while it is
// used); they serve the scanners of the large listings.
QString GetXmlAttribute(QStringView line, QStringView key);
QString GetXmlAttribute(const QString& line, const QString& key);
QByteArrayView GetXmlAttribute(QByteArrayView line, QByteArrayView key);
QByteArrayView GetXmlAttribute(const QByteArray& line, QByteArrayView key);
QString GetXmlElementText(QStringView line, QStringView tag);
QString GetXmlElementText(const QString& line, const QString& tag);
QByteArrayView GetXmlElementText(QByteArrayView line, QByteArrayView tag);
QByteArrayView GetXmlElementText(const QByteArray& line, QByteArrayView tag);

// --- Text ---

// Every match of `pattern` replaced (global, case-sensitive). The replacement
// understands $1..$99, $&, $`, $' and $$. An invalid pattern throws
// std::invalid_argument.
QString RegExReplace(const QString& text, const QString& pattern, const QString& replacement);
// The number of lines of a file (any line end; a last line without one counts;
// 0 for an empty file). A missing or unreadable file throws std::runtime_error.
qint32 CountLines(const QString& file);
// A 16-bit word (0..65535) as the signed 16-bit value it holds.
qint16 WordToInteger(qint32 value);

// Is an item stored under `key`? The program's keyed collections hold their
// keys lower-cased, so the key is lower-cased before the look-up (keys compare
// without regard to case). Works on QHash, QMap, QSet and the std maps.
template <class Collection>
bool CollectionHasKey(const Collection& items, const QString& key)
{
    return items.contains(key.toLower());
}

// --- Monochrome machines ---

// True when the short name is listed in <data>/support/monochrome.ini (one name
// a line, compared lower-cased and untrimmed); without that file, when it is in
// the built-in list. Throws std::runtime_error when the file exists but cannot be read.
bool IsMonochrome(Program& prog, const QString& name);
// The built-in list, in its order.
const QStringList& BuiltInMonochromeNames();

// --- Desktop ---

int CountMonitors(Program& prog);
// One tone on the speaker.
void PlayBeep(Program& prog, int frequencyHz, int durationMs);
// Five tones of 100 ms: 1000, 1500, 2000, 2500 and 3000 Hz.
void BeepSignal(Program& prog);
// Prints the whole document on the default printer with margins in twips;
// false on any failure.
bool PrintRichText(Program& prog, QTextDocument& box, qint32 leftMargin, qint32 topMargin, qint32 rightMargin,
                   qint32 bottomMargin);

// --- Path lists ---

// Splits a ";"-separated folder option into `pathArray`, untrimmed, empty
// elements kept, nothing for an empty option. A value shorter than 4 characters
// is shown to the user as invalid first, and split all the same.
void CreateMultiplePathArray(Program& prog, const QString& path, PathList& pathArray);

}  // namespace core
