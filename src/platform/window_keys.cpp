#include "platform/window_keys.h"

#include <QApplication>

namespace platform {

KeysBackToOpener::KeysBackToOpener(QWidget* owner)
    : opener_(owner ? owner->window() : QApplication::activeWindow())
{
}

KeysBackToOpener::~KeysBackToOpener()
{
    if (opener_ && opener_->isVisible()) opener_->activateWindow();
}

}  // namespace platform
