// Saving the options the program changes on its own (the view at close, the
// news date, a favorites switch, the gradient colour): every caller writes its
// rows into the INI cache of options.ini and saves through here, so a failed
// write is handled one way.
#pragma once

namespace core {

class Program;

// Writes what is cached of options.ini to the disk and spaces its sections.
// When that fails the old file stays, the user is told the file and the reason
// ("Cannot write <file>: <reason>") and the answer is false; nothing is thrown.
bool SaveOptions(Program& prog);

}  // namespace core
