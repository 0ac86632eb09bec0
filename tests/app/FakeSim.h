#pragma once

#include "sim/FSLink.h"
#include "sim/RawEncoding.h"
#include "sim/SimWindow.h"

#include <cstdint>
#include <map>
#include <optional>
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
    // Connected, no answer yet.
    bool awaiting = false;
    std::vector<TowerMove> moves;
    int raises = 0;
    std::map<std::uint32_t, dbdword> qwords;
    std::map<std::uint32_t, std::uint32_t> dwords;
    std::map<std::uint32_t, std::uint16_t> words;

    // The view's field of view, its default, and every setting made.
    std::optional<double> fov;
    std::optional<double> defaultFov;
    std::vector<double> fovSets;
    // Whether the simulator has drawn the last tower move.
    bool drawn = true;

    bool TowerMoveDrawn() override { return drawn; }
    void PutTower(double lat, double lon, double alt) override { moves.push_back({lat, lon, alt}); }
    std::optional<double> FieldOfViewDeg() override { return fov; }
    std::optional<double> DefaultFieldOfViewDeg() override { return defaultFov; }
    bool SetFieldOfView(double deg, double /*seconds*/) override {
        fov = deg;
        fovSets.push_back(deg);
        return true;
    }
    dbdword GetdbDWORD(std::uint32_t o) override { return qwords[o]; }
    std::uint32_t GetDW(std::uint32_t o) override { return dwords[o]; }
    std::uint16_t GetWORD(std::uint32_t o) override { return words[o]; }
    std::int16_t GetSimStatus() override { return status; }
    bool AwaitingFirstAnswer() override { return awaiting; }
    void RaiseSimulatorWindow() override { ++raises; }

    // Raw values from the link's own encoders, so the readers give them back.
    void SetAircraft(double latDeg, double lonDeg, double altFeet) {
        qwords[offsets::AircraftLat] = EncodeLatitude(latDeg);
        qwords[offsets::AircraftLon] = EncodeLongitude(lonDeg);
        qwords[offsets::AircraftAlt] = EncodeAircraftAltitude(altFeet);
    }

    void SetTower(double latDeg, double lonDeg, std::int16_t altWord) {
        qwords[offsets::TowerLat] = EncodeLatitude(latDeg);
        qwords[offsets::TowerLon] = EncodeLongitude(lonDeg);
        words[offsets::TowerAlt] = static_cast<std::uint16_t>(altWord);
    }
};

} // namespace tessarin::testing
