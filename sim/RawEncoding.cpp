#include "sim/RawEncoding.h"

#include "sim/RawScales.h"

#include <cmath>

namespace tessarin {
namespace {

using namespace rawscale;

// 2^32 as a whole number, for the halves' integer arithmetic.
constexpr std::int64_t kLowHalfWrap = static_cast<std::int64_t>(kLowHalfParts);
constexpr double kInt32Min = -2147483648.0;
constexpr double kInt32Max = 2147483647.0;

std::uint32_t AsRaw32(std::int64_t v) {
    return static_cast<std::uint32_t>(v & 0xFFFFFFFFLL);
}

// Splits units into a whole part and a low half in [-2^31, 2^31) with
// units = high + low / 2^32 (the reader's rule for a high half of 0 or more).
void SplitAdding(double units, std::int64_t& high, std::int64_t& low) {
    high = static_cast<std::int64_t>(std::floor(units + 0.5));
    low = std::llround((units - static_cast<double>(high)) * kLowHalfParts);
    if (low >= 2147483648LL) {
        ++high;
        low -= kLowHalfWrap;
    } else if (low < -2147483648LL) {
        --high;
        low += kLowHalfWrap;
    }
}

std::int16_t ClampToInt16(double v) {
    if (std::isnan(v))
        return 0;
    if (v <= -32768.0)
        return -32768;
    if (v >= 32767.0)
        return 32767;
    return static_cast<std::int16_t>(std::lround(v));
}

} // namespace

dbdword EncodeFixed64(double units) {
    if (std::isnan(units))
        return {};
    // Beyond these the halves saturate below; the clamp only keeps the
    // arithmetic in range.
    if (units > kInt32Max + 0.5)
        units = kInt32Max + 0.5;
    if (units < kInt32Min - 0.5)
        units = kInt32Min - 0.5;

    std::int64_t high = 0;
    std::int64_t low = 0;
    SplitAdding(units, high, low);
    if (high < 0) {
        // A negative high half makes the reader subtract the low half.
        low = -low;
        if (low >= 2147483648LL) {
            // units = high - 0.5 exactly: one step further down with +0.5.
            --high;
            low -= kLowHalfWrap;
        }
    }
    if (high > 2147483647LL) {
        high = 2147483647LL;
        low = 2147483647LL;
    } else if (high < -2147483648LL) {
        high = -2147483648LL;
        low = 2147483647LL;
    }
    return {AsRaw32(low), AsRaw32(high)};
}

dbdword EncodeLatitude(double degrees) {
    if (degrees > 90.0)
        degrees = 90.0;
    if (degrees < -90.0)
        degrees = -90.0;
    return EncodeFixed64(degrees * kLatUnits / kLatDegrees);
}

dbdword EncodeLongitude(double degrees) {
    if (!std::isfinite(degrees))
        return {};
    if (degrees < -180.0 || degrees >= 180.0) {
        degrees = std::fmod(degrees, 360.0);
        if (degrees >= 180.0)
            degrees -= 360.0;
        if (degrees < -180.0)
            degrees += 360.0;
    }
    double units = degrees * kLonUnits / kLonDegrees;
    // Just below 180 degrees the whole part would round to 2^31, which the
    // high half holds as -2^31 (-180 degrees, the same meridian).
    if (units >= kInt32Max + 0.5)
        units -= kLowHalfParts;
    return EncodeFixed64(units);
}

dbdword EncodeAircraftAltitude(double feet) {
    if (!std::isfinite(feet))
        return {};
    double metres = feet / kAircraftFeetPerMetre;
    if (metres > kInt32Max)
        metres = kInt32Max;
    if (metres < kInt32Min)
        metres = kInt32Min;
    std::int64_t high = 0;
    std::int64_t low = 0;
    SplitAdding(metres, high, low);
    if (high > 2147483647LL) {
        high = 2147483647LL;
        low = 2147483647LL;
    }
    return {AsRaw32(low), AsRaw32(high)};
}

std::uint32_t EncodeHeading(double degrees) {
    if (!std::isfinite(degrees))
        return 0;
    degrees = std::fmod(degrees, kTurnDegrees);
    if (degrees < 0)
        degrees += kTurnDegrees;
    return AsRaw32(std::llround(degrees / kTurnDegrees * kLowHalfParts));
}

std::uint16_t EncodeTowerAltitude(double feet) {
    return static_cast<std::uint16_t>(ClampToInt16(feet * kTowerMetresPerFoot));
}

std::uint16_t EncodeGroundSpeed(double knots) {
    return static_cast<std::uint16_t>(ClampToInt16(knots));
}

} // namespace tessarin
