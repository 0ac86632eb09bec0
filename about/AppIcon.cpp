#include "about/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tessarin {

QPixmap TessarinIconPixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    // Sky disc.
    QLinearGradient sky(0, 0, 0, 32);
    sky.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
    sky.setColorAt(1, QColor(0xa8, 0xd4, 0xf5));
    p.setPen(QPen(QColor(0x1d, 0x3f, 0x73), 1));
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);

    // Tower shaft and cab.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xee, 0xee, 0xee));
    QPainterPath shaft;
    shaft.moveTo(13, 30);
    shaft.lineTo(14.5, 14);
    shaft.lineTo(17.5, 14);
    shaft.lineTo(19, 30);
    shaft.closeSubpath();
    p.drawPath(shaft);
    p.setBrush(QColor(0x40, 0x40, 0x48));
    QPainterPath cab;
    cab.moveTo(9, 8);
    cab.lineTo(23, 8);
    cab.lineTo(21, 14);
    cab.lineTo(11, 14);
    cab.closeSubpath();
    p.drawPath(cab);
    p.setBrush(QColor(0x9f, 0xe0, 0xff));
    p.drawRect(QRectF(11.5, 9.5, 9, 2.5));
    p.setBrush(QColor(0xee, 0xee, 0xee));
    p.drawRect(QRectF(8, 6, 16, 2));

    // Camera eye: a lens ring on the cab.
    p.setBrush(QColor(0xff, 0xb3, 0x00));
    p.drawEllipse(QPointF(16, 4.2), 2.8, 2.8);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawEllipse(QPointF(16, 4.2), 1.3, 1.3);

    // A small aircraft passing by.
    p.setBrush(Qt::white);
    QPainterPath plane;
    plane.moveTo(24, 20);
    plane.lineTo(31, 19);
    plane.lineTo(24, 22);
    plane.closeSubpath();
    p.drawPath(plane);
    p.drawRect(QRectF(26, 18, 1.5, 4));
    return pm;
}

QIcon TessarinIcon() {
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64, 128}) {
        icon.addPixmap(TessarinIconPixmap(s));
    }
    return icon;
}

} // namespace tessarin
