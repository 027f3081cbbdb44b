// The controls of the main window as the appearance procedures visit them:
// every widget placed on the window or on one of its pages, once, without the
// inner parts of composite widgets (a list's viewport and header, a combo
// box's editor) and without other top-level windows.
#pragma once

#include <vector>

class QWidget;

namespace shell {

std::vector<QWidget*> WindowControls(QWidget& window);

}  // namespace shell
