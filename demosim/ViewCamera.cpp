#include "demosim/ViewCamera.h"

#include "demosim/LocalFrame.h"

#include <algorithm>
#include <cmath>

namespace tessarin::demosim {

namespace {

double Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

} // namespace

ViewCamera::ViewCamera(LatLon eye, double eyeAltFt, LatLon target, double targetAltFt,
                       double fovDeg, int width, int height, double fallbackHeadingDeg)
    : eye_(eye), eye_alt_m_(eyeAltFt * kFeetToMetres),
      metres_per_deg_lat_(Radians(1.0) * kEarthRadiusM),
      metres_per_deg_lon_(Radians(1.0) * kEarthRadiusM * std::cos(Radians(eye.lat))),
      cx_(width / 2.0), cy_(height / 2.0) {
    focal_ = (width / 2.0) / std::tan(Radians(fovDeg) / 2.0);
    Vec3 t = ToLocal(target, targetAltFt);
    double ground = std::hypot(t.x, t.y);
    distance_ = std::hypot(ground, t.z);
    if (distance_ < 1.0) {
        yaw_ = Radians(fallbackHeadingDeg);
        pitch_ = 0.0;
    } else {
        yaw_ = std::atan2(t.x, t.y);
        pitch_ = std::atan2(t.z, ground);
    }
    double sy = std::sin(yaw_);
    double cy = std::cos(yaw_);
    double sp = std::sin(pitch_);
    double cp = std::cos(pitch_);
    fwd_ = {sy * cp, cy * cp, sp};
    right_ = {cy, -sy, 0.0};
    up_ = {-sy * sp, -cy * sp, cp};
}

Vec3 ViewCamera::ToLocal(LatLon point, double altFt) const {
    double east = (point.lon - eye_.lon) * metres_per_deg_lon_;
    double north = (point.lat - eye_.lat) * metres_per_deg_lat_;
    return ToLocalMetres(east, north, altFt * kFeetToMetres - eye_alt_m_);
}

Vec3 ViewCamera::ToLocalMetres(double east, double north, double up) const {
    // The ground falls away below the eye's horizontal plane with distance.
    double drop = (east * east + north * north) / (2.0 * kEarthRadiusM);
    return {east, north, up - drop};
}

double ViewCamera::Depth(const Vec3& p) const {
    return Dot(p, fwd_);
}

std::optional<ScreenPoint> ViewCamera::Project(const Vec3& p) const {
    if (Dot(p, fwd_) < kNearM) {
        return std::nullopt;
    }
    return Clipped(p);
}

ScreenPoint ViewCamera::Clipped(const Vec3& p) const {
    // Points cut at the near plane may fall a rounding error short of it.
    double z = std::max(Dot(p, fwd_), kNearM);
    return ScreenPoint{cx_ + focal_ * Dot(p, right_) / z, cy_ - focal_ * Dot(p, up_) / z};
}

bool ViewCamera::ProjectSegment(const Vec3& a, const Vec3& b, ScreenPoint& pa,
                                ScreenPoint& pb) const {
    double za = Dot(a, fwd_);
    double zb = Dot(b, fwd_);
    if (za < kNearM && zb < kNearM) {
        return false;
    }
    Vec3 ca = a;
    Vec3 cb = b;
    if (za < kNearM) {
        ca = Lerp(a, b, (kNearM - za) / (zb - za));
    } else if (zb < kNearM) {
        cb = Lerp(b, a, (kNearM - zb) / (za - zb));
    }
    pa = Clipped(ca);
    pb = Clipped(cb);
    return true;
}

std::vector<ScreenPoint> ViewCamera::ProjectPolygon(const std::vector<Vec3>& polygon) const {
    std::vector<ScreenPoint> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec3& a = polygon[i];
        const Vec3& b = polygon[(i + 1) % polygon.size()];
        double za = Dot(a, fwd_);
        double zb = Dot(b, fwd_);
        bool inA = za >= kNearM;
        bool inB = zb >= kNearM;
        if (inA) {
            out.push_back(Clipped(a));
        }
        if (inA != inB) {
            out.push_back(Clipped(Lerp(a, b, (kNearM - za) / (zb - za))));
        }
    }
    return out;
}

double ViewCamera::HorizonY() const {
    double eyeHeight = std::max(1.0, eye_alt_m_);
    double dip = std::sqrt(2.0 * eyeHeight / kEarthRadiusM);
    return cy_ + focal_ * std::tan(pitch_ + dip);
}

double ViewCamera::YawDeg() const {
    double deg = Degrees(yaw_);
    return deg < 0.0 ? deg + 360.0 : deg;
}

double ViewCamera::PitchDeg() const {
    return Degrees(pitch_);
}

bool ClipToRect(ScreenPoint& a, ScreenPoint& b, double left, double top, double right,
                double bottom) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    ScreenPoint start{a.x + t0 * dx, a.y + t0 * dy};
    ScreenPoint end{a.x + t1 * dx, a.y + t1 * dy};
    a = start;
    b = end;
    return true;
}

std::vector<ScreenPoint> ClipToRect(const std::vector<ScreenPoint>& polygon, double left,
                                    double top, double right, double bottom) {
    // One edge of the rectangle at a time: `inside` says which side keeps.
    auto clip = [](const std::vector<ScreenPoint>& in, auto inside, auto cut) {
        std::vector<ScreenPoint> out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const ScreenPoint& a = in[i];
            const ScreenPoint& b = in[(i + 1) % in.size()];
            bool inA = inside(a);
            bool inB = inside(b);
            if (inA) {
                out.push_back(a);
            }
            if (inA != inB) {
                out.push_back(cut(a, b));
            }
        }
        return out;
    };
    auto atX = [](double x) {
        return [x](const ScreenPoint& a, const ScreenPoint& b) {
            double t = (x - a.x) / (b.x - a.x);
            return ScreenPoint{x, a.y + (b.y - a.y) * t};
        };
    };
    auto atY = [](double y) {
        return [y](const ScreenPoint& a, const ScreenPoint& b) {
            double t = (y - a.y) / (b.y - a.y);
            return ScreenPoint{a.x + (b.x - a.x) * t, y};
        };
    };
    std::vector<ScreenPoint> out = polygon;
    out = clip(
        out, [left](const ScreenPoint& p) { return p.x >= left; }, atX(left));
    out = clip(
        out, [right](const ScreenPoint& p) { return p.x <= right; }, atX(right));
    out = clip(
        out, [top](const ScreenPoint& p) { return p.y >= top; }, atY(top));
    out = clip(
        out, [bottom](const ScreenPoint& p) { return p.y <= bottom; }, atY(bottom));
    return out;
}

} // namespace tessarin::demosim
