#include "sim/ZoomSets.h"

#include "sim/FieldOfViewRange.h"
#include "sim/PropertyProtocol.h"

#include <charconv>
#include <cmath>

namespace tessarin::props {

bool ValidFieldOfView(double deg) {
    return std::isfinite(deg) && deg > 0.0 && deg < 180.0;
}

std::optional<std::string> FieldOfViewCommand(double deg) {
    // Six decimals keep an angle within the range there: its ends are whole.
    if (!WithinFieldOfViewRange(deg))
        return std::nullopt;
    std::string out = "set ";
    out += kPaths[FieldOfViewDeg];
    out += ' ';
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, deg, std::chars_format::fixed, 6);
    out.append(buf, r.ptr);
    out += "\r\n";
    return out;
}

} // namespace tessarin::props
