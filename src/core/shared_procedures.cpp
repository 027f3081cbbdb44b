/*
 * Gathers small helpers that the subsystems share: finding files in folders and path lists,
 * splitting paths into folder, base name and extension, reading one line of MAME's XML output,
 * regex replacement, line counting, the monochrome lookup, and desktop calls passed to the
 * platform services. Path lists built by CreateMultiplePathArray keep their empty entries, and
 * every finder skips those. The wildcard finders go through one directory search, and both
 * families of XML readers go through one line scanner, which throws on a line that is cut short.
 * Compiled regular expressions are kept in one function-static cache that persists across calls.
 */
#include "core/shared_procedures.h"

#include "core/exec_cmd.h"
#include "core/program.h"
#include "core/text_lines.h"
#include "core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextDocument>
#include <stdexcept>

namespace core {

namespace {

bool hasWildCard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// A directory search for one path whose last component may hold "*" and "?"
// (and only those: "[" is an ordinary character in a file name).
bool dirSearch(const QString& path, bool includeFolders)
{
    if (path.isEmpty()) return false;
    // An empty path finds nothing. With no slash, the name is searched in the current folder;
    // otherwise the folder is everything up to and including the last slash.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    if (!hasWildCard(name)) {
        const QFileInfo fi(path);
        // A name with no wildcards is looked up directly. A path ending in "/" has an empty name,
        // so it never counts as a folder here.
        return fi.isFile() || (includeFolders && fi.isDir() && !name.isEmpty());
    }
    // "*.*" becomes "*" so that names with no dot, such as "readme", match too.
    QString pattern = name == u"*.*" ? QStringLiteral("*") : name;
    // Each "[" becomes "[[]", a class holding that one character, so the glob matches it
    // literally: "a[1]*" becomes "a[[]1]*".
    pattern.replace(u'[', QStringLiteral("[[]"));
    const QDir dir(slash < 0 ? QStringLiteral(".") : path.left(slash + 1));
    // Hidden files count and names match case-sensitively; folders count only when asked for, and
    // never "." or "..".
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::CaseSensitive;
    if (includeFolders) filters |= QDir::Dirs | QDir::NoDotAndDotDot;
    return !dir.entryList({pattern}, filters).isEmpty();
}

QString join(const QString& folder, const QString& name) { return folder + u'/' + name; }

[[noreturn]] void damagedLine(const char* what)
{
    throw std::runtime_error(std::string("damaged XML line: no ") + what);
}

template <class View, class Char>
View scanLine(View line, View key, qsizetype skip, Char stop, const char* what)
{
    // Only the key's first occurrence on the line is used. The value starts after the key plus
    // "skip" more characters and runs up to the next "stop".
    const qsizetype at = line.indexOf(key);
    // A missing key gives a null view, which callers can tell apart from an empty value.
    if (at < 0) return View();
    const qsizetype start = at + key.size() + skip;
    // A start past the line's end, or no stop character after the start, means the line was cut
    // short: this throws rather than returning part of a value.
    const qsizetype end = start <= line.size() ? line.indexOf(stop, start) : -1;
    if (end < 0) damagedLine(what);
    return line.sliced(start, end - start);
}

QString viewResult(QStringView found)
{
    // A null view gives a null QString and an empty view gives a non-null empty string, so name=""
    // yields "" while a missing name= yields null.
    if (found.isNull()) return QString();
    return found.isEmpty() ? QStringLiteral("") : found.toString();
}

const QRegularExpression& compiled(const QString& pattern)
{
    // Callers pass a few fixed patterns, once per line of large listings.
    static QHash<QString, QRegularExpression> cache;
    // Patterns are looked up by their text; an invalid pattern throws before it is cached.
    auto it = cache.constFind(pattern);
    if (it != cache.cend()) return *it;
    QRegularExpression re(pattern);
    if (!re.isValid()) throw std::invalid_argument("invalid regular expression: " + re.errorString().toStdString());
    // Once the cache holds more than 64 patterns it is emptied completely rather than trimmed.
    if (cache.size() > 64) cache.clear();
    return *cache.insert(pattern, re);
}

void appendReplacement(QString& out, const QString& replacement, const QRegularExpressionMatch& m,
                       const QString& text, int groups)
{
    const qsizetype n = replacement.size();
    // Expands $ references while copying the replacement: $$ gives $, $& the whole match, $` the
    // text before the match, $' the text after it, and $n or $nn a group. A $ at the end, or
    // before any other character, stays literal.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = replacement[i];
        if (c != u'$' || i + 1 == n) {
            out += c;
            continue;
        }
        const QChar next = replacement[i + 1];
        if (next == u'$') {
            out += u'$';
            ++i;
        } else if (next == u'&') {
            out += m.capturedView(0);
            ++i;
        } else if (next == u'`') {
            out += QStringView(text).first(m.capturedStart(0));
            ++i;
        } else if (next == u'\'') {
            out += QStringView(text).sliced(m.capturedEnd(0));
            ++i;
        } else if (next.isDigit()) {
            const int one = next.digitValue();
            // Two digits win when they name an existing group, otherwise one digit does: with 3
            // groups, "$12" gives group 1 followed by a literal "2". "$0" stays as written, since
            // group 0 is never taken this way.
            const int two = i + 2 < n && replacement[i + 2].isDigit() ? one * 10 + replacement[i + 2].digitValue() : -1;
            if (two >= 1 && two <= groups) {
                out += m.capturedView(two);
                i += 2;
            } else if (one >= 1 && one <= groups) {
                out += m.capturedView(one);
                ++i;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
}

}  // namespace

// --- Files and folders ---

bool FileMissing(const QString& path) { return !dirSearch(path, false); }

// Unlike FileMissing, this takes no wildcards and is true for a folder as well as for a file.
bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

bool FindFileInPathsDir(const QString& fileName, const PathList& paths)
{
    // Empty entries are skipped; the file name may hold "*" and "?".
    for (const QString& folder : paths)
        if (!folder.isEmpty() && dirSearch(join(folder, fileName), false)) return true;
    return false;
}

bool FindFileInPaths(const QString& fileName, const PathList& paths)
{
    // Only the exact name counts here, and a folder of that name counts too.
    for (const QString& folder : paths)
        if (!folder.isEmpty() && FileExists(join(folder, fileName))) return true;
    return false;
}

bool SoftwareSetExists(bool asFolder, const QString& setName, const QString& listName, const PathList& paths)
{
    // A set or list name that is empty, ".", ".." or holds a "/" finds nothing, so the joined path
    // always stays one set below its list folder.
    if (IsPathLikeName(setName) || IsPathLikeName(listName)) return false;
    for (const QString& folder : paths) {
        if (folder.isEmpty()) continue;
        const QString base = join(join(folder, listName), setName);
        // As a folder, the set may be a file or a folder of that name, wildcards allowed;
        // otherwise only <set>.zip or <set>.7z counts.
        if (asFolder) {
            if (dirSearch(base, true)) return true;
        } else if (FileExists(base + QStringLiteral(".zip")) || FileExists(base + QStringLiteral(".7z"))) {
            return true;
        }
    }
    return false;
}

bool IsPathLikeName(const QString& name)
{
    return name.isEmpty() || name == u"." || name == u".." || name.contains(u'/');
}

// --- Paths and names ---

QString GetShortPath(const QString& path) { return path; }

QString GetFolderOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // The folder keeps its trailing slash: "a/b/c.zip" gives "a/b/". A path with no slash gives an
    // empty string.
    return slash < 0 ? QString() : path.left(slash + 1);
}

namespace {
QStringView lastComponent(const QString& path)
{
    QStringView v(path);
    while (v.size() > 1 && v.endsWith(u'/')) v.chop(1);
    return v.sliced(v.lastIndexOf(u'/') + 1);
}
}  // namespace

QString GetFileBaseName(const QString& path)
{
    const QStringView name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Returns the part before the last dot, in lower case: "roms/Pacman.ZIP" gives "pacman",
    // "a.tar.gz" gives "a.tar" and ".ini" gives "".
    return (dot < 0 ? name : name.first(dot)).toString().toLower();
}

QString GetFileExtension(const QString& path)
{
    const QStringView name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Returns the part after the last dot, in lower case: "a.tar.gz" gives "gz"; a name with no
    // dot gives an empty string.
    return dot < 0 ? QString() : name.sliced(dot + 1).toString().toLower();
}

QString GetFileVersion(Program& prog, const QString& file)
{
    // Asked through the platform runner itself, not ExecCmd: a file that will not
    // start must give "" here, not ExecCmd's fatal message and the end of the program.
    const QFileInfo exe(file);
    // Nothing is started while the program's runner reports a run in progress.
    if (!exe.isFile() || !exe.isExecutable() || prog.runner().running()) return QString();
    // The temporary file only reserves a unique name for the child's standard output. It is closed
    // so the runner can write to it, and QTemporaryFile removes it when out goes out of scope.
    QTemporaryFile out(QDir::tempPath() + QStringLiteral("/gallivex-version-XXXXXX.txt"));
    if (!out.open()) return QString();
    out.close();

    platform::ProcessRequest request;
    request.program = exe.absoluteFilePath();
    request.arguments = {QStringLiteral("-version")};
    request.workingFolder = exe.absolutePath();
    request.stdoutFile = out.fileName();
    const platform::ProcessResult result = prog.services.runner.run(request, {}, 200);
    // A failure to start, a crash or a non-zero exit all give "".
    if (!result.started || result.crashed || result.exitStatus != 0) return QString();

    QFile f(out.fileName());
    if (!f.open(QIODevice::ReadOnly)) return QString();
    // Only the first 4096 bytes are read, and the answer is the first whitespace-separated word:
    // "1.2 (build)" gives "1.2".
    const QString text = QString::fromUtf8(f.read(4096));
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first();
}

// --- One line of MAME's XML output ---

QString GetXmlAttribute(QStringView line, QStringView key)
{
    // The 1 skips the character right after the key: key name= on <machine name="x"> gives "x".
    return viewResult(scanLine(line, key, 1, u'"', "closing quote"));
}
QString GetXmlAttribute(const QString& line, const QString& key)
{
    return GetXmlAttribute(QStringView(line), QStringView(key));
}
QByteArrayView GetXmlAttribute(QByteArrayView line, QByteArrayView key)
{
    // The byte versions return views into line, so line must outlive the result.
    return scanLine(line, key, 1, '"', "closing quote");
}
QByteArrayView GetXmlAttribute(const QByteArray& line, QByteArrayView key)
{
    return GetXmlAttribute(QByteArrayView(line), key);
}

QString GetXmlElementText(QStringView line, QStringView tag)
{
    // Element text runs from right after the tag to the next "<": tag <year> on <year>1980</year>
    // gives "1980".
    return viewResult(scanLine(line, tag, 0, u'<', "\"<\" after the tag"));
}
QString GetXmlElementText(const QString& line, const QString& tag)
{
    return GetXmlElementText(QStringView(line), QStringView(tag));
}
QByteArrayView GetXmlElementText(QByteArrayView line, QByteArrayView tag)
{
    return scanLine(line, tag, 0, '<', "\"<\" after the tag");
}
QByteArrayView GetXmlElementText(const QByteArray& line, QByteArrayView tag)
{
    return GetXmlElementText(QByteArrayView(line), tag);
}

// --- Text ---

QString RegExReplace(const QString& text, const QString& pattern, const QString& replacement)
{
    const QRegularExpression& re = compiled(pattern);
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    // With no match, the text is returned as it is and no new string is built.
    if (!it.hasNext()) return text;
    const int groups = re.captureCount();
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Text between matches is copied unchanged; done marks where the last match ended.
        out += QStringView(text).sliced(done, m.capturedStart(0) - done);
        appendReplacement(out, replacement, m, text, groups);
        done = m.capturedEnd(0);
    }
    out += QStringView(text).sliced(done);
    return out;
}

qint32 CountLines(const QString& file)
{
    QFile f;
    QString why;
    const auto failed = [&] { return std::runtime_error(("cannot read " + file + ": " + why).toStdString()); };
    // A missing, non-regular or unreadable file throws with the reason, and so does a read that
    // fails partway.
    if (!OpenRegularFile(f, file, QIODevice::ReadOnly | QIODevice::Unbuffered, &why)) throw failed();
    qint32 lines = 0;
    bool afterCR = false;
    char last = '\n';
    const bool read = ReadToEnd(f, [&](QByteArrayView chunk) {
        for (const char c : chunk) {
            // CR LF, a lone CR and a lone LF each end one line: the CR counts the line and an LF
            // right after it is skipped, so "a\r\nb\rc\n" has 3 lines.
            if (c == '\n') {
                if (!afterCR) ++lines;
                afterCR = false;
            } else if (c == '\r') {
                ++lines;
                afterCR = true;
            } else {
                afterCR = false;
            }
        }
        last = chunk.back();
        return true;
    }, &why);
    if (!read) throw failed();
    // A last line with no line ending still counts: "a\nb" has 2 lines.
    if (last != '\n' && last != '\r') ++lines;
    return lines;
}

// Reads a 16-bit word as signed: 40000 gives -25536 and 65535 gives -1; values below 32768 are
// kept as they are.
qint16 WordToInteger(qint32 value) { return static_cast<qint16>(value < 32768 ? value : value - 65536); }

// --- Monochrome machines ---

bool IsMonochrome(Program& prog, const QString& name)
{
    const QString path = prog.g.strDataPath + QStringLiteral("/support/monochrome.ini");
    // With no monochrome.ini in the data folder, the built-in names decide; a file that is present
    // but unreadable throws instead.
    if (!QFileInfo(path).isFile()) return BuiltInMonochromeNames().contains(name);
    const std::optional<QByteArray> bytes = core::ReadWholeFile(path);
    if (!bytes) throw std::runtime_error("cannot read " + path.toStdString());
    QString text = QString::fromUtf8(*bytes);
    // A leading byte order mark is dropped so that the first name can still match.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    for (const QString& line : core::SplitLines(text))
        if (line.toLower() == name) return true;
    return false;
}

// --- Desktop ---

int CountMonitors(Program& prog) { return prog.services.screens.count(); }

void PlayBeep(Program& prog, int frequencyHz, int durationMs) { prog.services.beeper.beep(frequencyHz, durationMs); }

void BeepSignal(Program& prog)
{
    // Plays five rising tones of 100 ms each, from 1000 to 3000 Hz in steps of 500.
    for (const int hz : {1000, 1500, 2000, 2500, 3000}) PlayBeep(prog, hz, 100);
}

bool PrintRichText(Program& prog, QTextDocument& box, qint32 leftMargin, qint32 topMargin, qint32 rightMargin,
                   qint32 bottomMargin)
{
    // Any exception from the printer becomes false, so callers only need to check the answer.
    try {
        return prog.services.printer.print(box, leftMargin, topMargin, rightMargin, bottomMargin);
    } catch (...) {
        return false;
    }
}

// --- Path lists ---

void CreateMultiplePathArray(Program& prog, const QString& path, PathList& pathArray)
{
    // A path shorter than four characters is reported to the user but is still split below.
    if (path.size() < 4)
        prog.MsgBox(QStringLiteral("Invalid path passed to CreateMultiplePathArray.\r") + path +
                        QStringLiteral("\rPlease check your paths."),
                    platform::Icon::Information);
    // Splits at ";" and keeps empty entries: "a;;b" gives three entries with an empty middle one,
    // which the finders skip. An empty path gives an empty list.
    pathArray = path.isEmpty() ? PathList() : path.split(u';', Qt::KeepEmptyParts, Qt::CaseSensitive);
}

}  // namespace core
