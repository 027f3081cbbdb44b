// IniFile on any file: writing one key changes that key alone. Every other
// section and key of the file reads the same after the write and a fresh read,
// where the key written is named as the program names keys (a name with a
// format character may stand for another: UTF-8 decoding drops a U+FEFF at a
// name's start in the file, not in the name asked for).
#include "core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using core::IniFile;

namespace {

QString Folder()
{
    static const QString folder = QDir::tempPath() + QStringLiteral("/gx-ini-fuzz-") + QString::number(::getpid());
    QDir().mkpath(folder);
    return folder;
}

struct Name {
    QString section, key;
    bool same(const Name& o) const
    {
        // Names are matched trimmed of blanks and without regard to case.
        return section.trimmed().compare(o.section.trimmed(), Qt::CaseInsensitive) == 0 &&
               key.trimmed().compare(o.key.trimmed(), Qt::CaseInsensitive) == 0;
    }
};

// Candidate sections and keys, found roughly in the text; the file's own reader decides what they hold.
std::vector<Name> Names(const QString& text)
{
    std::vector<Name> names;
    QString section;
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineEnds)) {
        const QString t = line.trimmed();
        if (t.startsWith('[') && t.contains(']')) {
            section = t.mid(1, t.indexOf(']') - 1);
        } else if (t.contains('=') && !section.isEmpty()) {
            names.push_back({section, t.left(t.indexOf('=')).trimmed()});
        }
        if (names.size() >= 24) break;
    }
    return names;
}

// A name as the program writes them: no blanks at its ends, no control
// characters, no brackets or "=", not starting as a comment (";", "#"): a name
// like that cannot be written and read back.
bool Plain(const QString& name)
{
    if (name.isEmpty() || name.trimmed() != name || name.startsWith(';') || name.startsWith('#')) return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c == '[' || c == ']' || c == '=' || c.unicode() == 0x7f ||
            c.category() == QChar::Other_Format)  // e.g. U+FEFF, which UTF-8 decoding drops at a name's start
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = Folder() + QStringLiteral("/fuzz.ini");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<Name> names = Names(QString::fromUtf8(bytes));
    names.push_back({QStringLiteral("Fuzz New Section"), QStringLiteral("New Key")});
    const Name target = names[size % names.size()];

    std::vector<QString> before;
    {
        IniFile ini;
        for (const Name& n : names) before.push_back(ini.ReadIni(file, n.section, n.key, QStringLiteral("<none>")));
        ini.WriteIni(file, target.section, target.key, QStringLiteral("written value"));
        if (!ini.Flush(file)) std::abort();
    }
    IniFile again;
    for (size_t i = 0; i < names.size(); ++i) {
        const QString now = again.ReadIni(file, names[i].section, names[i].key, QStringLiteral("<none>"));
        // A section or key with blanks at its ends may not be found as written; then it reads the default.
        if (names[i].same(target)) {
            if (now != QLatin1String("written value") && Plain(names[i].section) && Plain(names[i].key)) {
                std::fprintf(stderr, "[%s] %s reads \"%s\" after its write\n", qPrintable(names[i].section),
                             qPrintable(names[i].key), qPrintable(now));
                std::abort();
            }
        } else if (now != before[i] && Plain(target.section) && Plain(target.key)) {
            std::fprintf(stderr, "[%s] %s read \"%s\", after writing [%s] %s: \"%s\"\n",
                         qPrintable(names[i].section), qPrintable(names[i].key), qPrintable(before[i]),
                         qPrintable(target.section), qPrintable(target.key), qPrintable(now));
            std::abort();
        }
    }
    return 0;
}
