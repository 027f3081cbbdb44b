// The button-link pairs and the enabled states of the list page's commands.
// A button and its link are always set together, so whichever is visible
// carries the state.
#pragma once

class Program;

namespace app {

// Shows the links and hides their buttons (Use Links on), or the reverse.
void ApplyLinkStyle(Program& prog);
void ClearMachinePanel(Program& prog);
void EnableMachineActions(Program& prog);
void UpdateModeButtons(Program& prog);
void DisableListSlots(Program& prog);
void EnableListSlots(Program& prog);
// While another page covers the lists or they are being rebuilt.
void DisableFormButtons(Program& prog);

}  // namespace app
