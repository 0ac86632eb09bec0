#include "geo/GreatCircle.h"

#include <cmath>

namespace tessarin {
namespace {

constexpr double kEarthRadiusMetres = 6371030.0;

// Worked out on each call, as the stored coordinates were computed with it.
double Pi() {
    return 4.0 * std::atan(1.0);
}

} // namespace

double NonZero(double x) {
    return x == 0.0 ? 1e-12 : x;
}

double GreatCircleDistanceNm(const SimPosition& a, const SimPosition& b) {
    const double pi = Pi();
    const double thetaA = (90.0 - a.LatDeg) / 180.0 * pi;
    const double lambdaA = a.LonDeg / 180.0 * pi;
    const double thetaB = (90.0 - b.LatDeg) / 180.0 * pi;
    const double lambdaB = b.LonDeg / 180.0 * pi;

    const double c = std::sin(thetaA) * std::cos(lambdaA) * std::sin(thetaB) * std::cos(lambdaB) +
                     std::sin(thetaA) * std::sin(lambdaA) * std::sin(thetaB) * std::sin(lambdaB) +
                     std::cos(thetaB) * std::cos(thetaA);
    // Near-identical and opposite points leave no usable sine of the angle.
    if (std::fabs(1.0 - c * c) < 1e-13) {
        return 0.0;
    }
    const double angleDeg = 90.0 - std::atan(c / std::sqrt(1.0 - c * c)) / pi * 180.0;
    return angleDeg * 60.0;
}

SimPosition GreatCircleDestination(const SimPosition& p, double distanceMetres,
                                   std::int16_t bearingDeg) {
    const double pi = Pi();
    const double d = distanceMetres / kEarthRadiusMetres;
    const double beta = pi * bearingDeg / 180.0;
    const double theta = (90.0 - p.LatDeg) * pi / 180.0;
    const double lambda = p.LonDeg * pi / 180.0;

    // A quarter of the circumference or a pole has no defined answer: stay put.
    const SimPosition start{p.LatDeg, p.LonDeg, 0.0};

    const double u = std::sin(d) * std::sin(beta);
    const double v = -(std::sin(d) * std::cos(beta));
    const double w = std::cos(d);
    if (w == 0.0) {
        return start;
    }
    const double e = std::atan(v / w);
    double g = e;
    if (w < 0.0) {
        g = v >= 0.0 ? e + pi : e - pi;
    }

    const double s = std::sqrt(v * v + w * w);
    const double t = theta + g;

    const double m = s * std::cos(t);
    const double q = std::sqrt(1.0 - m * m);
    if (!(q > 0.0)) {
        return start;
    }
    const double latDeg = std::atan(m / q) * 180.0 / pi;

    const double n = s * std::sin(t);
    const double uNz = NonZero(u);
    const double nNz = NonZero(n);
    const double f = std::atan(nNz / uNz);
    const double dLambda = uNz < 0.0 ? -(pi / 2.0 + f) : pi / 2.0 - f;

    double lambdaNew = lambda + dLambda;
    if (lambdaNew > pi) {
        lambdaNew -= 2.0 * pi;
    }
    if (lambdaNew < -pi) {
        lambdaNew += 2.0 * pi;
    }
    const double lonDeg = lambdaNew * 180.0 / pi;

    if (!std::isfinite(latDeg) || !std::isfinite(lonDeg)) {
        return start;
    }
    return {latDeg, lonDeg, 0.0};
}

} // namespace tessarin
