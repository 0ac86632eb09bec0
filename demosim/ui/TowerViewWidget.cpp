#include "demosim/ui/TowerViewWidget.h"

#include "demosim/AircraftShape.h"
#include "demosim/LocalFrame.h"
#include "demosim/Terrain.h"
#include "demosim/ViewCamera.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tessarin::demosim {

namespace {

constexpr double kGridSpacingM = 500.0;
constexpr int kGridLines = 24; // each way from the eye

const QColor kSkyTop(86, 140, 204);
const QColor kSkyLow(186, 212, 236);
const QColor kGround(104, 138, 84);
const QColor kGridColour(84, 114, 68);
const QColor kHillLow(112, 140, 84);
const QColor kHillHigh(150, 140, 104);
// Hills this high above the field get the highest colour.
constexpr double kHillColourRangeM = 400.0;
const QColor kRunway(92, 92, 96);
const QColor kAircraft(246, 246, 250);
const QColor kAircraftEdge(40, 44, 60);
const QColor kMarker(255, 214, 64);

QPointF ToQt(const ScreenPoint& p) {
    return {p.x, p.y};
}

// The segment cut to the widget (with a margin for wide pens); false if off it.
bool Visible(ScreenPoint& a, ScreenPoint& b, const QRectF& area, double margin = 16.0) {
    return ClipToRect(a, b, area.left() - margin, area.top() - margin, area.right() + margin,
                      area.bottom() + margin);
}

// The projected polygon cut to the widget.
std::vector<ScreenPoint> Visible(const std::vector<ScreenPoint>& polygon, const QRectF& area) {
    return ClipToRect(polygon, area.left() - 4, area.top() - 4, area.right() + 4,
                      area.bottom() + 4);
}

QPolygonF ToQt(const std::vector<ScreenPoint>& points) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const ScreenPoint& p : points) {
        poly << ToQt(p);
    }
    return poly;
}

void DrawSky(QPainter& p, const QRectF& area, double horizon) {
    double h = std::clamp(horizon, area.top(), area.bottom());
    if (h > area.top()) {
        QLinearGradient sky(0, area.top(), 0, std::max(h, area.top() + 1));
        sky.setColorAt(0, kSkyTop);
        sky.setColorAt(1, kSkyLow);
        p.fillRect(QRectF(area.left(), area.top(), area.width(), h - area.top()), sky);
    }
    if (h < area.bottom()) {
        p.fillRect(QRectF(area.left(), h, area.width(), area.bottom() - h), kGround);
    }
}

void DrawGrid(QPainter& p, const ViewCamera& cam, const LocalFrame& frame, EastNorth eye,
              const Terrain& terrain, const QRectF& area) {
    // A grid fixed to the ground, so that it moves when the eye does; its
    // lines follow the terrain, so that hills show in their shape.
    const double baseE = std::floor(eye.east / kGridSpacingM) * kGridSpacingM;
    const double baseN = std::floor(eye.north / kGridSpacingM) * kGridSpacingM;
    const auto ground = [&](double east, double north) {
        const LatLon at = frame.ToLatLon({east, north});
        return cam.ToLocal(at, terrain.ElevationFt(at));
    };
    p.setPen(QPen(kGridColour, 1.0));
    for (int i = -kGridLines; i <= kGridLines; ++i) {
        const double lineE = baseE + i * kGridSpacingM;
        const double lineN = baseN + i * kGridSpacingM;
        Vec3 lastAlongN = ground(lineE, baseN - kGridLines * kGridSpacingM);
        Vec3 lastAlongE = ground(baseE - kGridLines * kGridSpacingM, lineN);
        for (int j = -kGridLines + 1; j <= kGridLines; ++j) {
            const double at = j * kGridSpacingM;
            const Vec3 alongN = ground(lineE, baseN + at);
            const Vec3 alongE = ground(baseE + at, lineN);
            ScreenPoint a;
            ScreenPoint b;
            if (cam.ProjectSegment(lastAlongN, alongN, a, b) && Visible(a, b, area)) {
                p.drawLine(ToQt(a), ToQt(b));
            }
            if (cam.ProjectSegment(lastAlongE, alongE, a, b) && Visible(a, b, area)) {
                p.drawLine(ToQt(a), ToQt(b));
            }
            lastAlongN = alongN;
            lastAlongE = alongE;
        }
    }
}

QColor HillColour(double aboveFieldM) {
    const double f = std::clamp(aboveFieldM / kHillColourRangeM, 0.0, 1.0);
    return QColor::fromRgbF(kHillLow.redF() + f * (kHillHigh.redF() - kHillLow.redF()),
                            kHillLow.greenF() + f * (kHillHigh.greenF() - kHillLow.greenF()),
                            kHillLow.blueF() + f * (kHillHigh.blueF() - kHillLow.blueF()));
}

// The grid cells that rise above the field, filled from the farthest to the
// nearest, so that a hill hides what lies behind it.
void DrawHills(QPainter& p, const ViewCamera& cam, const LocalFrame& frame, EastNorth eye,
               const Terrain& terrain, double fieldM, const QRectF& area) {
    struct Cell {
        double depth;
        std::vector<Vec3> corners;
        double heightM;
    };
    std::vector<Cell> cells;
    const double baseE = std::floor(eye.east / kGridSpacingM) * kGridSpacingM;
    const double baseN = std::floor(eye.north / kGridSpacingM) * kGridSpacingM;
    for (int i = -kGridLines; i < kGridLines; ++i) {
        for (int j = -kGridLines; j < kGridLines; ++j) {
            const double e0 = baseE + i * kGridSpacingM;
            const double n0 = baseN + j * kGridSpacingM;
            Cell cell{0.0, {}, 0.0};
            bool raised = false;
            for (const auto& [de, dn] :
                 {std::pair{0.0, 0.0}, std::pair{kGridSpacingM, 0.0},
                  std::pair{kGridSpacingM, kGridSpacingM}, std::pair{0.0, kGridSpacingM}}) {
                const LatLon at = frame.ToLatLon({e0 + de, n0 + dn});
                const double m = terrain.ElevationM(at);
                raised = raised || m > fieldM + 1.0;
                cell.heightM = std::max(cell.heightM, m - fieldM);
                cell.corners.push_back(cam.ToLocal(at, m / kFeetToMetres));
            }
            if (!raised)
                continue;
            const Vec3& a = cell.corners[0];
            const Vec3& c = cell.corners[2];
            cell.depth = std::hypot((a.x + c.x) / 2.0, (a.y + c.y) / 2.0);
            cells.push_back(std::move(cell));
        }
    }
    std::sort(cells.begin(), cells.end(),
              [](const Cell& x, const Cell& y) { return x.depth > y.depth; });
    p.setPen(QPen(kGridColour, 1.0));
    for (const Cell& cell : cells) {
        QPolygonF shape = ToQt(Visible(cam.ProjectPolygon(cell.corners), area));
        if (shape.size() >= 3) {
            p.setBrush(HillColour(cell.heightM));
            p.drawPolygon(shape);
        }
    }
}

void DrawRunways(QPainter& p, const ViewCamera& cam, const Airport& field, const QRectF& area) {
    for (const Runway& rw : field.runways) {
        Vec3 a = cam.ToLocal(rw.low.threshold, field.elevationFt);
        Vec3 b = cam.ToLocal(rw.high.threshold, field.elevationFt);
        double dx = b.x - a.x;
        double dy = b.y - a.y;
        double len = std::hypot(dx, dy);
        double half = rw.widthM / 2.0;
        double px = -dy / len * half;
        double py = dx / len * half;
        std::vector<Vec3> quad{{a.x + px, a.y + py, a.z},
                               {b.x + px, b.y + py, b.z},
                               {b.x - px, b.y - py, b.z},
                               {a.x - px, a.y - py, a.z}};
        QPolygonF shape = ToQt(Visible(cam.ProjectPolygon(quad), area));
        if (shape.size() >= 3) {
            p.setPen(Qt::NoPen);
            p.setBrush(kRunway);
            p.drawPolygon(shape);
        }
        ScreenPoint ca;
        ScreenPoint cb;
        if (cam.ProjectSegment(a, b, ca, cb) && Visible(ca, cb, area)) {
            p.setPen(QPen(QColor(236, 236, 236), 1.0, Qt::DashLine));
            p.drawLine(ToQt(ca), ToQt(cb));
        }
    }
}

void DrawAircraft(QPainter& p, const ViewCamera& cam, const AircraftView& a, const QRectF& area) {
    Vec3 at = cam.ToLocal(a.position, a.altitudeFt);
    AircraftShape shape = PlaceAircraft(at, a.headingDeg, a.pitchDeg, a.rollDeg);
    double depth = cam.Depth(at);
    if (depth < ViewCamera::kNearM) {
        return;
    }
    double width = std::max(1.5, cam.Scale(depth) * shape.fuselageDiameterM);
    // Small and far, outlines would swallow the paint: a bright speck it is.
    bool outlined = width >= 4.0;
    QPen edge = outlined ? QPen(kAircraftEdge, 1.0) : QPen(Qt::NoPen);
    p.setPen(edge);
    p.setBrush(kAircraft);
    // Lower surfaces first, the fin last, which is right from most angles.
    for (std::size_t i = 0; i + 1 < shape.surfaces.size(); ++i) {
        QPolygonF s = ToQt(Visible(cam.ProjectPolygon(shape.surfaces[i]), area));
        if (s.size() >= 3) {
            p.drawPolygon(s);
        }
    }
    // The outline of the whole fuselage first, then its paint over it.
    QPolygonF body;
    for (std::size_t i = 1; i < shape.fuselage.size(); ++i) {
        ScreenPoint s0;
        ScreenPoint s1;
        if (cam.ProjectSegment(shape.fuselage[i - 1], shape.fuselage[i], s0, s1) &&
            Visible(s0, s1, area, width + 4.0)) {
            body << ToQt(s0) << ToQt(s1);
        }
    }
    if (outlined) {
        p.setPen(QPen(kAircraftEdge, width + 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLines(body);
    }
    p.setPen(QPen(kAircraft, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLines(body);
    p.setPen(edge);
    QPolygonF fin = ToQt(Visible(cam.ProjectPolygon(shape.surfaces.back()), area));
    if (fin.size() >= 3) {
        p.drawPolygon(fin);
    }
    // Far away the aircraft is a few pixels; a ring shows where it is.
    double across = cam.Scale(depth) * kAircraftSpanM;
    if (across < 12.0) {
        if (std::optional<ScreenPoint> c = cam.Project(at)) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kMarker, 1.5));
            p.drawEllipse(ToQt(*c), 12.0, 12.0);
        }
    }
}

} // namespace

TowerViewWidget::TowerViewWidget(const SimWorld& world, QWidget* parent)
    : QWidget(parent), world_(world) {
    setAccessibleName(tr("タワー視点からの眺め"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 200);
}

void TowerViewWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRectF area = rect();
    AircraftView aircraft = world_.Aircraft();
    TowerEye eye = world_.Tower();
    if (!aircraft.valid || !eye.valid) {
        p.fillRect(area, QColor(40, 40, 48));
        p.setPen(Qt::white);
        p.drawText(area, Qt::AlignCenter, tr("位置が不正なため表示できません"));
        return;
    }
    const Airport& field = world_.Field();
    // The field of view clients set, within what a camera can show.
    const double fov = world_.FieldOfViewDeg();
    const double fovDeg = std::isfinite(fov) && fov > 0.0 && fov < 180.0 ? fov : kFovDeg;
    ViewCamera cam(eye.position, eye.altitudeFt, aircraft.position, aircraft.altitudeFt, fovDeg,
                   width(), height(), aircraft.headingDeg);
    DrawSky(p, area, cam.HorizonY());
    // Thin grid lines are drawn plain: smoothing them costs most of a frame.
    const LocalFrame frame(field.tower);
    DrawGrid(p, cam, frame, frame.ToLocal(eye.position), world_.Ground(), area);
    DrawHills(p, cam, frame, frame.ToLocal(eye.position), world_.Ground(),
              field.elevationFt * kFeetToMetres, area);
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawRunways(p, cam, field, area);
    DrawAircraft(p, cam, aircraft, area);

    p.setRenderHint(QPainter::Antialiasing, false);
    QString caption = tr("タワー視点  距離 %1 km  方位 %2°  仰角 %3°")
                          .arg(GreatCircleM(eye.position, aircraft.position) / 1000.0, 0, 'f', 2)
                          .arg(cam.YawDeg(), 0, 'f', 0)
                          .arg(cam.PitchDeg(), 0, 'f', 1);
    // The items of the caption stand two spaces apart; a narrow view puts
    // them on more lines instead of cutting them off.
    const QFontMetrics metrics = p.fontMetrics();
    const int room = width() - 12;
    QStringList lines;
    for (const QString& item : caption.split(QStringLiteral("  "), Qt::SkipEmptyParts)) {
        const QString joined = lines.isEmpty() ? item : lines.back() + QStringLiteral("  ") + item;
        if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= room)
            lines.back() = joined;
        else
            lines << item;
    }
    const qreal lineHeight = std::max<qreal>(22.0, metrics.lineSpacing() + 6.0);
    QRectF band(0, 0, width(), lineHeight * lines.size());
    p.fillRect(band, QColor(0, 0, 0, 110));
    p.setPen(Qt::white);
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(6, i * lineHeight, width() - 12, lineHeight),
                   Qt::AlignVCenter | Qt::AlignLeft, lines[i]);
}

} // namespace tessarin::demosim
