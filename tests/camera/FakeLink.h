#pragma once

#include "sim/FSLink.h"
#include "sim/RawEncoding.h"
#include "sim/Readers.h"
#include "sim/SimPosition.h"
#include "sim/SimWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessarin::testing {

// Simulator memory in a map; setters store raw values that the readers turn
// back into exactly the degrees and feet asked for.
class FakeLink final : public FSLink {
public:
    std::map<std::uint32_t, dbdword> qwords;
    std::map<std::uint32_t, std::uint32_t> dwords;
    std::map<std::uint32_t, std::uint16_t> words;
    std::vector<SimPosition> towerMoves;
    // When the current values were answered, and the ground under the aircraft.
    std::optional<Clock::time_point> snapshotTime;
    std::optional<double> groundFeet;
    // With probing on, each ProbeTerrain is kept here for the test to answer.
    bool probing = false;
    struct Probe {
        double latDeg, lonDeg;
        TerrainAnswer answer;
    };
    std::vector<Probe> probes;
    // The view's field of view: what it is, its default, whether it can be
    // set now, and each setting made. `events` lists tower moves ("tower")
    // and field of view sets ("fov") in the order they were made.
    std::optional<double> fov;
    std::optional<double> defaultFov;
    bool fovSettable = true;
    std::vector<double> fovSets;
    std::vector<double> fovSeconds;
    std::vector<std::string> events;
    // With `eases` on, a setting over time is shown only once its frames
    // have passed (FinishEase); any later setting replaces it, as the
    // simulator's interpolation of the property is replaced.
    bool eases = false;
    std::optional<double> easingTo;
    void FinishEase() {
        if (easingTo)
            fov = *easingTo;
        easingTo.reset();
    }

    // The simulator's clock, its velocity, the tower view's default and
    // whether it is shown, as the latest snapshot has them.
    std::optional<double> simTime;
    std::optional<GroundVelocity> velocity;
    std::optional<double> towerDefaultFov;
    std::optional<bool> towerShown;
    // With `followable` on, the simulator takes a zoom that follows the
    // aircraft; each one asked for, and each stop ("follow", "stop" in
    // `events`).
    bool followable = false;
    struct FollowCall {
        double lengthMetres, share, narrowestDeg, widestDeg;
    };
    std::vector<FollowCall> follows;
    int stops = 0;
    // Whether the last move has been drawn. Each CancelProbes, and how many
    // probes had been asked by the last: the probes stay, so that a test
    // can answer them late as a link might.
    bool moveDrawn = true;
    int cancels = 0;
    std::size_t cancelledAt = 0;

    void PutTower(double latDeg, double lonDeg, double altFeet) override {
        towerMoves.push_back({latDeg, lonDeg, altFeet});
        events.push_back("tower");
    }
    std::optional<double> FieldOfViewDeg() override { return fov; }
    std::optional<double> DefaultFieldOfViewDeg() override { return defaultFov; }
    std::optional<double> TowerViewDefaultFieldOfViewDeg() override { return towerDefaultFov; }
    std::optional<bool> TowerViewShown() override { return towerShown; }
    std::optional<double> SimTimeSeconds() override { return simTime; }
    std::optional<GroundVelocity> AircraftVelocity() override { return velocity; }
    bool TowerMoveDrawn() override { return moveDrawn; }
    void CancelProbes() override {
        ++cancels;
        cancelledAt = probes.size();
    }
    bool FollowAircraft(double lengthMetres, double share, double narrowestDeg,
                        double widestDeg) override {
        if (!followable)
            return false;
        follows.push_back({lengthMetres, share, narrowestDeg, widestDeg});
        events.push_back("follow");
        return true;
    }
    void StopFollowing() override {
        ++stops;
        events.push_back("stop");
    }
    bool SetFieldOfView(double deg, double seconds) override {
        if (!fovSettable)
            return false;
        easingTo.reset();
        if (eases && seconds > 0.0)
            easingTo = deg;
        else
            fov = deg;
        fovSets.push_back(deg);
        fovSeconds.push_back(seconds);
        events.push_back("fov");
        return true;
    }
    dbdword GetdbDWORD(std::uint32_t o) override { return qwords[o]; }
    std::uint32_t GetDW(std::uint32_t o) override { return dwords[o]; }
    std::uint16_t GetWORD(std::uint32_t o) override { return words[o]; }
    std::optional<Clock::time_point> SnapshotTime() override { return snapshotTime; }
    std::optional<double> AircraftGroundFeet() override { return groundFeet; }
    bool ProbeTerrain(double latDeg, double lonDeg, TerrainAnswer answer) override {
        if (!probing)
            return false;
        probes.push_back({latDeg, lonDeg, std::move(answer)});
        return true;
    }

    void SetAircraft(double latDeg, double lonDeg, double altFeet, double headingDeg) {
        Encode(offsets::AircraftLat, latDeg, EncodeLatitude(latDeg),
               [this] { return ReadAircraftPosition(*this).LatDeg; });
        Encode(offsets::AircraftLon, lonDeg, EncodeLongitude(lonDeg),
               [this] { return ReadAircraftPosition(*this).LonDeg; });
        SetAircraftAltitude(altFeet);
        dwords[offsets::AircraftHeading] = EncodeHeading(headingDeg);
        EXPECT_EQ(ReadAircraftHeading(*this), headingDeg);
    }

    // Whole feet; the reader always adds the signed low half.
    void SetAircraftAltitude(double feet) {
        qwords[offsets::AircraftAlt] = EncodeAircraftAltitude(feet);
        EXPECT_EQ(ReadAircraftAltitude(*this), feet);
    }

    void SetTower(double latDeg, double lonDeg, std::int16_t altMetres) {
        Encode(offsets::TowerLat, latDeg, EncodeLatitude(latDeg),
               [this] { return ReadTowerPosition(*this).LatDeg; });
        Encode(offsets::TowerLon, lonDeg, EncodeLongitude(lonDeg),
               [this] { return ReadTowerPosition(*this).LonDeg; });
        words[offsets::TowerAlt] = static_cast<std::uint16_t>(altMetres);
    }

    void SetSpeedKnots(std::int16_t knots) {
        words[offsets::GroundSpeed] = static_cast<std::uint16_t>(knots);
    }

private:
    // The link's encoder is within one raw unit; the engine's tests compare
    // exact doubles, so search the low half near it until the reader gives `want`.
    void Encode(std::uint32_t offset, double want, dbdword start,
                const std::function<double()>& read) {
        const auto low0 = static_cast<std::int32_t>(start.low);
        for (std::int64_t delta = 0; delta < 4096; ++delta) {
            for (const std::int64_t sign : {1, -1}) {
                const auto low = static_cast<std::int32_t>(low0 + sign * delta);
                qwords[offset] = {static_cast<std::uint32_t>(low), start.high};
                if (read() == want) {
                    return;
                }
            }
        }
        ADD_FAILURE() << "no raw value reads back as " << want;
    }
};

// Whether the simulator's window is there.
class FakeSimWindow final : public SimWindow {
public:
    std::int16_t status = kSimRunning;
    int raised = 0;
    std::int16_t GetSimStatus() override { return status; }
    void RaiseSimulatorWindow() override { ++raised; }
};

} // namespace tessarin::testing
