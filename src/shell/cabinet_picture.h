// The cabinet picture of the side column: an arcade cabinet whose marquee
// carries the artwork mark and whose screen shows the machine's icon.
#pragma once

#include <QPixmap>

namespace shell {

// 60 x 100 pixels (the cabinet's 900 x 1500 twips); the marquee lies at the
// top, the 32 x 32 screen 14 pixels from the left and 16 from the top, both
// dark so that the white mark and the icon's black ground read on them.
QPixmap CabinetPicture();

}  // namespace shell
