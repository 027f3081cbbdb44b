// The report page's action button: on the list page it shows the mame.ini that
// a start of the selected machine would use.
#pragma once

class Program;

namespace tools {

// The MAME.Ini mode. The List Bad Sets and Print modes arrive with the audit
// reports that switch the button to them.
void Find(Program& prog);

}  // namespace tools
