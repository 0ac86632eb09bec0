#pragma once

#include "sim/FSLink.h"
#include "sim/SimPosition.h"
#include "sim/SimWindow.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace tessarin::flightgear {

// Passes every call on to the real link (each of FSLink's, or the window
// would meet a link without them) and keeps the longest one: the
// window's handlers call these on its own thread, so each must return at once
// however slowly the simulator answers.
class TimedLink final : public FSLink, public SimWindow {
public:
    TimedLink(FSLink& link, SimWindow& sim) : link_(link), sim_(sim) {}

    void PutTower(double latDeg, double lonDeg, double altFeet) override;
    dbdword GetdbDWORD(std::uint32_t offset) override;
    std::uint32_t GetDW(std::uint32_t offset) override;
    std::uint16_t GetWORD(std::uint32_t offset) override;
    std::optional<Clock::time_point> SnapshotTime() override;
    std::optional<double> AircraftGroundFeet() override;
    std::optional<double> AircraftLengthFeet() override;
    bool ProbeTerrain(double latDeg, double lonDeg, TerrainAnswer answer) override;
    std::optional<double> FieldOfViewDeg() override;
    std::optional<double> DefaultFieldOfViewDeg() override;
    bool SetFieldOfView(double deg, double seconds) override;
    std::optional<double> TowerViewDefaultFieldOfViewDeg() override;
    std::optional<bool> TowerViewShown() override;
    bool FollowAircraft(double lengthMetres, double share, double narrowestDeg,
                        double widestDeg) override;
    void StopFollowing() override;
    std::optional<double> SimTimeSeconds() override;
    std::optional<GroundVelocity> AircraftVelocity() override;
    bool TowerMoveDrawn() override;
    void CancelProbes() override;
    std::int16_t GetSimStatus() override;
    bool AwaitingFirstAnswer() override;
    bool ConnectedButSilent() override;
    void RaiseSimulatorWindow() override;

    Clock::duration Longest() const { return longest_; }
    const std::string& LongestCall() const { return longestCall_; }
    std::uint64_t Calls() const { return calls_; }
    void Reset();
    // Told of every tower move sent, after it went to the link.
    void OnPutTower(std::function<void(const SimPosition&)> f) { onPutTower_ = std::move(f); }

private:
    template <typename F> auto Timed(const char* name, F&& f);

    FSLink& link_;
    SimWindow& sim_;
    Clock::duration longest_{};
    std::string longestCall_;
    std::uint64_t calls_ = 0;
    std::function<void(const SimPosition&)> onPutTower_;
};

} // namespace tessarin::flightgear
