/*
 * Turns the settings page's control texts into a saved settings file, and checks a file before it
 * is loaded. SavedValue applies the table's save rule, keeping the case of file names and of some
 * command words. SettingsFileText walks the settings in file order and passes each value through
 * oneLine, so no entry can spill onto a second line. IsDefaultValue decides when a shown value
 * equals its default, and SettingsFileProblem accepts a file once one bracketed line names a known
 * section.
 */
#include "settings/settings_file.h"

#include "core/text_decoding.h"
#include "core/text_lines.h"
#include "core/whole_file.h"
#include "settings/settings_table.h"

#include <QFile>
#include <QSet>

namespace settings {

namespace {

// Only the key is compared, exactly and with case, so a listed key counts whichever section it
// sits in.
bool keyIn(const Setting& s, const QSet<QString>& keys) { return keys.contains(s.key()); }

bool isKeyword(const QString& v)
{
    // A whole-text, case-insensitive match: "AUTO" is a keyword, "Autofire" is not.
    for (const char* k : {"None", "Auto", "Default"})
        if (v.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A stored value is one line: a line break would end the entry.
QString oneLine(QString v)
{
    // Each break character becomes one blank, so "a\r\nb" is stored as "a  b" with two blanks.
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

}  // namespace

bool NamesFile(const Setting& s)
{
    static const QSet<QString> keys = {
        QStringLiteral("Fallback Artwork"), QStringLiteral("Override Artwork"), QStringLiteral("BGFX Path"),
        QStringLiteral("BGFX Shadow Mask"), QStringLiteral("BGFX LUT"),         QStringLiteral("HLSL Path"),
        QStringLiteral("Shadow Mask Texture"), QStringLiteral("LUT Texture"),   QStringLiteral("UI LUT Texture"),
    };
    return keyIn(s, keys);
}

bool ComparesWithoutCase(const Setting& s)
{
    static const QSet<QString> keys = {
        QStringLiteral("UI Mode Key"),          QStringLiteral("Controller Map"),
        QStringLiteral("GLSL Shader MAME 0"),   QStringLiteral("GLSL Shader MAME 1"),
        QStringLiteral("GLSL Shader MAME 2"),   QStringLiteral("GLSL Shader MAME 3"),
        QStringLiteral("GLSL Shader Screen 0"), QStringLiteral("GLSL Shader Screen 1"),
        QStringLiteral("GLSL Shader Screen 2"), QStringLiteral("GLSL Shader Screen 3"),
        QStringLiteral("BGFX Path"),            QStringLiteral("BGFX Screen Chains"),
        QStringLiteral("BGFX Shadow Mask"),     QStringLiteral("BGFX LUT"),
        QStringLiteral("BGFX AVI Name"),        QStringLiteral("HLSL Path"),
        QStringLiteral("Shadow Mask Texture"),  QStringLiteral("LUT Texture"),
        QStringLiteral("UI LUT Texture"),
    };
    return keyIn(s, keys);
}

QString LowerCaseCommandText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u' ' || text[i] == u'\t') {
            out += text[i++];
            continue;
        }
        // One word: up to the next blank outside double quotes.
        const qsizetype start = i;
        bool quoted = false, inQuotes = false;
        // A quote toggles inQuotes, so blanks inside quotes stay in the word; an unclosed quote
        // carries the word to the end of the text.
        while (i < text.size() && (inQuotes || (text[i] != u' ' && text[i] != u'\t'))) {
            if (text[i] == u'"') {
                quoted = true;
                inQuotes = !inQuotes;
            }
            ++i;
        }
        const QString word = text.mid(start, i - start);
        // Whole words only: for -Rompath C:/Roms "A B" the words become -rompath, C:/Roms and "A
        // B" unchanged.
        out += quoted || word.contains(u'/') ? word : word.toLower();
    }
    return out;
}

QString SavedValue(const Setting& s, const QString& controlText)
{
    // AsIs and EmptyBecomes settings return the control text untouched here.
    if (s.Save != SaveRule::LowerCase) return controlText;
    if (NamesFile(s)) return isKeyword(controlText) ? controlText.toLower() : controlText;
    if (s.key() == QLatin1String("Other Commands")) return LowerCaseCommandText(controlText);
    return controlText.toLower();
}

QByteArray SettingsFileText(const std::function<QString(const Setting&)>& valueOf)
{
    QString text;
    text.reserve(8192);
    const char* section = nullptr;
    for (const Setting& s : SettingsFileOrder()) {
        // A header is written whenever the section text differs from the previous setting's;
        // sections are compared by content, not by pointer.
        if (!section || qstrcmp(section, s.Section) != 0) {
            // The blank line comes before each later header; the last key's CR LF ends the text.
            if (section) text += QLatin1String("\r\n");
            section = s.Section;
            text += u'[' + s.section() + QLatin1String("]\r\n");
        }
        text += s.key() + u'=' + oneLine(valueOf(s)) + QLatin1String("\r\n");
    }
    return text.toUtf8();
}

bool IsDefaultValue(const Setting& s, const QString& controlText)
{
    if (ComparesWithoutCase(s)) return controlText.toLower() == s.defaultText().toLower();
    return controlText == s.defaultText();
}

QString SettingsFileProblem(const QString& path)
{
    if (!QFile::exists(path)) return QString();  // no file: MAME's defaults
    QString why;
    const std::optional<QByteArray> read = core::ReadWholeFile(path, &why);
    // A read failure returns the reason ReadWholeFile gave.
    if (!read) return why;
    const QByteArray& bytes = *read;
    if (bytes.trimmed().isEmpty()) return QString();
    static const QSet<QString> sections = [] {
        QSet<QString> names;
        for (const Setting& s : SettingsFileOrder()) names.insert(s.section().toCaseFolded());
        return names;
    }();
    for (const QString& line : core::SplitLines(QStringView(core::DecodeText(bytes)))) {
        const QString t = line.trimmed();
        if (!t.startsWith(QLatin1Char('['))) continue;
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        // The name runs from after "[" to the first "]", or to the line's end without one, then is
        // trimmed and case-folded, so "[ Video ]" compares as "video".
        if (sections.contains(t.mid(1, close < 0 ? -1 : close - 1).trimmed().toCaseFolded())) return QString();
    }
    return QStringLiteral("it holds none of the settings' sections");
}

}  // namespace settings
