#include "shell/cabinet_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace shell {

QPixmap CabinetPicture()
{
    QPixmap pm(60, 100);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge(0x0C, 0x0C, 0x0C);
    const QColor stripe(0xC8, 0x32, 0x28);

    // Body: the upper cabinet, the control panel jutting out, the lower cabinet.
    QLinearGradient side(0, 0, 60, 0);
    side.setColorAt(0, QColor(0x26, 0x26, 0x2E));
    side.setColorAt(0.5, QColor(0x3A, 0x3A, 0x46));
    side.setColorAt(1, QColor(0x26, 0x26, 0x2E));
    p.setPen(QPen(edge, 1));
    p.setBrush(side);
    p.drawRect(QRectF(3.5, 0.5, 53, 52));
    p.drawRect(QRectF(5.5, 62.5, 49, 34));

    // Marquee, lit from behind, under the artwork mark.
    QLinearGradient lit(0, 0, 0, 15);
    lit.setColorAt(0, QColor(0x2A, 0x18, 0x48));
    lit.setColorAt(1, QColor(0x12, 0x0A, 0x24));
    p.setBrush(lit);
    p.setPen(QPen(QColor(0x7A, 0x5C, 0xC8), 1));
    p.drawRect(QRectF(5.5, 0.5, 49, 14));

    // Bezel and screen, behind the icon.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawRect(QRectF(9, 15, 42, 37));
    p.setBrush(QColor(0, 0, 0));
    p.drawRect(QRectF(13, 15.5, 34, 33));

    // Control panel: a slanted top, a joystick and two buttons.
    QPainterPath panel;
    panel.moveTo(3, 52);
    panel.lineTo(57, 52);
    panel.lineTo(60, 59);
    panel.lineTo(60, 63);
    panel.lineTo(0, 63);
    panel.lineTo(0, 59);
    panel.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(QColor(0x4A, 0x4A, 0x58));
    p.drawPath(panel);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5));
    p.drawLine(QPointF(17, 58.5), QPointF(18, 54.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x30, 0x30));
    p.drawEllipse(QPointF(18, 54.5), 2.2, 2.2);
    p.setBrush(QColor(0xF0, 0xC8, 0x20));
    p.drawEllipse(QPointF(33, 57.5), 2, 1.6);
    p.setBrush(QColor(0x30, 0x80, 0xE0));
    p.drawEllipse(QPointF(40, 57.5), 2, 1.6);

    // Side stripes and the coin door with its two lit slots.
    p.setBrush(stripe);
    p.drawRect(QRectF(4, 16, 2, 36));
    p.drawRect(QRectF(54, 16, 2, 36));
    p.drawRect(QRectF(6, 64, 2, 32));
    p.drawRect(QRectF(52, 64, 2, 32));
    p.setPen(QPen(edge, 1));
    p.setBrush(QColor(0x58, 0x58, 0x62));
    p.drawRect(QRectF(21.5, 71.5, 17, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x8C, 0x1A));
    p.drawRect(QRectF(24, 75, 4, 5));
    p.drawRect(QRectF(32, 75, 4, 5));

    // Kick plate.
    p.setBrush(edge);
    p.drawRect(QRectF(5, 96, 50, 4));
    return pm;
}

}  // namespace shell
