/*
 * Forwards simulator calls to the wrapped objects and measures how long they hold the calling
 * thread. The forwarding methods hand Timed a name and a lambda; Timed runs it, updates the shared
 * count and longest duration, and passes the result back. Link calls go to link_, while status,
 * waiting and window calls go to sim_. The figures are plain members without a lock, so calls,
 * reads and Reset belong on one thread.
 */
#include "tests/flightgear/TimedLink.h"

namespace tessarin::flightgear {

// The return type is deduced from the body, so this definition has to stand above the methods that
// use it. A void call goes through the same return.
template <typename F> auto TimedLink::Timed(const char* name, F&& f) {
    const auto t0 = Clock::now();
    // The destructor does the counting, so it runs after f has produced its result, and also when
    // f throws.
    struct Done {
        TimedLink& self;
        const char* name;
        Clock::time_point t0;
        ~Done() {
            const auto d = Clock::now() - t0;
            ++self.calls_;
            // Strictly longer, so a tie keeps the earlier name: calls of 3, 5 and 5 ms leave the
            // first 5 ms call.
            if (d > self.longest_) {
                self.longest_ = d;
                self.longestCall_ = name;
            }
        }
    } done{*this, name, t0};
    return f();
}

void TimedLink::PutTower(double latDeg, double lonDeg, double altFeet) {
    Timed("PutTower", [&] { link_.PutTower(latDeg, lonDeg, altFeet); });
    // Runs after Timed has returned, so the listener's own work is in no figure.
    if (onPutTower_)
        onPutTower_({latDeg, lonDeg, altFeet});
}

dbdword TimedLink::GetdbDWORD(std::uint32_t offset) {
    return Timed("GetdbDWORD", [&] { return link_.GetdbDWORD(offset); });
}

std::uint32_t TimedLink::GetDW(std::uint32_t offset) {
    return Timed("GetDW", [&] { return link_.GetDW(offset); });
}

std::uint16_t TimedLink::GetWORD(std::uint32_t offset) {
    return Timed("GetWORD", [&] { return link_.GetWORD(offset); });
}

std::optional<FSLink::Clock::time_point> TimedLink::SnapshotTime() {
    return Timed("SnapshotTime", [&] { return link_.SnapshotTime(); });
}

std::optional<double> TimedLink::AircraftGroundFeet() {
    return Timed("AircraftGroundFeet", [&] { return link_.AircraftGroundFeet(); });
}

// Without it the camera would zoom for the default length, not FlightGear's.
std::optional<double> TimedLink::AircraftLengthFeet() {
    return Timed("AircraftLengthFeet", [&] { return link_.AircraftLengthFeet(); });
}

// Only the time until the link returns is counted, not what happens to the answer later. The
// lambda runs before Timed returns, so the parameters it captures by reference are still alive.
bool TimedLink::ProbeTerrain(double latDeg, double lonDeg, TerrainAnswer answer) {
    return Timed("ProbeTerrain",
                 [&] { return link_.ProbeTerrain(latDeg, lonDeg, std::move(answer)); });
}

std::optional<double> TimedLink::FieldOfViewDeg() {
    return Timed("FieldOfViewDeg", [&] { return link_.FieldOfViewDeg(); });
}

std::optional<double> TimedLink::DefaultFieldOfViewDeg() {
    return Timed("DefaultFieldOfViewDeg", [&] { return link_.DefaultFieldOfViewDeg(); });
}

bool TimedLink::SetFieldOfView(double deg, double seconds) {
    return Timed("SetFieldOfView", [&] { return link_.SetFieldOfView(deg, seconds); });
}

bool TimedLink::AwaitingFirstAnswer() {
    return Timed("AwaitingFirstAnswer", [&] { return sim_.AwaitingFirstAnswer(); });
}

bool TimedLink::ConnectedButSilent() {
    return Timed("ConnectedButSilent", [&] { return sim_.ConnectedButSilent(); });
}

std::optional<double> TimedLink::TowerViewDefaultFieldOfViewDeg() {
    return Timed("TowerViewDefaultFieldOfViewDeg",
                 [&] { return link_.TowerViewDefaultFieldOfViewDeg(); });
}

std::optional<bool> TimedLink::TowerViewShown() {
    return Timed("TowerViewShown", [&] { return link_.TowerViewShown(); });
}

bool TimedLink::FollowAircraft(double lengthMetres, double share, double narrowestDeg,
                               double widestDeg) {
    return Timed("FollowAircraft", [&] {
        return link_.FollowAircraft(lengthMetres, share, narrowestDeg, widestDeg);
    });
}

void TimedLink::StopFollowing() {
    Timed("StopFollowing", [&] { link_.StopFollowing(); });
}

std::optional<double> TimedLink::SimTimeSeconds() {
    return Timed("SimTimeSeconds", [&] { return link_.SimTimeSeconds(); });
}

std::optional<FSLink::GroundVelocity> TimedLink::AircraftVelocity() {
    return Timed("AircraftVelocity", [&] { return link_.AircraftVelocity(); });
}

bool TimedLink::TowerMoveDrawn() {
    return Timed("TowerMoveDrawn", [&] { return link_.TowerMoveDrawn(); });
}

void TimedLink::CancelProbes() {
    Timed("CancelProbes", [&] { link_.CancelProbes(); });
}

std::int16_t TimedLink::GetSimStatus() {
    return Timed("GetSimStatus", [&] { return sim_.GetSimStatus(); });
}

void TimedLink::RaiseSimulatorWindow() {
    Timed("RaiseSimulatorWindow", [&] { sim_.RaiseSimulatorWindow(); });
}

// Starts a new measurement but keeps the onPutTower_ listener. The name stays empty until a call
// takes longer than zero.
void TimedLink::Reset() {
    longest_ = {};
    longestCall_.clear();
    calls_ = 0;
}

} // namespace tessarin::flightgear
