// INI access for every INI file of the program (options.ini, settings files,
// softfilter.ini, bios.ini, !nostretch.ini). Sections and keys match without
// regard to case, the first match wins, a value is replaced in place and a new
// key goes to the end of its section. Writes collect in a cache per file that
// Flush writes to disk through a temporary file and a rename, so a failed write
// leaves the old file as it was. A file is read as its text whatever its
// encoding (core/text_decoding) and written back as UTF-8.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace core {

class IniFile {
public:
    IniFile();
    ~IniFile();  // flushes what is still cached
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // The value, or `def` when the file, the section or the key is missing.
    QString ReadIni(const QString& file, const QString& section, const QString& key,
                    const QString& def = QString());
    QString ReadIni(const QString& file, const QString& section, const QString& key, const char* def)
    {
        return ReadIni(file, section, key, QString::fromUtf8(def));
    }
    QString ReadIni(const QString& file, const QString& section, const QString& key, bool def)
    {
        return ReadIni(file, section, key, boolText(def));
    }
    QString ReadIni(const QString& file, const QString& section, const QString& key, long long def)
    {
        return ReadIni(file, section, key, QString::number(def));
    }
    QString ReadIni(const QString& file, const QString& section, const QString& key, int def)
    {
        return ReadIni(file, section, key, QString::number(def));
    }

    // Stores the value; each CR and LF becomes a space. A missing file or
    // section is created. The call with a null section, key and value flushes.
    void WriteIni(const QString& file, const QString& section, const QString& key, const QString& value);
    void WriteIni(const QString& file, const QString& section, const QString& key, const char* value)
    {
        WriteIni(file, section, key, QString::fromUtf8(value));
    }
    void WriteIni(const QString& file, const QString& section, const QString& key, bool value)
    {
        WriteIni(file, section, key, boolText(value));
    }
    void WriteIni(const QString& file, const QString& section, const QString& key, long long value)
    {
        WriteIni(file, section, key, QString::number(value));
    }
    void WriteIni(const QString& file, const QString& section, const QString& key, int value)
    {
        WriteIni(file, section, key, QString::number(value));
    }

    // Writes the cached changes of one file; false (old file kept) when that
    // fails, `error` says why.
    bool Flush(const QString& file, QString* error = nullptr);
    bool FlushAll();
    // Drops what is cached of a file, after the caller deleted or replaced it.
    void Forget(const QString& file);
    // Why a file that is there could not be read (it then reads as empty);
    // empty when it was read or is missing.
    QString ReadError(const QString& file);

    static QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

    struct Cached;

private:
    Cached& load(const QString& file);
    QHash<QString, std::shared_ptr<Cached>> cache_;
};

// Rewrites the file with one empty line before every section header that does
// not already follow one, except a header on the first line; nothing else of
// the file changes but its line ends. Throws
// std::runtime_error when the file cannot be read or written.
void INISpacing(const QString& file);
// The same without the exception: false when the file cannot be read or
// written, `error` says why.
bool INISpacing(const QString& file, QString* error);

}  // namespace core
