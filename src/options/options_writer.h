// Writing the options the Options dialog owns into options.ini.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace core { class Program; }

namespace options {

// Writes the options the dialog owns (the kByOptionsOk rows of the options
// table: the two filter sections, [Preferences Other], [MAME] "Executable", the
// search and output folders, [View] "Filters") from the program-wide variables,
// keeps every other key of the file, flushes and spaces the file.
// The new file replaces the old one in a single rename; on failure the old file
// stays and std::runtime_error says why.
void WriteOptionsIni(core::Program& prog);

// The INI text with the lines of `section` (matched without regard to case)
// replaced by `lines`; its header stays where it is. A missing section is added
// at the end. Lines end in CR LF.
QByteArray SetRawSection(const QByteArray& text, const QString& section, const QStringList& lines);

}  // namespace options
