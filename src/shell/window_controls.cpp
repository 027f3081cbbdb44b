/*
 * Walks the window's child tree depth first, parent before children in Qt's child order, and
 * collects each widget that is neither a separate window nor a scroll area's scroll-bar container.
 * Descent stops at composite widgets, so each of them is listed but none of its inner parts are.
 */
#include "shell/window_controls.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace shell {

namespace {

// Widgets whose children are their own inner parts, not controls.
bool isComposite(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || w->inherits("UCMenu");
}

bool isInnerPart(const QWidget* w)
{
    const QString name = w->objectName();
    // These are the object names Qt gives a scroll area's scroll-bar containers. They are skipped
    // together with everything inside them.
    return name == QLatin1String("qt_scrollarea_hcontainer") || name == QLatin1String("qt_scrollarea_vcontainer");
}

void collect(QWidget* parent, std::vector<QWidget*>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || isInnerPart(w)) continue;
        out.push_back(w);
        // The widget is pushed before its children are visited, so the result keeps the
        // parent-first order.
        if (!isComposite(w)) collect(w, out);
    }
}

}  // namespace

std::vector<QWidget*> WindowControls(QWidget& window)
{
    std::vector<QWidget*> out;
    collect(&window, out);
    return out;
}

}  // namespace shell
