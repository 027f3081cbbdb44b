// Puts the appearance pieces on the main window: the title and button
// pictures, the title-bar buttons' mouse events, the ticker's timer and click.
#pragma once

namespace core { class Program; }
class frmMain;

namespace shell {

// Once, when the window has its controls (after the layout and menus are attached).
void AttachAppearance(core::Program& prog, frmMain& f);

}  // namespace shell
