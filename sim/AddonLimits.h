#pragma once

#include "sim/FieldOfViewRange.h"

// What Tessarin's FlightGear add-on (dist/flightgear-addon) takes. The add-on
// keeps its own copy in Nasal and the demo simulator plays it with these;
// tests read the shipped add-on and hold both to the values here.
namespace tessarin::addon {

// Requests taken in one frame at most; a flood beyond it is ignored.
inline constexpr int kMaxTerrainPerFrame = 64;
inline constexpr int kMaxZoomPerFrame = 4;
// The longest zoom the add-on takes, seconds.
inline constexpr double kMaxZoomSeconds = 60.0;
// 2^53 - 1: every id up to it is exact in a Nasal number.
inline constexpr double kMaxId = 9007199254740991.0;
// A zoom goes to a field of view within sim/FieldOfViewRange.h's range.
// A follow's length and share at most; its narrowest and widest angle lie
// within that range too.
inline constexpr double kMaxFollowLengthMetres = 10000.0;
inline constexpr double kMaxFollowShare = 1000.0;

} // namespace tessarin::addon
