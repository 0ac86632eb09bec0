#include "settings/ui/StepIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace tessarin {

QIcon StepIcon(bool up) {
    // Drawn at twice the size so that it stays sharp on scaled screens.
    QPixmap pixmap(14, 8);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPolygonF triangle = up ? QPolygonF{{QPointF(1, 7.5), QPointF(13, 7.5), QPointF(7, 0.5)}}
                            : QPolygonF{{QPointF(1, 0.5), QPointF(13, 0.5), QPointF(7, 7.5)}};
    p.drawPolygon(triangle);
    p.end();
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

} // namespace tessarin
