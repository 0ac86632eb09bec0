#pragma once

// The scales of the simulator's raw offset values, named once for the readers
// (which divide by them) and the encoders (which multiply by them), so that
// each encoder stays the exact inverse of its reader. Every value is used as
// a numerator and denominator pair, in the order the readers have always
// computed, so that a reading comes out to the last bit as before.
namespace tessarin::rawscale {

// A 64-bit value's low half counts 2^32 parts of one unit; a 32-bit heading
// counts 2^32 parts of a turn.
inline constexpr double kLowHalfParts = 4294967296.0; // 2^32

// Latitude: 10001750 units from the equator to a pole, that is 45 degrees per
// 5000875 units.
inline constexpr double kLatDegrees = 45.0;
inline constexpr double kLatUnits = 5000875.0;

// Longitude: 2^32 units a turn, that is 90 degrees per 2^30 units.
inline constexpr double kLonDegrees = 90.0;
inline constexpr double kLonUnits = 1073741824.0; // 2^30

// Heading: a whole turn.
inline constexpr double kTurnDegrees = 360.0;

// The two altitudes do not use the exact foot (kMetresPerFoot): the aircraft
// altitude in metres is turned into feet at 3.281 feet per metre, the tower
// altitude at 0.305 metres per foot. These rounded factors are the program's
// own and differ slightly from each other; the stored tower spots and the
// distances the camera keeps were made with them, so they stay.
inline constexpr double kAircraftFeetPerMetre = 3.281;
inline constexpr double kTowerMetresPerFoot = 0.305;

} // namespace tessarin::rawscale
