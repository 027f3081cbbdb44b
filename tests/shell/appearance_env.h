// A main window on fake services for the appearance tests.
#pragma once

#include "main_window_env.h"

using AppearanceEnv = MainWindowEnv;

#include <QColor>
#include <ostream>

// Readable colours in failure messages.
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "rgb(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}
