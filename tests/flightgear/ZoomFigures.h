#pragma once

#include "sim/SimPosition.h"
#include "tests/flightgear/FgListener.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessarin::flightgear {

// A tower move Tessarin sent while the mode was on, with what its step said.
struct SentMove {
    SimPosition camera;
    bool longView = false;
    bool towerPriority = false;
    double leadMetres = 0.0;
    std::string sightline;
};

struct ZoomGoalInputs {
    std::vector<FgFrame> frames; // FlightGear's, from the mode's switch-on to its end
    std::vector<FgTowerSet> towerSets;
    std::vector<SentMove> moves;
    int towerView = -1;
    double towerDefaultFovDeg = 0.0;
    double narrowestFovDeg = 1.0;
    double lengthMetres = 0.0;
    double share = 0.0; // of the view's width
};

struct ZoomFigures {
    // Per view kind, [0] normal and [1] long: samples that count, those in
    // [s/2, 2s], and those left out (at a limit or under the ground).
    int samples[2] = {0, 0};
    int within[2] = {0, 0};
    int leftOut[2] = {0, 0};
    int moves = 0;
    int landed = 0;    // moves FlightGear drew
    int longViews = 0; // of those landed
    int plannedAhead = 0;
    int aheadAtLanding = 0;
    int firstTwoAhead = 0; // of the first two moves planned ahead
    int firstTwoPlanned = 0;
    // Frames a move lands in that count as samples, and those in [s/2, 2s]:
    // the cut came with its zoom.
    int cutSamples = 0;
    int cutWithin = 0;
    int sightlineAsked = 0; // lead moves
    int sightlineChecked = 0;
    int replaced = 0; // moves written that no frame drew
    int belowClearance = 0;
    double lowestClearanceM = 1e9;
    double widestFovDeg = 0.0;
    double meanFrameSeconds = 0.0;
    std::vector<std::string> notes; // one line per move, for the log

    double Percent(int part, int whole) const { return whole ? 100.0 * part / whole : 0.0; }
};

// The camera rules as FlightGear drew them: every figure from its own
// frames, the moves only telling which camera was which kind.
ZoomFigures MeasureZoomGoals(const ZoomGoalInputs& in);

} // namespace tessarin::flightgear
