#include "sim/Readers.h"

#include "sim/RawScales.h"

#include <cmath>

namespace tessarin {
namespace {

using namespace rawscale;

double LatFromRaw(dbdword v) {
    return Fixed64ToDouble(v.low, v.high) * kLatDegrees / kLatUnits;
}
double LonFromRaw(dbdword v) {
    return Fixed64ToDouble(v.low, v.high) * kLonDegrees / kLonUnits;
}

} // namespace

double Fixed64ToDouble(std::uint32_t low, std::uint32_t high) {
    // The low half counts as signed, and is subtracted for a negative high half.
    const double lo = static_cast<std::int32_t>(low) / kLowHalfParts;
    const auto hi = static_cast<std::int32_t>(high);
    return hi >= 0 ? hi + lo : hi - lo;
}

SimPosition ReadAircraftPosition(FSLink& link) {
    SimPosition p;
    p.LatDeg = LatFromRaw(link.GetdbDWORD(offsets::AircraftLat));
    p.LonDeg = LonFromRaw(link.GetdbDWORD(offsets::AircraftLon));
    return p;
}

double ReadAircraftAltitude(FSLink& link) {
    const dbdword v = link.GetdbDWORD(offsets::AircraftAlt);
    // Always added, whatever the sign of the high half.
    const double metres =
        static_cast<std::int32_t>(v.high) + static_cast<std::int32_t>(v.low) / kLowHalfParts;
    return std::floor(metres * kAircraftFeetPerMetre + 0.5);
}

double ReadAircraftHeading(FSLink& link) {
    const auto raw = static_cast<std::int32_t>(link.GetDW(offsets::AircraftHeading));
    double deg = raw / kLowHalfParts * kTurnDegrees;
    if (deg < 0)
        deg += kTurnDegrees;
    return std::floor(deg + 0.5);
}

SimPosition ReadTowerPosition(FSLink& link) {
    SimPosition p;
    p.LatDeg = LatFromRaw(link.GetdbDWORD(offsets::TowerLat));
    p.LonDeg = LonFromRaw(link.GetdbDWORD(offsets::TowerLon));
    return p;
}

double ReadTowerAltitude(FSLink& link) {
    const auto metres = static_cast<std::int16_t>(link.GetWORD(offsets::TowerAlt));
    return metres / kTowerMetresPerFoot;
}

} // namespace tessarin
