#pragma once

#include <optional>
#include <string>

// What FlightGear tells of its aircraft's size. Of all it offers, only the
// chase view's distance behind the aircraft (/sim/chase-distance-m, metres,
// negative: behind) follows the aircraft: an aircraft's -set.xml sets it to
// frame the whole aircraft, and FlightGear's default of 25 m frames a light
// aircraft (the c172p and the ufo of FlightGear 2020.3 both keep it). No
// length, span or model size is in the property tree.
namespace tessarin {

// The line that asks for it, in data mode.
std::string AircraftSizeCommand();

// The distance in the simulator's reply; nothing when it gives none.
std::optional<double> ChaseDistanceOf(const std::string& reply);

// The size that the chase distance frames: 0.36 of it, which makes
// FlightGear's 25 m 9 m (29.5 ft), between the ufo's disc of 8 m and the
// c172p's length of 8.3 m and span of 11 m, as the camera sees them from the
// side or from ahead. Nothing for a distance of 0 (FlightGear then uses its
// default) or beyond reason.
std::optional<double> AircraftLengthFeetFromChaseDistance(double chaseDistanceMetres);

} // namespace tessarin
