#pragma once

#include "demosim/Airport.h"

#include <optional>
#include <vector>

// The tower view's camera: it stands at the tower eye and looks straight at
// the aircraft, as FlightGear's tower view does. Points are given in metres
// east, north and up of the eye.
namespace tessarin::demosim {

struct Vec3 {
    double x = 0.0; // east
    double y = 0.0; // north
    double z = 0.0; // up
};

struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;
};

class ViewCamera {
public:
    static constexpr double kNearM = 1.0;

    // `fallbackHeadingDeg` is where to look when the aircraft stands at the eye.
    ViewCamera(LatLon eye, double eyeAltFt, LatLon target, double targetAltFt, double fovDeg,
               int width, int height, double fallbackHeadingDeg = 0.0);

    // A geographic point relative to the eye, with the earth's curvature.
    Vec3 ToLocal(LatLon point, double altFt) const;
    Vec3 ToLocalMetres(double east, double north, double up) const;

    // Null when the point lies behind the near plane.
    std::optional<ScreenPoint> Project(const Vec3& p) const;
    // Clips the segment to what lies in front of the camera; false if nothing does.
    bool ProjectSegment(const Vec3& a, const Vec3& b, ScreenPoint& pa, ScreenPoint& pb) const;
    // The polygon's part in front of the camera, projected.
    std::vector<ScreenPoint> ProjectPolygon(const std::vector<Vec3>& polygon) const;

    // Depth of a point along the viewing direction (metres).
    double Depth(const Vec3& p) const;
    // Screen row of the horizon (it may lie off the screen).
    double HorizonY() const;
    // Pixels per metre of something `depth` metres away.
    double Scale(double depth) const { return focal_ / depth; }

    double YawDeg() const;
    double PitchDeg() const;
    double DistanceM() const { return distance_; }
    LatLon Eye() const { return eye_; }

private:
    ScreenPoint Clipped(const Vec3& p) const;

    LatLon eye_;
    double eye_alt_m_;
    double metres_per_deg_lat_;
    double metres_per_deg_lon_;
    double yaw_;
    double pitch_;
    double distance_;
    double focal_;
    double cx_;
    double cy_;
    Vec3 fwd_;
    Vec3 right_;
    Vec3 up_;
};

// Cuts the segment to the rectangle (Liang-Barsky); false if it misses it.
// Painting dashed or wide lines that run far off the widget is slow, so
// lines are cut to the widget first.
bool ClipToRect(ScreenPoint& a, ScreenPoint& b, double left, double top, double right,
                double bottom);

// The polygon's part inside the rectangle (Sutherland-Hodgman), for the same
// reason: filling shapes whose corners lie far off the widget is slow.
std::vector<ScreenPoint> ClipToRect(const std::vector<ScreenPoint>& polygon, double left,
                                    double top, double right, double bottom);

} // namespace tessarin::demosim
