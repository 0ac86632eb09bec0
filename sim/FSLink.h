#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace tessarin {

// A 64-bit simulator value as two 32-bit halves, low half first.
struct dbdword {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
};

// The four operations through which the program reads the simulator's state
// at fixed offsets and moves the tower view. Implementations must answer at
// once: callers run on the window's thread.
class FSLink {
public:
    virtual ~FSLink() = default;
    virtual void PutTower(double latDeg, double lonDeg, double altFeet) = 0;
    virtual dbdword GetdbDWORD(std::uint32_t offset) = 0;
    virtual std::uint32_t GetDW(std::uint32_t offset) = 0;
    virtual std::uint16_t GetWORD(std::uint32_t offset) = 0;

    // What a link may know beyond the simulator's memory; a link that does
    // not know it keeps these defaults.
    using Clock = std::chrono::steady_clock;
    // When the simulator answered the values the reads give now.
    virtual std::optional<Clock::time_point> SnapshotTime() { return std::nullopt; }
    // Height of the ground under the aircraft, feet above sea level.
    virtual std::optional<double> AircraftGroundFeet() { return std::nullopt; }
    // The aircraft's size as the simulator tells it, feet (see AircraftSize.h).
    virtual std::optional<double> AircraftLengthFeet() { return std::nullopt; }
    // Asks for the height of the terrain at a point, feet above sea level.
    // False when the link cannot ask; otherwise `answer` is called once,
    // later, from the event loop: with the height, or with nothing when the
    // simulator could not tell in time.
    using TerrainAnswer = std::function<void(std::optional<double> groundFeet)>;
    virtual bool ProbeTerrain(double /*latDeg*/, double /*lonDeg*/, TerrainAnswer /*answer*/) {
        return false;
    }
    // Probes asked from one handler go out together; a link takes at least
    // this many at once.
    static constexpr int kMaxProbesAtOnce = 64;

    // The field of view of the simulator's current view, degrees across its
    // width, as the latest snapshot has it.
    virtual std::optional<double> FieldOfViewDeg() { return std::nullopt; }
    // The current view's own default field of view, degrees.
    virtual std::optional<double> DefaultFieldOfViewDeg() { return std::nullopt; }
    // The view named "Tower View"'s own default field of view, degrees, and
    // whether it is the view shown; nothing where the link does not know.
    virtual std::optional<double> TowerViewDefaultFieldOfViewDeg() { return std::nullopt; }
    virtual std::optional<bool> TowerViewShown() { return std::nullopt; }
    // Sets the current view's field of view. Called from the same handler as
    // a PutTower, it goes out in the same write, after the tower move and
    // after any view selection that move makes (selecting a view resets its
    // field of view). Over `seconds` where the simulator can change it
    // smoothly; at once otherwise. False when the link cannot set it.
    virtual bool SetFieldOfView(double /*deg*/, double /*seconds*/) { return false; }

    // Has the simulator work out the field of view itself at every frame,
    // from the eye of the view shown and the aircraft:
    // clamp(2 atan(L / (2 d share)), narrowest, widest). Goes out after the
    // tower move of the same handler. False when the link cannot; then the
    // caller sets the field of view itself.
    virtual bool FollowAircraft(double /*lengthMetres*/, double /*share*/, double /*narrowestDeg*/,
                                double /*widestDeg*/) {
        return false;
    }
    // Ends that; the field of view stays where it is. Goes out before a
    // SetFieldOfView of the same handler.
    virtual void StopFollowing() {}

    // The simulator's own clock in the snapshot the reads give now
    // (FlightGear's /sim/time/elapsed-sec, seconds): replies of one frame
    // carry the same time.
    virtual std::optional<double> SimTimeSeconds() { return std::nullopt; }
    // The aircraft's velocity over the ground as the simulator has it, feet
    // per second north and east.
    struct GroundVelocity {
        double NorthFps = 0.0;
        double EastFps = 0.0;
    };
    virtual std::optional<GroundVelocity> AircraftVelocity() { return std::nullopt; }
    // Whether the last tower move has been drawn: a frame of the simulator
    // began after the one that took it. A link that cannot tell says yes.
    virtual bool TowerMoveDrawn() { return true; }
    // Gives up every probe still waiting: their answers are not called, and
    // the link has room for as many new ones at once.
    virtual void CancelProbes() {}
};

// Offsets the program reads.
namespace offsets {
inline constexpr std::uint32_t AircraftLat = 0x0560;
inline constexpr std::uint32_t AircraftLon = 0x0568;
inline constexpr std::uint32_t AircraftAlt = 0x0570;
inline constexpr std::uint32_t AircraftHeading = 0x0580;
inline constexpr std::uint32_t TowerLat = 0x0D50;
inline constexpr std::uint32_t TowerLon = 0x0D58;
inline constexpr std::uint32_t TowerAlt = 0x0D64;
inline constexpr std::uint32_t GroundSpeed = 0x0844;
} // namespace offsets

} // namespace tessarin
