// The cover window: laid over the main window while it is being prepared,
// showing "Preparing View..." on the window's colour, or nothing at all when
// made transparent.
#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace shell {

class frmCover : public QWidget {
    Q_OBJECT
public:
    explicit frmCover(QWidget* owner);
    QLabel* lblPreparing = nullptr;
    // Every pixel of the colour is not drawn; the whole cover has that colour,
    // so the cover shows nothing but still lies over the window.
    void MakeFormTransparent(const QColor& colour);
    bool transparent() const { return transparent_; }

private:
    bool transparent_ = false;
};

}  // namespace shell
