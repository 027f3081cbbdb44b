// A running count in a label, repainted at a pace the eye can follow.
#pragma once

#include <QElapsedTimer>
#include <QString>

class QLabel;

namespace shell {

// Shows a running count in a label: the text changes at every call, the label
// is repainted at once for the first call and then at most every 100 ms (and
// always for the last count). Between those repaints the label is painted when
// input is let through.
class CountPainter {
public:
    void show(QLabel* label, const QString& text, bool last = false);

private:
    QElapsedTimer since_;
};

}  // namespace shell
