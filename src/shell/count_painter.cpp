/*
 * Sets the text on each call and forces a repaint first, then every 100 ms, and last.
 */
#include "shell/count_painter.h"

#include <QLabel>

namespace shell {

void CountPainter::show(QLabel* label, const QString& text, bool last)
{
    label->setText(text);
    if (!last && since_.isValid() && since_.elapsed() < 100) return;
    label->repaint();
    since_.start();
}

}  // namespace shell
