#pragma once

#include <optional>
#include <string>

// Setting the field of view of FlightGear's current view. Selecting a view
// gives it its own default field of view again, so the set follows any view
// selection written in the same go.
namespace tessarin::props {

// A field of view the simulator can show: more than 0 and less than 180
// degrees across.
bool ValidFieldOfView(double deg);

// The set that gives the current view `deg` at once; nothing for an angle
// beyond the range of sim/FieldOfViewRange.h.
std::optional<std::string> FieldOfViewCommand(double deg);

} // namespace tessarin::props
