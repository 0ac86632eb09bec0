#include "demosim/AircraftShape.h"

#include "demosim/LocalFrame.h"

#include <cmath>

namespace tessarin::demosim {

namespace {

constexpr double kGearHeightM = 5.0;

struct Body {
    double x; // forward
    double y; // right
    double z; // up
};

struct Axes {
    Vec3 fwd;
    Vec3 right;
    Vec3 up;
};

Axes Orient(double headingDeg, double pitchDeg, double rollDeg) {
    double h = Radians(headingDeg);
    double p = Radians(pitchDeg);
    double r = Radians(rollDeg);
    Vec3 fwd{std::sin(h) * std::cos(p), std::cos(h) * std::cos(p), std::sin(p)};
    Vec3 right0{std::cos(h), -std::sin(h), 0.0};
    Vec3 up0{-std::sin(h) * std::sin(p), -std::cos(h) * std::sin(p), std::cos(p)};
    // Banking right lowers the right wing.
    Vec3 right{right0.x * std::cos(r) - up0.x * std::sin(r),
               right0.y * std::cos(r) - up0.y * std::sin(r),
               right0.z * std::cos(r) - up0.z * std::sin(r)};
    Vec3 up{right0.x * std::sin(r) + up0.x * std::cos(r),
            right0.y * std::sin(r) + up0.y * std::cos(r),
            right0.z * std::sin(r) + up0.z * std::cos(r)};
    return {fwd, right, up};
}

Vec3 Place(const Vec3& at, const Axes& a, Body b) {
    double z = b.z + kGearHeightM;
    return {at.x + b.x * a.fwd.x + b.y * a.right.x + z * a.up.x,
            at.y + b.x * a.fwd.y + b.y * a.right.y + z * a.up.y,
            at.z + b.x * a.fwd.z + b.y * a.right.z + z * a.up.z};
}

std::vector<Vec3> Surface(const Vec3& at, const Axes& a, std::initializer_list<Body> outline) {
    std::vector<Vec3> out;
    for (const Body& b : outline) {
        out.push_back(Place(at, a, b));
    }
    return out;
}

} // namespace

AircraftShape PlaceAircraft(const Vec3& at, double headingDeg, double pitchDeg, double rollDeg) {
    Axes a = Orient(headingDeg, pitchDeg, rollDeg);
    AircraftShape s;
    s.fuselageDiameterM = 6.2;
    s.fuselage = Surface(at, a, {{32.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {-31.7, 0.0, 1.2}});
    double tip = kAircraftSpanM / 2.0;
    for (double side : {1.0, -1.0}) {
        s.surfaces.push_back(Surface(at, a,
                                     {{6.0, 3.0 * side, -1.0},
                                      {-12.0, tip * side, 0.5},
                                      {-14.5, tip * side, 0.5},
                                      {-6.0, 3.0 * side, -1.0}}));
        s.surfaces.push_back(Surface(at, a,
                                     {{-22.0, 2.0 * side, 1.5},
                                      {-28.5, 10.7 * side, 2.5},
                                      {-30.5, 10.7 * side, 2.5},
                                      {-29.0, 2.0 * side, 1.5}}));
    }
    s.surfaces.push_back(Surface(
        at, a, {{-21.0, 0.0, 2.5}, {-29.5, 0.0, 12.5}, {-32.0, 0.0, 12.5}, {-30.0, 0.0, 2.5}}));
    return s;
}

} // namespace tessarin::demosim
