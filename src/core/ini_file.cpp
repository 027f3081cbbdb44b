#include "core/ini_file.h"

#include "core/atomic_file.h"
#include "core/text_decoding.h"
#include "core/text_lines.h"
#include "core/whole_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <vector>

namespace core {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimmed(QByteArrayView v)
{
    qsizetype b = 0, e = v.size();
    while (b < e && isBlank(v[b])) ++b;
    while (e > b && isBlank(v[e - 1])) --e;
    return v.sliced(b, e - b);
}

QString fold(QByteArrayView name) { return QString::fromUtf8(name).toCaseFolded(); }

// Replaces CR and LF one for one, so the length does not change.
QString oneLine(QString value)
{
    for (QChar& c : value)
        if (c == u'\r' || c == u'\n') c = u' ';
    return value;
}

struct Stamp {
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.exists()) return {};
    return {true, fi.size(), fi.lastModified()};
}

}  // namespace

namespace {

// One section of a file: its header line (none for the lines before the first
// header) and its lines, kept as the bytes they were read as.
struct IniSection {
    bool hasHeader = false;
    std::vector<QByteArray> lines;  // lines[0] is the header when hasHeader
    QHash<QString, int> keys;       // folded key -> first line holding it
};

}  // namespace

struct IniFile::Cached {
    std::vector<IniSection> sections;
    QHash<QString, int> sectionIndex;  // folded name -> first section of that name
    Stamp stamp;
    bool dirty = false;
    QString readError;  // why a file that is there could not be read

    void parse(const QByteArray& bytes)
    {
        sections.clear();
        sectionIndex.clear();
        sections.emplace_back();  // lines before the first header
        bool first = true;
        for (QByteArray& line : core::SplitLines(bytes)) {
            QByteArrayView v(line);
            if (first && v.startsWith("\xEF\xBB\xBF")) v = v.sliced(3);
            first = false;
            const QByteArrayView t = trimmed(v);
            if (t.startsWith('[')) {
                qsizetype close = t.indexOf(']');
                if (close < 0) close = t.size();
                IniSection s;
                s.hasHeader = true;
                s.lines.push_back(std::move(line));
                const QString name = fold(trimmed(t.sliced(1, close - 1)));
                if (!sectionIndex.contains(name)) sectionIndex.insert(name, int(sections.size()));
                sections.push_back(std::move(s));
                continue;
            }
            IniSection& s = sections.back();
            if (s.hasHeader) indexKey(s, t, int(s.lines.size()));
            s.lines.push_back(std::move(line));
        }
    }

    static void indexKey(IniSection& s, QByteArrayView t, int lineNo)
    {
        if (t.startsWith(';') || t.startsWith('#')) return;
        const qsizetype eq = t.indexOf('=');
        if (eq <= 0) return;
        const QString key = fold(trimmed(t.first(eq)));
        if (!s.keys.contains(key)) s.keys.insert(key, lineNo);
    }

    const QByteArray* find(const QString& section, const QString& key) const
    {
        const auto si = sectionIndex.constFind(section.trimmed().toCaseFolded());
        if (si == sectionIndex.cend()) return nullptr;
        const IniSection& s = sections[*si];
        const auto ki = s.keys.constFind(key.trimmed().toCaseFolded());
        return ki == s.keys.cend() ? nullptr : &s.lines[*ki];
    }

    // Sets the value; false when it already held exactly that text.
    bool set(const QString& section, const QString& key, const QString& value)
    {
        const QString sectionFold = section.trimmed().toCaseFolded();
        const QString keyFold = key.trimmed().toCaseFolded();
        auto si = sectionIndex.constFind(sectionFold);
        if (si == sectionIndex.cend()) {
            IniSection s;
            s.hasHeader = true;
            s.lines.push_back('[' + section.toUtf8() + ']');
            si = sectionIndex.insert(sectionFold, int(sections.size()));
            sections.push_back(std::move(s));
        }
        IniSection& s = sections[*si];
        const QByteArray valueBytes = value.toUtf8();
        if (auto ki = s.keys.constFind(keyFold); ki != s.keys.cend()) {
            QByteArray& line = s.lines[*ki];
            // Keep the key as spelt and the spacing around "=", swap the value.
            qsizetype start = line.indexOf('=') + 1;
            while (start < line.size() && isBlank(line[start])) ++start;
            if (QByteArrayView(line).sliced(start) == valueBytes) return false;
            line = line.left(start) + valueBytes;
            return true;
        }
        // A new key goes after the last non-blank line of its section, so the
        // empty line before the next header stays where it is.
        int at = int(s.lines.size());
        while (at > 1 && trimmed(s.lines[at - 1]).isEmpty()) --at;
        s.lines.insert(s.lines.begin() + at, key.toUtf8() + '=' + valueBytes);
        if (at == int(s.lines.size()) - 1) {
            s.keys.insert(keyFold, at);
        } else {
            s.keys.clear();
            for (int i = 1; i < int(s.lines.size()); ++i) indexKey(s, trimmed(s.lines[i]), i);
        }
        return true;
    }

    QByteArray text() const
    {
        QByteArray out;
        for (const IniSection& s : sections)
            for (const QByteArray& line : s.lines) out += line + "\r\n";
        return out;
    }
};

namespace {

QString cacheKey(const QString& file) { return QFileInfo(file).absoluteFilePath(); }


}  // namespace

IniFile::IniFile() = default;

IniFile::~IniFile() { FlushAll(); }

IniFile::Cached& IniFile::load(const QString& file)
{
    const QString path = cacheKey(file);
    auto it = cache_.find(path);
    if (it != cache_.end()) {
        Cached& c = **it;
        // Unflushed changes win; otherwise a file changed by someone else is read again.
        if (c.dirty || stampOf(path) == c.stamp) return c;
    } else {
        it = cache_.insert(path, std::make_shared<Cached>());
    }
    Cached& c = **it;
    c.stamp = stampOf(path);
    std::optional<QByteArray> read;
    c.readError.clear();
    if (c.stamp.exists) read = core::ReadWholeFile(path, &c.readError);
    if (!read) c.stamp = {};  // unreadable: read it again next time
    const QByteArray bytes = read.value_or(QByteArray());
    // A file saved in another encoding is read as its text and written back as UTF-8.
    c.parse(core::TextAsUtf8(bytes));
    c.dirty = false;
    return c;
}

QString IniFile::ReadIni(const QString& file, const QString& section, const QString& key, const QString& def)
{
    if (file.isEmpty()) return def;
    const Cached& c = load(file);
    const QByteArray* line = c.find(section, key);
    if (!line) return def;
    QByteArrayView v(*line);
    return QString::fromUtf8(trimmed(v.sliced(v.indexOf('=') + 1)));
}

void IniFile::WriteIni(const QString& file, const QString& section, const QString& key, const QString& value)
{
    if (file.isEmpty()) return;
    if (section.isNull() && key.isNull() && value.isNull()) {
        Flush(file);
        return;
    }
    if (section.isNull() || key.isNull()) return;
    Cached& c = load(file);
    if (c.set(section, key, oneLine(value))) c.dirty = true;
}

bool IniFile::Flush(const QString& file, QString* error)
{
    const QString path = cacheKey(file);
    const auto it = cache_.constFind(path);
    if (it == cache_.cend() || !(*it)->dirty) return true;
    Cached& c = **it;
    if (!WriteFileAtomically(path, c.text(), error)) return false;
    c.dirty = false;
    c.stamp = stampOf(path);
    return true;
}

bool IniFile::FlushAll()
{
    bool ok = true;
    for (const QString& path : cache_.keys()) ok = Flush(path) && ok;
    return ok;
}

void IniFile::Forget(const QString& file) { cache_.remove(cacheKey(file)); }

QString IniFile::ReadError(const QString& file) { return file.isEmpty() ? QString() : load(file).readError; }

void INISpacing(const QString& file)
{
    QString why;
    if (!INISpacing(file, &why))
        throw std::runtime_error(QStringLiteral("cannot rewrite %1: %2").arg(file, why).toStdString());
}

bool INISpacing(const QString& file, QString* error)
{
    const std::optional<QByteArray> read = core::ReadWholeFile(file, error);
    if (!read) return false;
    const QByteArray& raw = *read;
    const QByteArray bytes = core::TextAsUtf8(raw);

    // Every byte is kept, a zero byte too: what follows it is still the user's.
    QByteArray out;
    out.reserve(bytes.size() + 256);
    const QList<QByteArray> lines = core::SplitLines(bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && lines[i].startsWith('[') && !lines[i - 1].isEmpty()) out += "\r\n";
        out += lines[i] + "\r\n";
    }
    if (out == raw) return true;
    return WriteFileAtomically(file, out, error);
}

}  // namespace core
