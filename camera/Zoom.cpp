#include "camera/Zoom.h"

#include "geo/GreatCircle.h"
#include "sim/Units.h"

#include <algorithm>
#include <cmath>

namespace tessarin {
namespace {

constexpr double kPi = 3.141592653589793;
// The distance counts minutes of arc on the sphere of 6371030 m.
constexpr double kMetresPerArcMinute = 6371030.0 * kPi / 10800.0;

} // namespace

std::optional<double> ZoomFieldOfViewDeg(double lengthMetres, double distanceMetres,
                                         double share, double widestDeg) {
    if (!(lengthMetres > 0.0) || !(share > 0.0) || !std::isfinite(widestDeg))
        return std::nullopt;
    // A default beyond what the link sends would be asked for again and again.
    const double widest = IntoFieldOfViewRange(widestDeg);
    // Nearer than nothing: as wide as the view goes.
    if (!(distanceMetres > 0.0))
        return widest;
    const double deg = 2.0 * std::atan(lengthMetres / (2.0 * distanceMetres * share)) * 180.0 / kPi;
    return std::clamp(deg, kNarrowestFieldOfViewDeg, widest);
}

std::optional<double> ZoomLengthFeet(const AppSettings& settings,
                                     std::optional<double> simulatorLengthFeet) {
    if (settings.ZOOMLENGTH > 0)
        return settings.ZOOMLENGTH;
    if (settings.ZOOMLENGTH < 0)
        return std::nullopt;
    if (simulatorLengthFeet && *simulatorLengthFeet > 0.0 && std::isfinite(*simulatorLengthFeet))
        return *simulatorLengthFeet;
    return kZoomLengthFallback;
}

std::optional<double> ZoomFieldOfViewDeg(const AppSettings& settings, double distanceMetres,
                                         double widestDeg,
                                         std::optional<double> simulatorLengthFeet) {
    if (settings.AUTOZOOM == 0)
        return std::nullopt;
    const std::optional<double> feet = ZoomLengthFeet(settings, simulatorLengthFeet);
    if (!feet)
        return std::nullopt;
    return ZoomFieldOfViewDeg(*feet * kMetresPerFoot, distanceMetres, settings.ZOOMSHARE / 100.0,
                              widestDeg);
}

double EyeDistanceMetres(const SimPosition& camera, const SimPosition& aircraft) {
    const double ground = GreatCircleDistanceNm(camera, aircraft) * kMetresPerArcMinute;
    const double up = (aircraft.AltFeet - camera.AltFeet) * kMetresPerFoot;
    return std::hypot(ground, up);
}

} // namespace tessarin
