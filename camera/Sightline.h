#pragma once

#include "sim/SimPosition.h"

#include <optional>
#include <string>
#include <vector>

namespace tessarin {

// Ground points between the camera and the aircraft on each sightline.
inline constexpr int kSightlinePoints = 8;
// The most a camera is raised above its plan to see over the ground.
inline constexpr double kMostSightlineRaiseMetres = 150.0;

// One line from the camera's eye to the aircraft.
struct Sightline {
    SimPosition Eye;    // AltFeet: the eye's altitude
    SimPosition Target; // AltFeet: the aircraft's altitude
};

// The ground points of a line, evenly between its ends (not the ends).
std::vector<SimPosition> SightlinePoints(const Sightline& line);

// How far the eye must rise (feet, 0 when clear) for the ground to rise
// above the line at none of its points whose height is known (an aircraft
// on the runway is seen along the runway);
// `groundFeet` holds one height per point of SightlinePoints, nothing where
// none came.
double RaiseToClearFeet(const Sightline& line, const std::vector<std::optional<double>>& groundFeet);

// What the check chose for the camera.
enum class SightlineChoice {
    Unchecked, // no ground height came for any point
    Clear,     // the plan sees the aircraft
    OtherSide, // the plan's mirror across the track does
    Raised,    // the plan raised by RaiseFeet does
    Kept,      // nothing within reach does: the plan stays
};

struct SightlineDecision {
    SightlineChoice Choice = SightlineChoice::Unchecked;
    double RaiseFeet = 0.0;
};

// `planRaise` and `otherRaise` are the rises both lines of each camera need
// (the larger of the two); nothing when no height came for that camera.
SightlineDecision ChooseSightline(std::optional<double> planRaise,
                                  std::optional<double> otherRaise);

// For the debug line: "clear", "other side", "raised 12 m", "kept", "unchecked".
std::string SightlineText(const SightlineDecision& decision);

} // namespace tessarin
