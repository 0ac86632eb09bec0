#include "camera/Sightline.h"

#include "camera/DebugLine.h"
#include "sim/Units.h"

#include <algorithm>
#include <cmath>

namespace tessarin {
namespace {


double Fraction(int i) {
    return static_cast<double>(i) / (kSightlinePoints + 1);
}

} // namespace

std::vector<SimPosition> SightlinePoints(const Sightline& line) {
    // Lines of a few kilometres: straight in degrees is close enough.
    std::vector<SimPosition> out;
    for (int i = 1; i <= kSightlinePoints; ++i) {
        const double f = Fraction(i);
        out.push_back({line.Eye.LatDeg + f * (line.Target.LatDeg - line.Eye.LatDeg),
                       line.Eye.LonDeg + f * (line.Target.LonDeg - line.Eye.LonDeg),
                       line.Eye.AltFeet + f * (line.Target.AltFeet - line.Eye.AltFeet)});
    }
    return out;
}

double RaiseToClearFeet(const Sightline& line,
                        const std::vector<std::optional<double>>& groundFeet) {
    double raise = 0.0;
    for (int i = 1; i <= kSightlinePoints; ++i) {
        const auto& ground = groundFeet[static_cast<std::size_t>(i - 1)];
        if (!ground || !std::isfinite(*ground))
            continue;
        const double f = Fraction(i);
        const double lineFeet = line.Eye.AltFeet + f * (line.Target.AltFeet - line.Eye.AltFeet);
        // Raising the eye lifts the line by (1 - f) of it at this point.
        raise = std::max(raise, (*ground - lineFeet) / (1.0 - f));
    }
    return raise;
}

SightlineDecision ChooseSightline(std::optional<double> planRaise,
                                  std::optional<double> otherRaise) {
    if (!planRaise && !otherRaise)
        return {};
    if (planRaise && *planRaise <= 0.0)
        return {SightlineChoice::Clear, 0.0};
    if (otherRaise && *otherRaise <= 0.0)
        return {SightlineChoice::OtherSide, 0.0};
    if (planRaise && *planRaise <= kMostSightlineRaiseMetres / kMetresPerFoot)
        return {SightlineChoice::Raised, *planRaise};
    return {SightlineChoice::Kept, 0.0};
}

std::string SightlineText(const SightlineDecision& decision) {
    switch (decision.Choice) {
    case SightlineChoice::Unchecked:
        return "unchecked";
    case SightlineChoice::Clear:
        return "clear";
    case SightlineChoice::OtherSide:
        return "other side";
    case SightlineChoice::Raised:
        return "raised " + PlainDecimalText(std::ceil(decision.RaiseFeet * kMetresPerFoot)) + " m";
    case SightlineChoice::Kept:
        return "kept";
    }
    return {};
}

} // namespace tessarin
