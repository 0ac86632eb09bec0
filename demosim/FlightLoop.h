#pragma once

#include "demosim/Airport.h"
#include "demosim/LocalFrame.h"

#include <vector>

// The demo aircraft's flight: a scripted loop around the airport that an
// airliner could fly (take-off, climb, a long straight leg, a wide turn, the
// way back, approach, landing, roll-out, turning round, and again), given as
// a function of time so that every moment of it can be looked at directly.
namespace tessarin::demosim {

enum class FlightPhase {
    LineUp,
    TakeoffRoll,
    InitialClimb,
    Climb,
    Cruise,
    Turn,
    Descent,
    Base,
    Approach,
    Flare,
    Rollout,
    Taxi,
    TurnAround,
};

// The phase as the window shows it: the Japanese source text, which the
// window translates.
const char* PhaseLabel(FlightPhase phase);

struct AircraftState {
    LatLon position;
    double altitudeFt = 0.0;
    double headingDeg = 0.0;
    double pitchDeg = 0.0;
    double rollDeg = 0.0;
    double groundspeedKt = 0.0;
    double airspeedKt = 0.0;
    double verticalSpeedFps = 0.0;
    bool onGround = true;
    FlightPhase phase = FlightPhase::LineUp;
};

class FlightLoop {
public:
    explicit FlightLoop(const Airport& airport);

    double DurationSec() const { return duration_; }
    // The state `t` seconds into the loop (any t; the loop repeats).
    AircraftState At(double t) const;
    const LocalFrame& Frame() const { return frame_; }

private:
    struct Leg {
        FlightPhase phase;
        double start;    // seconds into the loop
        double duration; // seconds
        EastNorth from;
        double heading; // radians, compass
        double length;  // metres along the track; 0 while standing
        double turn;    // signed heading change, radians (+ right)
        double radius;  // metres; 0 on a straight leg
        double v0, v1;  // m/s at the leg's ends
        double alt0, alt1;
        bool ground;
    };

    class Builder;

    AircraftState Evaluate(const Leg& leg, double tau) const;

    LocalFrame frame_;
    double elevation_ft_;
    std::vector<Leg> legs_;
    double duration_ = 0.0;
};

} // namespace tessarin::demosim
