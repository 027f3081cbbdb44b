/*
 * ClickFilter turns a left-button press and release on a watched widget into one clicked signal
 * and swallows those events. LinkLabel installs one on itself, forwards its signal and also
 * reports mouse moves for the hover look.
 */
#include "shell/link_label.h"

#include <QMouseEvent>

namespace shell {

ClickFilter::ClickFilter(QWidget* w) : QObject(w)
{
    w->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton) return false;
    auto* w = static_cast<QWidget*>(watched);
    // Resetting here means a press made before the control was disabled never completes a click.
    if (!w->isEnabled()) {
        pressed_ = false;
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        pressed_ = true;
    } else if (type == QEvent::MouseButtonRelease) {
        // A double-click event never sets pressed_, so the release after it emits nothing: a
        // double click yields one click.
        const bool click = pressed_ && w->rect().contains(me->position().toPoint());
        pressed_ = false;
        if (click) emit clicked();
    }
    // Returning true keeps every left-button event away from the widget and its container.
    return true;
}

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    // The filter is parented to the label, so it is deleted with it.
    connect(new ClickFilter(this), &ClickFilter::clicked, this, &LinkLabel::clicked);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* e)
{
    emit mouseMoved();
    e->accept();
}

}  // namespace shell
