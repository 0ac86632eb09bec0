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
    // Sets the current view's field of view. Called from the same handler as
    // a PutTower, it goes out in the same write, after the tower move and
    // after any view selection that move makes (selecting a view resets its
    // field of view). Over `seconds` where the simulator can change it
    // smoothly; at once otherwise. False when the link cannot set it.
    virtual bool SetFieldOfView(double /*deg*/, double /*seconds*/) { return false; }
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
