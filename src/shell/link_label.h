// Clickable controls of the main window. A click is the left button pressed
// and let go over an enabled control; it stops there, so it neither drags the
// window nor reaches the control's container. A double click is one click.
#pragma once

#include <QLabel>

namespace shell {

// Makes a control that is no label clickable (a frame, a picture box), and
// counts the clicks of a link label. Clicks on the control's children that
// they do not take themselves count as the control's own.
class ClickFilter : public QObject {
    Q_OBJECT
public:
    // Watches `w` and lives as long as it.
    explicit ClickFilter(QWidget* w);

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressed_ = false;
};

// A label that acts on a click: a command's link, a menu-bar entry, a small
// picture or hot spot. Screen readers know it by its caption, or by the
// accessible name given for a picture or an empty hot spot.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& caption, QWidget* parent = nullptr);

signals:
    void clicked();
    // The mouse moved over the label (hover looks).
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

}  // namespace shell
