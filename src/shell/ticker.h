// The one-line ticker of the main window: a text carrier moving right to left
// inside its clipping window, re-entering at the right edge; a click on the
// strip stops or restarts it. Also the two procedures that fill it from the
// selection and from the settings class being edited.
#pragma once

#include <QString>

namespace core { class Program; }

namespace shell {

// Twips the carrier moves on each tick.
constexpr int kTickerStep = 15;

// The carrier's next left edge, in twips.
int NextTickerLeft(int left, int carrierWidth, int windowWidth);

// The ticker text of a settings class ("raster-mh" gives "Monochrome").
QString SettingsTickerText(const QString& strSettingsType);

void tmrScroll_Timer(core::Program& prog);
void fraScroll_Click(core::Program& prog);
void SetScrollInfo(core::Program& prog);
void SetScrollSettingsName(core::Program& prog);

}  // namespace shell
