#pragma once

#include <cstdint>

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
