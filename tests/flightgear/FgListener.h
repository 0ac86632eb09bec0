#pragma once

#include "sim/SimPosition.h"
#include "tests/flightgear/FgProbe.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessarin::flightgear {

// What FlightGear drew in one frame, as the check's own Nasal read it at the
// start of the next: the aircraft, the eye of the view shown, the tower and
// the field of view, on FlightGear's clock.
struct FgFrame {
    std::int64_t frame = 0;
    double elapsedSec = 0.0; // /sim/time/elapsed-sec
    SimPosition aircraft;    // AltFeet: /position/altitude-ft
    double aglFt = 0.0;
    double northFps = 0.0, eastFps = 0.0;
    SimPosition eye;   // the Tower View's: the tower; others: /sim/current-view/viewer-*
    SimPosition tower; // /sim/tower/*
    double fovDeg = 0.0;
    int viewNumber = -1;

    double GroundMetresToEye() const;
    double EyeDistanceMetres() const;
    // Degrees clockwise from north the aircraft flies along; NaN while it stands.
    double TrackDeg() const;
    // The eye is ahead of the aircraft: less than 90 degrees off its track.
    bool EyeAhead() const;
};

// A write of the tower's altitude, the last of a tower move's three sets,
// with the position as it stood then and FlightGear's ground under it
// (metres; NaN where it has no scenery).
struct FgTowerSet {
    double elapsedSec = 0.0;
    SimPosition tower;
    double groundM = 0.0;
};

// The check's own recorder inside FlightGear, sent as Nasal over the probe's
// connection: a timer of every frame and a listener on the tower write lines
// to a file in $FG_HOME/Export, which Read() takes in as they come.
// FlightGear must run with Nasal from sockets allowed, for this connection.
class FgListener {
public:
    explicit FgListener(FgProbe& probe) : probe_(probe) {}
    ~FgListener();
    FgListener(const FgListener&) = delete;
    FgListener& operator=(const FgListener&) = delete;

    // Starts the recorder; false (with `error` set) when FlightGear would
    // not run it or its file never showed a frame.
    bool Start(const std::string& tag, std::string& error);
    void Stop();
    // Takes in what was written since the last call.
    void Read();

    const std::vector<FgFrame>& Frames() const { return frames_; }
    const std::vector<FgTowerSet>& TowerSets() const { return sets_; }
    // The first frame from `from` on that drew the tower at `tower`; -1 if none.
    std::ptrdiff_t FirstFrameAt(const SimPosition& tower, std::size_t from = 0) const;
    int TowerViewNumber() const { return towerView_; }
    double TowerDefaultFovDeg() const { return towerDefaultFov_; }

private:
    void TakeLine(const std::string& line);

    FgProbe& probe_;
    std::string tag_;
    std::string path_;
    std::size_t offset_ = 0;
    std::string partial_;
    bool running_ = false;
    int towerView_ = -1;
    double towerDefaultFov_ = 0.0;
    std::vector<FgFrame> frames_;
    std::vector<FgTowerSet> sets_;
};

// The first of `frames` from `from` on that drew the tower at `tower`; -1 if none.
std::ptrdiff_t FirstFrameAt(const std::vector<FgFrame>& frames, const SimPosition& tower,
                            std::size_t from = 0);
// The link writes degrees and feet with more digits than this tells apart.
bool SameTower(const SimPosition& a, const SimPosition& b);

// Lines of FlightGear's log that record a Nasal run from a socket: those the
// checks sent (with kCheckNasalEof as their end marker) and all others.
struct NasalRuns {
    int byTheChecks = 0;
    int byOthers = 0;
};
std::optional<NasalRuns> CountNasalRuns(const std::string& fgfsLog);

// FlightGear's own ground (metres above sea level) under each point, from
// geodinfo; NaN where it has no scenery. Nothing when the Nasal did not run.
std::optional<std::vector<double>> FgGroundMetres(FgProbe& probe,
                                                  const std::vector<SimPosition>& points);

} // namespace tessarin::flightgear
