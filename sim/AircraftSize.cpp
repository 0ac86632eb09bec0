#include "sim/AircraftSize.h"

#include "sim/Units.h"

#include <charconv>
#include <cmath>

namespace tessarin {
namespace {

constexpr double kSizePerChaseDistance = 0.36;
// Past a kilometre behind, the number means something else.
constexpr double kLongestChaseMetres = 1000.0;

} // namespace

std::string AircraftSizeCommand() {
    return "get /sim/chase-distance-m\r\n";
}

std::optional<double> ChaseDistanceOf(const std::string& reply) {
    double v = 0.0;
    const char* end = reply.data() + reply.size();
    const auto r = std::from_chars(reply.data(), end, v);
    if (reply.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> AircraftLengthFeetFromChaseDistance(double chaseDistanceMetres) {
    const double metres = std::fabs(chaseDistanceMetres);
    if (!(metres > 0.0) || metres > kLongestChaseMetres)
        return std::nullopt;
    return metres * kSizePerChaseDistance / kMetresPerFoot;
}

} // namespace tessarin
