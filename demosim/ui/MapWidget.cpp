#include "demosim/ui/MapWidget.h"

#include "demosim/LocalFrame.h"
#include "demosim/ViewCamera.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tessarin::demosim {

namespace {

constexpr double kMinHalfRangeM = 2500.0;
constexpr double kMarginPx = 36.0;
constexpr double kEase = 0.12;

const QColor kBackground(28, 44, 56);
const QColor kRing(52, 72, 88);
const QColor kRunway(200, 200, 206);
const QColor kTrack(110, 200, 255);
const QColor kAircraft(255, 255, 255);
const QColor kEye(255, 214, 64);
const QColor kTower(255, 140, 90);

QPointF ToQt(MapPoint p) {
    return {p.x, p.y};
}

// The segment cut to the widget; drawing lines that run far off it is slow.
bool Visible(QPointF& a, QPointF& b, const QRectF& area) {
    ScreenPoint pa{a.x(), a.y()};
    ScreenPoint pb{b.x(), b.y()};
    if (!ClipToRect(pa, pb, area.left() - 16, area.top() - 16, area.right() + 16,
                    area.bottom() + 16)) {
        return false;
    }
    a = {pa.x, pa.y};
    b = {pb.x, pb.y};
    return true;
}

// A scale bar length in metres that is a round number of nautical miles.
double RoundNm(double metres) {
    static const double steps[] = {0.25, 0.5, 1, 2, 5, 10, 20, 50};
    double nm = metres / 1852.0;
    double best = steps[0];
    for (double s : steps) {
        if (s <= nm) {
            best = s;
        }
    }
    return best;
}

} // namespace

MapWidget::MapWidget(const SimWorld& world, const Track& track, QWidget* parent)
    : QWidget(parent), world_(world), track_(track) {
    setAccessibleName(tr("移動地図"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 200);
}

MapView MapWidget::Target() const {
    std::vector<LatLon> points{world_.Field().tower};
    for (const Runway& rw : world_.Field().runways) {
        points.push_back(rw.low.threshold);
        points.push_back(rw.high.threshold);
    }
    if (AircraftView a = world_.Aircraft(); a.valid) {
        points.push_back(a.position);
    }
    if (TowerEye eye = world_.Tower(); eye.valid) {
        points.push_back(eye.position);
    }
    return FitMap(points, width(), height(), kMinHalfRangeM, kMarginPx);
}

void MapWidget::Follow() {
    MapView target = Target();
    view_ = placed_ ? Ease(view_, target, kEase) : target;
    placed_ = true;
}

void MapWidget::paintEvent(QPaintEvent*) {
    if (!placed_) {
        Follow();
    }
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    const int w = width();
    const int h = height();
    const Airport& field = world_.Field();
    auto at = [&](LatLon ll) { return ToQt(ToMap(view_, ll, w, h)); };

    // Range rings round the airport's tower every 5 NM.
    QPointF tower = at(field.tower);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kRing, 1.0));
    p.setBrush(Qt::NoBrush);
    QRectF area = rect();
    double diagonal = std::hypot(w, h);
    double towerToCentre = std::hypot(tower.x() - w / 2.0, tower.y() - h / 2.0);
    for (int nm = 5; nm <= 40; nm += 5) {
        double r = nm * 1852.0 / view_.metresPerPixel;
        // Only rings that cross the map, and not so large that they are
        // straight lines anyway.
        if (r < 3.0 * diagonal && std::abs(r - towerToCentre) < diagonal / 2.0) {
            p.drawEllipse(tower, r, r);
        }
    }

    double runwayPx = std::max(2.0, 60.0 / view_.metresPerPixel);
    p.setPen(QPen(kRunway, runwayPx, Qt::SolidLine, Qt::FlatCap));
    for (const Runway& rw : field.runways) {
        QPointF a = at(rw.low.threshold);
        QPointF b = at(rw.high.threshold);
        if (Visible(a, b, area)) {
            p.drawLine(a, b);
        }
    }

    if (track_.Points().size() >= 2) {
        QList<QLineF> segments;
        segments.reserve(static_cast<qsizetype>(track_.Points().size()));
        QPointF last = at(track_.Points().front());
        for (std::size_t i = 1; i < track_.Points().size(); ++i) {
            QPointF next = at(track_.Points()[i]);
            QPointF a = last;
            QPointF b = next;
            if (Visible(a, b, area)) {
                segments << QLineF(a, b);
            }
            last = next;
        }
        p.setPen(QPen(kTrack, 1.5));
        p.drawLines(segments);
    }

    p.setPen(QPen(kTower, 1.5));
    p.drawRect(QRectF(tower - QPointF(4, 4), QSizeF(8, 8)));

    AircraftView a = world_.Aircraft();
    TowerEye eye = world_.Tower();
    if (eye.valid) {
        QPointF e = at(eye.position);
        QPointF from = e;
        QPointF to = a.valid ? at(a.position) : e;
        if (a.valid && Visible(from, to, area)) {
            p.setPen(QPen(kEye, 1.0, Qt::DashLine));
            p.drawLine(from, to);
        }
        p.setPen(QPen(kEye, 2.0));
        p.drawEllipse(e, 6.0, 6.0);
        p.drawText(e + QPointF(9, -7), tr("タワー視点"));
    }
    if (a.valid) {
        QPointF c = at(a.position);
        p.save();
        p.translate(c);
        p.rotate(a.headingDeg);
        QPainterPath plane;
        plane.moveTo(0, -11);
        plane.lineTo(2, -3);
        plane.lineTo(10, 2);
        plane.lineTo(10, 4);
        plane.lineTo(2, 2);
        plane.lineTo(1.5, 7);
        plane.lineTo(4, 9);
        plane.lineTo(4, 10.5);
        plane.lineTo(0, 9.5);
        plane.lineTo(-4, 10.5);
        plane.lineTo(-4, 9);
        plane.lineTo(-1.5, 7);
        plane.lineTo(-2, 2);
        plane.lineTo(-10, 4);
        plane.lineTo(-10, 2);
        plane.lineTo(-2, -3);
        plane.closeSubpath();
        p.setPen(QPen(Qt::black, 1.0));
        p.setBrush(kAircraft);
        p.drawPath(plane);
        p.restore();
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(220, 220, 220));
    p.drawText(tower + QPointF(8, 14), QString::fromUtf8(field.icao));

    // Scale bar, bottom left.
    double barNm = RoundNm(w * 0.3 * view_.metresPerPixel);
    double barPx = barNm * 1852.0 / view_.metresPerPixel;
    QPointF origin(12, h - 14);
    p.setPen(QPen(Qt::white, 2.0));
    p.drawLine(origin, origin + QPointF(barPx, 0));
    p.drawText(origin + QPointF(0, -6), QStringLiteral("%1 NM").arg(barNm));
    p.drawText(QRectF(0, 4, w - 8, 18), Qt::AlignRight | Qt::AlignTop, tr("N ↑"));
}

} // namespace tessarin::demosim
