// The pages of the main window: the returns from the report and maintenance
// pages, the Please Wait frame, hiding the detail panel's texts, opening the
// Options dialog, unloading the other windows and the cover window.
#pragma once

#include <QString>

class Program;

namespace app {

void ReturnList1(Program& prog);
void ReturnList2(Program& prog);
void ShowPleaseWait(Program& prog, const QString& message, const QString& heading);
void PanelTextHide(Program& prog);
// Please Wait, then the Options dialog, modally.
void ShowOptions(Program& prog);
// Unloads every top-level window whose name differs from `formToKeep`.
void UnloadAllForms(Program& prog, const QString& formToKeep);
// Lays the cover window over the rectangle (twips).
void ShowCover(Program& prog, long height, long width, long top, long left);
// Exit: unloads the main window; the close sequence follows.
void cmdExit_Click(Program& prog);

}  // namespace app
