/*
 * Builds MAME argument lists and the shown command line. SplitCommandLine breaks the extra options
 * at unquoted spaces and tabs, dropping the quotes; unquoted pieces without a slash are
 * lower-cased, after -inipath, the ini folder and the lower-cased machine.
 */
#include "launch/command_line.h"

namespace launch {

std::vector<CommandArg> SplitCommandLine(const QString& text)
{
    std::vector<CommandArg> out;
    CommandArg current;
    bool inArg = false;
    bool inQuotes = false;
    for (const QChar c : text) {
        // A quote only toggles quoting and marks the argument, so "" alone yields one empty quoted
        // argument.
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            inArg = true;
            current.quoted = true;
        } else if (!inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArg) out.push_back(current);
            current = CommandArg();
            inArg = false;
        } else {
            current.text += c;
            inArg = true;
        }
    }
    if (inArg) out.push_back(current);
    return out;
}

QStringList OtherCommandArguments(const QString& otherCommands)
{
    QStringList out;
    for (const CommandArg& a : SplitCommandLine(otherCommands)) {
        // E.g. -Window becomes -window, while roms/New or a quoted "My Set" keeps its case.
        const bool keepCase = a.quoted || a.text.contains(QLatin1Char('/'));
        out << (keepCase ? a.text : a.text.toLower());
    }
    return out;
}

QStringList ArcadeArguments(const QString& iniFolder, const QString& rom, const QString& otherCommands)
{
    QStringList out{QStringLiteral("-inipath"), iniFolder, rom.toLower()};
    out << OtherCommandArguments(otherCommands);
    return out;
}

QStringList OtherArguments(const QString& iniFolder, const QString& machine, const QStringList& media,
                           const QString& otherCommands)
{
    QStringList out{QStringLiteral("-inipath"), iniFolder, machine.toLower()};
    out << media << OtherCommandArguments(otherCommands);
    return out;
}

QString RenderArgument(const QString& argument)
{
    // Empty arguments and ones holding a space or tab are wrapped in double quotes so they read as
    // one.
    if (argument.isEmpty() || argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('\t')))
        return QLatin1Char('"') + argument + QLatin1Char('"');
    return argument;
}

QString RenderArcadeCommandLine(const QString& executable, const QStringList& arguments, const QString& resultsFile,
                                const QString& errorFile)
{
    QString line = executable;
    for (int i = 0; i < arguments.size(); ++i) {
        // The ini folder is always shown quoted, whatever it holds.
        const bool iniFolder = i > 0 && arguments[i - 1] == QLatin1String("-inipath") && i == 1;
        line += QLatin1Char(' ');
        line += iniFolder ? QLatin1Char('"') + arguments[i] + QLatin1Char('"') : RenderArgument(arguments[i]);
    }
    // Standard output and standard error are shown redirected to the quoted results and error
    // files.
    line += QStringLiteral(" > \"") + resultsFile + QStringLiteral("\" 2> \"") + errorFile + QLatin1Char('"');
    return line;
}

}  // namespace launch
