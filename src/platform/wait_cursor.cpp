/*
 * Shows the wait cursor from construction until Restore or destruction; it does nothing when no
 * GUI application exists.
 */
#include "platform/wait_cursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace platform {

WaitCursor::WaitCursor()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    on_ = true;
}

WaitCursor::~WaitCursor() { Restore(); }

void WaitCursor::Restore()
{
    if (on_) QGuiApplication::restoreOverrideCursor();
    // Cleared after restoring so that an early Restore and the later destructor pop the override
    // only once.
    on_ = false;
}

}  // namespace platform
