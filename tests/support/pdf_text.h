// The text of a PDF that Qt's printer wrote, for tests that print: each text
// block's glyphs turned back into characters through the font's ToUnicode map.
// Only what Qt writes for plain text in one font is understood.
#pragma once

#include <QString>

namespace testenv {

// One line per text block, blanks of any kind as " "; empty when the file
// cannot be read.
QString PdfText(const QString& path);

}  // namespace testenv
