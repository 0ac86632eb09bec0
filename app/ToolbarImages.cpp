#include "app/ToolbarImages.h"

#include "uikit/Twips.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace tessarin {
namespace {

// Drawn at twice the logical size so the pictures stay sharp on dense screens.
constexpr qreal kScale = 2.0;

const QColor kInk(0x20, 0x30, 0x48);
const QColor kSky(0x2f, 0x6f, 0xc8);
const QColor kTower(0x8a, 0x4b, 0x1e);

QPixmap Canvas(int w, int h) {
    QPixmap pm(qRound(w * kScale), qRound(h * kScale));
    pm.setDevicePixelRatio(kScale);
    pm.fill(Qt::transparent);
    return pm;
}

void Begin(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// A small airliner seen from above, nose up, centred on c, about size tall.
void DrawPlane(QPainter& p, QPointF c, qreal size, const QColor& colour) {
    const qreal s = size / 16.0;
    QPainterPath path;
    path.moveTo(c + QPointF(0, -8 * s));
    path.cubicTo(c + QPointF(1.2 * s, -7 * s), c + QPointF(1.2 * s, -4 * s),
                 c + QPointF(1.2 * s, -2.5 * s));
    path.lineTo(c + QPointF(7.5 * s, 1.5 * s));
    path.lineTo(c + QPointF(7.5 * s, 3 * s));
    path.lineTo(c + QPointF(1.2 * s, 1 * s));
    path.lineTo(c + QPointF(1 * s, 5 * s));
    path.lineTo(c + QPointF(3.5 * s, 7 * s));
    path.lineTo(c + QPointF(3.5 * s, 8 * s));
    path.lineTo(c + QPointF(0, 7 * s));
    path.lineTo(c + QPointF(-3.5 * s, 8 * s));
    path.lineTo(c + QPointF(-3.5 * s, 7 * s));
    path.lineTo(c + QPointF(-1 * s, 5 * s));
    path.lineTo(c + QPointF(-1.2 * s, 1 * s));
    path.lineTo(c + QPointF(-7.5 * s, 3 * s));
    path.lineTo(c + QPointF(-7.5 * s, 1.5 * s));
    path.lineTo(c + QPointF(-1.2 * s, -2.5 * s));
    path.cubicTo(c + QPointF(-1.2 * s, -4 * s), c + QPointF(-1.2 * s, -7 * s),
                 c + QPointF(0, -8 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// A control tower: shaft, cab with windows, standing on y = base.
void DrawTower(QPainter& p, qreal cx, qreal base, qreal height) {
    const qreal s = height / 18.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kTower);
    QPolygonF shaft;
    shaft << QPointF(cx - 2.2 * s, base) << QPointF(cx + 2.2 * s, base)
          << QPointF(cx + 1.4 * s, base - 11 * s) << QPointF(cx - 1.4 * s, base - 11 * s);
    p.drawPolygon(shaft);
    QPolygonF cab;
    cab << QPointF(cx - 4 * s, base - 11 * s) << QPointF(cx + 4 * s, base - 11 * s)
        << QPointF(cx + 5 * s, base - 15.5 * s) << QPointF(cx - 5 * s, base - 15.5 * s);
    p.drawPolygon(cab);
    p.setBrush(QColor(0xbf, 0xe3, 0xff));
    p.drawRect(QRectF(cx - 3.8 * s, base - 15 * s, 7.6 * s, 2.6 * s));
    p.setBrush(kTower);
    p.drawRect(QRectF(cx - 3.5 * s, base - 18 * s, 7 * s, 2.5 * s));
}

void DrawArrowRight(QPainter& p, qreal x0, qreal x1, qreal y, const QColor& colour) {
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x0, y), QPointF(x1 - 2.5, y));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPolygonF head;
    head << QPointF(x1, y) << QPointF(x1 - 4, y - 3) << QPointF(x1 - 4, y + 3);
    p.drawPolygon(head);
}

// A window outline with a triangle pointing down (open) or up (close).
QPixmap WinModeImage(bool open) {
    QPixmap pm = Canvas(12, 16);
    QPainter p(&pm);
    Begin(p);
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 9, 5));
    p.fillRect(QRectF(1.5, 1.5, 9, 1.5), kSky);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    QPolygonF tri;
    if (open) {
        tri << QPointF(1.5, 9) << QPointF(10.5, 9) << QPointF(6, 14.5);
    } else {
        tri << QPointF(1.5, 14.5) << QPointF(10.5, 14.5) << QPointF(6, 9);
    }
    p.drawPolygon(tri);
    return pm;
}

QPixmap OrvaneImage(bool on) {
    QPixmap pm = Canvas(72, 18);
    QPainter p(&pm);
    Begin(p);
    const QRectF lamp = OrvaneLampRect();
    QLinearGradient g(lamp.topLeft(), lamp.bottomLeft());
    if (on) {
        g.setColorAt(0, QColor(0x7c, 0xe0, 0x6a));
        g.setColorAt(1, QColor(0x1f, 0x8a, 0x2a));
    } else {
        g.setColorAt(0, QColor(0xe4, 0xe4, 0xe4));
        g.setColorAt(1, QColor(0xa8, 0xa8, 0xa8));
    }
    p.setPen(QPen(on ? QColor(0x14, 0x5c, 0x1c) : QColor(0x70, 0x70, 0x70), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(lamp, 4, 4);
    p.setFont(OrvaneLampFont());
    p.setPen(on ? Qt::white : QColor(0x40, 0x40, 0x40));
    p.drawText(lamp, Qt::AlignCenter, OrvaneLampText(on));
    return pm;
}

} // namespace

QRectF OrvaneLampRect() {
    return QRectF(0.5, 0.5, 71, 17);
}

QFont OrvaneLampFont() {
    // The window's own font, bold as the button's: its Latin letters are
    // narrow enough to leave the lamp a margin.
    QFont f = ProportionalGothic();
    f.setBold(true);
    f.setPixelSize(11);
    return f;
}

QString OrvaneLampText(bool on) {
    return on ? QStringLiteral("Orvane ON") : QStringLiteral("Orvane OFF");
}

QPixmap WinOpenImage() {
    return WinModeImage(true);
}
QPixmap WinCloseImage() {
    return WinModeImage(false);
}

QPixmap PlaneToTowerImage() {
    QPixmap pm = Canvas(34, 18);
    QPainter p(&pm);
    Begin(p);
    p.save();
    p.translate(8, 9);
    p.rotate(90); // nose towards the tower
    DrawPlane(p, QPointF(0, 0), 15, kSky);
    p.restore();
    DrawArrowRight(p, 16, 24, 9, kInk);
    DrawTower(p, 29.5, 17.5, 17);
    return pm;
}

QPixmap RegisterImage() {
    QPixmap pm = Canvas(34, 18);
    QPainter p(&pm);
    Begin(p);
    DrawPlane(p, QPointF(10, 9), 16, kSky);
    // A card with a plus: the position goes into the database.
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(20.5, 2.5, 12, 13), 1.5, 1.5);
    p.setPen(QPen(QColor(0x1f, 0x8a, 0x2a), 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(26.5, 5), QPointF(26.5, 13));
    p.drawLine(QPointF(22.5, 9), QPointF(30.5, 9));
    return pm;
}

QPixmap OrvaneOnImage() {
    return OrvaneImage(true);
}
QPixmap OrvaneOffImage() {
    return OrvaneImage(false);
}

QPixmap OptionsImage() {
    QPixmap pm = Canvas(18, 18);
    QPainter p(&pm);
    Begin(p);
    const QPointF c(9, 9);
    QPainterPath gear;
    constexpr int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a = i * M_PI / teeth;
        const qreal r = (i % 2 == 0) ? 8.0 : 6.2;
        const qreal half = M_PI / teeth / 2.0;
        const QPointF p0 = c + QPointF(r * qCos(a - half), r * qSin(a - half));
        const QPointF p1 = c + QPointF(r * qCos(a + half), r * qSin(a + half));
        if (i == 0) {
            gear.moveTo(p0);
        } else {
            gear.lineTo(p0);
        }
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(c, 2.6, 2.6);
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(0x9a, 0xa8, 0xb8));
    p.drawPath(gear);
    return pm;
}

} // namespace tessarin
