// The MAME command line of a start: the argument list MAME is run with and the
// one-line rendering of it that the user sees in lastrun.txt. Nothing here is
// ever handed to a shell.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace launch {

// One argument of a user-typed command text.
struct CommandArg {
    QString text;
    bool quoted = false;  // some part of it stood in double quotes
};

// Splits a command text into arguments the way a command line does: blanks and
// tabs separate, a double-quoted part is kept whole (quotes removed), and text
// next to a quoted part joins it ("a"b is one argument).
std::vector<CommandArg> SplitCommandLine(const QString& text);

// The arguments that the "Other Commands" text adds. Option words and keyword
// values are lower-cased, as MAME on Linux knows them only that way; a value
// with a "/" (a path) or in double quotes (a name the user typed) keeps its case.
QStringList OtherCommandArguments(const QString& otherCommands);

// MAME's arguments for an arcade start: -inipath <ini folder> <machine> <other commands>.
// The machine name is lower-cased; the ini folder keeps its case.
QStringList ArcadeArguments(const QString& iniFolder, const QString& rom, const QString& otherCommands);

// MAME's arguments for an other machine's start:
// -inipath <ini folder> <machine> <media> <other commands>. The media arguments
// are the device option and the software as built, or the Command Line Edit
// text split like the other commands.
QStringList OtherArguments(const QString& iniFolder, const QString& machine, const QStringList& media,
                           const QString& otherCommands);

// Renders an argument for the displayed line: in double quotes when it is
// empty or holds a blank, else as it is.
QString RenderArgument(const QString& argument);

// The line of an arcade start as the user sees it:
// <exe> -inipath "<ini>" <machine> [<other>] > "<results>" 2> "<error>"
// `arguments` is what ArcadeArguments returned.
QString RenderArcadeCommandLine(const QString& executable, const QStringList& arguments, const QString& resultsFile,
                                const QString& errorFile);

}  // namespace launch
