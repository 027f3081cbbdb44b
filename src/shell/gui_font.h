// The GUI font: one typeface at 10 points for every control of the main
// window that shows text, then the few controls whose font is part of their look.
#pragma once

#include <QString>

namespace core { class Program; }

namespace shell {

// What "w" shows in the Wingdings typeface: a black diamond. Linux lacks
// Wingdings, so the caption is the Unicode symbol, which the common faces have.
QString WingdingsW();

// Applies g.strGUIFont to the main window. Never reports an error.
void SetGUIFont(core::Program& prog);

}  // namespace shell
