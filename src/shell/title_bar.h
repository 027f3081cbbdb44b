// The window's own title strip: the three title-bar buttons (minimise,
// maximise or restore, close) with their hover pictures.
#pragma once

#include "shell/frm_main.h"

#include <QString>

namespace core { class Program; }

namespace shell {

// Puts the button pictures ("MinN", "MinH", ... "CloseH") into the image
// list; keys it already holds stay.
void AddAppearancePictures(ImageList& images);

// The key of button `index`'s picture; `hover` for the mouse over it.
QString WindowStateImageKey(int index, bool hover, bool windowNormal);

// The mouse moves over button `index`: that one shows its hover picture, the
// other two their normal ones.
void imgWindowState_MouseMove(frmMain& f, int index);
// A click on button `index`.
void imgWindowState_Click(core::Program& prog, int index);

}  // namespace shell
