#pragma once

#include "sim/FSLink.h"
#include "sim/SimWindow.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

// A simulator in memory: raw values at offsets, the tower moves recorded.
namespace tessarin::testing {

struct TowerMove {
    double lat;
    double lon;
    double alt;
};

class FakeSim final : public FSLink, public SimWindow {
public:
    std::int16_t status = kSimRunning;
    std::vector<TowerMove> moves;
    int raises = 0;
    std::map<std::uint32_t, dbdword> qwords;
    std::map<std::uint32_t, std::uint32_t> dwords;
    std::map<std::uint32_t, std::uint16_t> words;

    void PutTower(double lat, double lon, double alt) override { moves.push_back({lat, lon, alt}); }
    dbdword GetdbDWORD(std::uint32_t o) override { return qwords[o]; }
    std::uint32_t GetDW(std::uint32_t o) override { return dwords[o]; }
    std::uint16_t GetWORD(std::uint32_t o) override { return words[o]; }
    std::int16_t GetSimStatus() override { return status; }
    void RaiseSimulatorWindow() override { ++raises; }

    // Raw 64-bit value that the readers' sign rule turns back into units.
    static dbdword Fixed(double units) {
        const double high = std::round(units);
        const double frac = high >= 0 ? units - high : high - units;
        const auto low = static_cast<std::int32_t>(std::llround(frac * 4294967296.0));
        return {static_cast<std::uint32_t>(low),
                static_cast<std::uint32_t>(static_cast<std::int32_t>(high))};
    }

    void SetAircraft(double latDeg, double lonDeg, double altFeet) {
        qwords[offsets::AircraftLat] = Fixed(latDeg * 5000875.0 / 45.0);
        qwords[offsets::AircraftLon] = Fixed(lonDeg * 1073741824.0 / 90.0);
        // Metres, always added: high + low / 2^32 with the low half signed.
        const double metres = altFeet / 3.281;
        const double high = std::round(metres);
        const auto low = static_cast<std::int32_t>(std::llround((metres - high) * 4294967296.0));
        qwords[offsets::AircraftAlt] = {
            static_cast<std::uint32_t>(low),
            static_cast<std::uint32_t>(static_cast<std::int32_t>(high))};
    }

    void SetTower(double latDeg, double lonDeg, std::int16_t altWord) {
        qwords[offsets::TowerLat] = Fixed(latDeg * 5000875.0 / 45.0);
        qwords[offsets::TowerLon] = Fixed(lonDeg * 1073741824.0 / 90.0);
        words[offsets::TowerAlt] = static_cast<std::uint16_t>(altWord);
    }
};

} // namespace tessarin::testing
