#include "platform/window_keys.h"

#include <QApplication>

namespace platform {

namespace {

QPointer<QWidget> shown;

QWidget* Opener(QWidget* owner)
{
    if (owner) return owner->window();
    if (QWidget* active = QApplication::activeWindow()) return active;
    return shown && shown->isVisible() ? shown.data() : nullptr;
}

}  // namespace

void ActivateShown(QWidget& window)
{
    shown = &window;
    window.activateWindow();
}

KeysBackToOpener::KeysBackToOpener(QWidget* owner) : opener_(Opener(owner)) {}

KeysBackToOpener::~KeysBackToOpener()
{
    if (opener_ && opener_->isVisible()) opener_->activateWindow();
}

}  // namespace platform
