#pragma once

#include "settings/AppSettings.h"
#include "sim/FieldOfViewRange.h"
#include "sim/SimPosition.h"

#include <optional>

namespace tessarin {

// The field of view (degrees across the view's width) in which an aircraft
// of `lengthMetres` at `distanceMetres` spans `share` of the width:
// 2 atan(L / (2 d s)), kept between kNarrowestFieldOfViewDeg and `widestDeg`
// (itself kept within the range of sim/FieldOfViewRange.h).
// Nothing when the length or the share is not above 0.
std::optional<double> ZoomFieldOfViewDeg(double lengthMetres, double distanceMetres,
                                         double share, double widestDeg);

// The aircraft's length the zoom works with, feet: the settings' ZOOMLENGTH
// when it is set (above 0), else the simulator's for its aircraft, else
// kZoomLengthFallback. Nothing for a ZOOMLENGTH below 0.
std::optional<double> ZoomLengthFeet(const AppSettings& settings,
                                     std::optional<double> simulatorLengthFeet);

// The same from the settings' ZOOMLENGTH (feet, or the simulator's length)
// and ZOOMSHARE (percent); nothing when AUTOZOOM is off.
std::optional<double> ZoomFieldOfViewDeg(const AppSettings& settings, double distanceMetres,
                                         double widestDeg,
                                         std::optional<double> simulatorLengthFeet = {});

// Straight-line distance from the camera to the aircraft, metres: the
// great-circle distance on the ground and the altitudes' difference.
double EyeDistanceMetres(const SimPosition& camera, const SimPosition& aircraft);

} // namespace tessarin
