#pragma once

#include "sim/FSLink.h"

#include <cstdint>

// Simulator values in the program's units turned into the raw values that the
// readers decode: each encoder is the exact inverse of its reader, so a value
// read back differs from the one encoded by less than one raw unit.
namespace tessarin {

// A number of raw units as high and low halves for Fixed64ToDouble, whose
// low half is signed and subtracted for a negative high half. The high half is
// the nearest whole number; out-of-range units are clamped.
dbdword EncodeFixed64(double units);

// Latitude in degrees (clamped to -90..90) for offsets 0x0560 and 0x0D50.
dbdword EncodeLatitude(double degrees);

// Longitude in degrees for offsets 0x0568 and 0x0D58; wrapped into -180..180,
// 180 itself going out as -180 since 2^31 units do not fit the high half.
dbdword EncodeLongitude(double degrees);

// Aircraft altitude in feet for offset 0x0570: metres at the reader's own
// feet per metre (rawscale), so that the reader gives the nearest whole foot back.
// The halves are simply added by that reader.
dbdword EncodeAircraftAltitude(double feet);

// Heading in degrees for offset 0x0580, wrapped into 0..360, as 2^32 units
// per turn (values of 180 degrees and more read as negative and come back +360).
std::uint32_t EncodeHeading(double degrees);

// Tower altitude in feet for offset 0x0D64: whole metres at the reader's own
// metres per foot (rawscale), clamped to the signed 16-bit range.
std::uint16_t EncodeTowerAltitude(double feet);

// Ground speed in knots for offset 0x0844: whole knots, signed 16-bit, clamped.
std::uint16_t EncodeGroundSpeed(double knots);

} // namespace tessarin
