#include "demosim/FlightLoop.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace tessarin::demosim {

namespace {

constexpr double kGravity = 9.80665;
constexpr double kGlideSlopeDeg = 3.0;

EastNorth Forward(double heading) {
    return {std::sin(heading), std::cos(heading)};
}

EastNorth Right(double heading) {
    return {std::cos(heading), -std::sin(heading)};
}

double WrapRadians(double a) {
    double twoPi = 2.0 * kPi;
    a = std::fmod(a, twoPi);
    return a < 0.0 ? a + twoPi : a;
}

// Indicated airspeed from true airspeed, by the pilots' rule of two per cent
// per thousand feet.
double IndicatedKt(double trueKt, double altitudeFt) {
    return trueKt / (1.0 + 0.02 * std::max(0.0, altitudeFt) / 1000.0);
}

} // namespace

const char* PhaseLabel(FlightPhase phase) {
    switch (phase) {
    case FlightPhase::LineUp:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "離陸待機");
    case FlightPhase::TakeoffRoll:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "離陸滑走");
    case FlightPhase::InitialClimb:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "初期上昇");
    case FlightPhase::Climb:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "上昇");
    case FlightPhase::Cruise:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "直線飛行");
    case FlightPhase::Turn:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "旋回");
    case FlightPhase::Descent:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "降下");
    case FlightPhase::Base:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "ベースレグ");
    case FlightPhase::Approach:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "最終進入");
    case FlightPhase::Flare:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "接地");
    case FlightPhase::Rollout:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "着陸滑走");
    case FlightPhase::Taxi:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "地上走行");
    case FlightPhase::TurnAround:
        return QT_TRANSLATE_NOOP("tessarin::demosim::DemoWindow", "方向転換");
    }
    return "";
}

// Lays the legs end to end from the current pose, speed and altitude.
class FlightLoop::Builder {
public:
    Builder(std::vector<Leg>& legs, EastNorth at, double heading, double altFt)
        : legs_(legs), at_(at), heading_(heading), alt_(altFt) {}

    void Hold(FlightPhase phase, double seconds) { Stand(phase, 0.0, seconds); }

    void Pivot(FlightPhase phase, double deltaDeg, double seconds) {
        Stand(phase, Radians(deltaDeg), seconds);
    }

    void Straight(FlightPhase phase, double length, double endKt, double endAltFt) {
        Move(phase, length, 0.0, 0.0, endKt, endAltFt);
    }

    void Arc(FlightPhase phase, double deltaDeg, double radius, double endKt, double endAltFt) {
        double turn = Radians(deltaDeg);
        Move(phase, std::abs(turn) * radius, turn, radius, endKt, endAltFt);
    }

    EastNorth At() const { return at_; }
    double Heading() const { return heading_; }

private:
    void Stand(FlightPhase phase, double turn, double seconds) {
        legs_.push_back({phase, Start(), seconds, at_, heading_, 0.0, turn, 0.0, speed_, speed_,
                         alt_, alt_, true});
        heading_ = WrapRadians(heading_ + turn);
    }

    void Move(FlightPhase phase, double length, double turn, double radius, double endKt,
              double endAltFt) {
        double v1 = endKt * kKnotsToMps;
        double duration = 2.0 * length / (speed_ + v1);
        bool ground = alt_ <= ground_ft_ && endAltFt <= ground_ft_;
        Leg leg{phase,  Start(), duration, at_,  heading_, length, turn,
                radius, speed_,  v1,       alt_, endAltFt, ground};
        legs_.push_back(leg);
        if (radius > 0.0) {
            double sign = turn >= 0.0 ? 1.0 : -1.0;
            EastNorth r0 = Right(heading_);
            EastNorth r1 = Right(heading_ + turn);
            at_.east += sign * radius * (r0.east - r1.east);
            at_.north += sign * radius * (r0.north - r1.north);
        } else {
            EastNorth f = Forward(heading_);
            at_.east += length * f.east;
            at_.north += length * f.north;
        }
        heading_ = WrapRadians(heading_ + turn);
        speed_ = v1;
        alt_ = endAltFt;
    }

    double Start() const {
        return legs_.empty() ? 0.0 : legs_.back().start + legs_.back().duration;
    }

public:
    double ground_ft_ = 0.0;

private:
    std::vector<Leg>& legs_;
    EastNorth at_;
    double heading_;
    double speed_ = 0.0;
    double alt_;
};

FlightLoop::FlightLoop(const Airport& airport)
    : frame_(airport.runways[0].low.threshold), elevation_ft_(airport.elevationFt) {
    const Runway& runway = airport.runways[0];
    EastNorth far = frame_.ToLocal(runway.high.threshold);
    double runwayLength = std::hypot(far.east, far.north);
    double runwayHeading = Radians(BearingDeg(far.east, far.north));
    EastNorth fwd = Forward(runwayHeading);
    double field = elevation_ft_;

    // Distances along the runway axis, from the take-off threshold.
    const double lineUpAt = 30.0;
    const double touchdownAt = runwayLength - 400.0;
    const double finalLength = 8.0 * 1852.0;
    const double finalAltFt =
        field + finalLength * std::tan(Radians(kGlideSlopeDeg)) / kFeetToMetres;
    const double flareLength = 300.0;
    const double flareAltFt =
        field + flareLength * std::tan(Radians(kGlideSlopeDeg)) / kFeetToMetres;
    const double turnRadius = 4000.0;
    const double jogRadius = 2500.0;
    const double outbound = 25000.0;

    Builder b(legs_, {lineUpAt * fwd.east, lineUpAt * fwd.north}, runwayHeading, field);
    b.ground_ft_ = field;
    b.Hold(FlightPhase::LineUp, 8.0);
    b.Straight(FlightPhase::TakeoffRoll, 1900.0, 155.0, field);
    b.Straight(FlightPhase::InitialClimb, 3000.0, 180.0, field + 900.0);
    b.Straight(FlightPhase::Climb, 20000.0, 250.0, 7000.0);
    b.Straight(FlightPhase::Cruise, outbound, 280.0, 7000.0);
    b.Arc(FlightPhase::Turn, 180.0, turnRadius, 280.0, 7000.0);

    // Back on the far side, then a jog right and left onto the extended
    // centre line, so that the approach starts straight in at its length.
    double alongNow = lineUpAt + 1900.0 + 3000.0 + 20000.0 + outbound;
    double descent = alongNow - (touchdownAt + finalLength) - 2.0 * jogRadius;
    b.Straight(FlightPhase::Descent, descent, 220.0, finalAltFt);
    b.Arc(FlightPhase::Turn, 90.0, jogRadius, 200.0, finalAltFt);
    b.Straight(FlightPhase::Base, 2.0 * turnRadius - 2.0 * jogRadius, 190.0, finalAltFt);
    b.Arc(FlightPhase::Turn, -90.0, jogRadius, 180.0, finalAltFt);
    b.Straight(FlightPhase::Approach, finalLength - flareLength, 145.0, flareAltFt);
    b.Straight(FlightPhase::Flare, flareLength, 140.0, field);

    const double rollout = 2300.0;
    const double stopLength = 90.0;
    b.Straight(FlightPhase::Rollout, rollout, 30.0, field);
    b.Straight(FlightPhase::Taxi, touchdownAt - rollout - lineUpAt - stopLength, 30.0, field);
    b.Straight(FlightPhase::Taxi, stopLength, 0.0, field);
    b.Pivot(FlightPhase::TurnAround, 180.0, 25.0);

    duration_ = legs_.back().start + legs_.back().duration;
}

AircraftState FlightLoop::At(double t) const {
    t = std::fmod(t, duration_);
    if (t < 0.0) {
        t += duration_;
    }
    auto it = std::upper_bound(legs_.begin(), legs_.end(), t,
                               [](double value, const Leg& leg) { return value < leg.start; });
    const Leg& leg = it == legs_.begin() ? legs_.front() : *(it - 1);
    return Evaluate(leg, std::clamp(t - leg.start, 0.0, leg.duration));
}

AircraftState FlightLoop::Evaluate(const Leg& leg, double tau) const {
    AircraftState s;
    s.phase = leg.phase;
    s.onGround = leg.ground;

    double accel = leg.duration > 0.0 ? (leg.v1 - leg.v0) / leg.duration : 0.0;
    double v = leg.v0 + accel * tau;
    double dist = std::min(leg.length, leg.v0 * tau + 0.5 * accel * tau * tau);

    EastNorth at = leg.from;
    double heading = leg.heading;
    if (leg.length <= 0.0) {
        heading += leg.duration > 0.0 ? leg.turn * tau / leg.duration : leg.turn;
    } else if (leg.radius > 0.0) {
        double sign = leg.turn >= 0.0 ? 1.0 : -1.0;
        double turned = sign * dist / leg.radius;
        EastNorth r0 = Right(leg.heading);
        EastNorth r1 = Right(leg.heading + turned);
        at.east += sign * leg.radius * (r0.east - r1.east);
        at.north += sign * leg.radius * (r0.north - r1.north);
        heading += turned;
        // Roll in and out over a few seconds instead of snapping to the bank.
        double bank = Degrees(std::atan(v * v / (kGravity * leg.radius)));
        double ramp = std::clamp(std::min(tau, leg.duration - tau) / 4.0, 0.0, 1.0);
        s.rollDeg = sign * bank * ramp;
    } else {
        EastNorth f = Forward(leg.heading);
        at.east += dist * f.east;
        at.north += dist * f.north;
    }

    double climbPerMetre =
        leg.length > 0.0 ? (leg.alt1 - leg.alt0) * kFeetToMetres / leg.length : 0.0;
    s.altitudeFt =
        leg.length > 0.0 ? leg.alt0 + (leg.alt1 - leg.alt0) * dist / leg.length : leg.alt0;
    s.position = frame_.ToLatLon(at);
    s.headingDeg = Degrees(WrapRadians(heading));
    s.groundspeedKt = v / kKnotsToMps;
    s.airspeedKt = IndicatedKt(s.groundspeedKt, s.altitudeFt);
    s.verticalSpeedFps = climbPerMetre * v / kFeetToMetres;
    s.pitchDeg = leg.ground ? 0.0 : Degrees(std::atan(climbPerMetre)) + 3.0;
    return s;
}

} // namespace tessarin::demosim
