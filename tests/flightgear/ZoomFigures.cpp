/*
 * Turns recorded frames, tower writes and sent moves into the zoom check's figures in two passes.
 * The first matches moves to frames in order and judges each drawn move in the frame it lands in:
 * ahead or behind, sightline, height above ground. The second measures how much of the view's
 * width the aircraft fills in the frames that belong to a move. The shown table links the two,
 * giving a move's index for a frame or -1.
 */
#include "tests/flightgear/ZoomFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace tessarin::flightgear {
namespace {

bool Same(const SimPosition& a, const SimPosition& b) {
    return SameTower(a, b);
}

constexpr double kFeetToMetres = 0.3048;
constexpr double kClearanceMetres = 2.0;

// Moves written before one frame and the next, of which only the last is drawn.
int ReplacedBeforeDrawn(const std::vector<FgTowerSet>& sets) {
    // Compares neighbours only, so three different towers written at 2.0 s count as two replaced.
    // Writing the same tower twice counts as none.
    int replaced = 0;
    for (std::size_t i = 0; i + 1 < sets.size(); ++i)
        if (sets[i].elapsedSec == sets[i + 1].elapsedSec && !Same(sets[i].tower, sets[i + 1].tower))
            ++replaced;
    return replaced;
}

} // namespace

ZoomFigures MeasureZoomGoals(const ZoomGoalInputs& in) {
    ZoomFigures out;
    out.moves = static_cast<int>(in.moves.size());
    out.replaced = ReplacedBeforeDrawn(in.towerSets);
    // Which move each frame shows: the one whose camera it draws, from the
    // frame it lands in on.
    std::vector<int> shown(in.frames.size(), -1);
    // Moves are matched in the order sent, each search starting at the previous landing. A move
    // never drawn leaves the start where it was, so later ones can still be found.
    std::size_t searchFrom = 0;
    for (std::size_t m = 0; m < in.moves.size(); ++m) {
        const SentMove& move = in.moves[m];
        const auto at = FirstFrameAt(in.frames, move.camera, searchFrom);
        char note[200];
        if (at < 0) {
            std::snprintf(note, sizeof note, "move %zu: %s, never drawn", m + 1,
                          move.longView ? "long" : "normal");
            out.notes.emplace_back(note);
            continue;
        }
        searchFrom = static_cast<std::size_t>(at);
        // Stops at the first frame with another tower, so a later return to the same place is not
        // credited to this move.
        for (std::size_t i = searchFrom;
             i < in.frames.size() && Same(in.frames[i].tower, move.camera); ++i)
            shown[i] = static_cast<int>(m);
        const FgFrame& f = in.frames[searchFrom];
        ++out.landed;
        out.longViews += move.longView ? 1 : 0;
        const bool ahead = f.EyeAhead();
        if (!move.towerPriority && move.leadMetres > 0.0) {
            ++out.plannedAhead;
            out.aheadAtLanding += ahead ? 1 : 0;
            // Counts the first two such moves that were drawn; one never drawn has already been
            // skipped.
            if (out.firstTwoPlanned < 2) {
                ++out.firstTwoPlanned;
                out.firstTwoAhead += ahead ? 1 : 0;
            }
        }
        if (!move.towerPriority) {
            ++out.sightlineAsked;
            out.sightlineChecked += !move.sightline.empty() && move.sightline != "unchecked";
        }
        // NaN marks a move without a recorded write, which keeps it out of the clearance figures.
        // With several writes of the same tower the last one's ground is used. A camera at 1000 ft
        // is at 304.8 m, so ground at 302.9 m leaves 1.9 m and counts as below.
        double ground = std::nan("");
        for (const FgTowerSet& set : in.towerSets)
            if (Same(set.tower, move.camera))
                ground = set.groundM;
        const double clearance = move.camera.AltFeet * kFeetToMetres - ground;
        if (!std::isnan(ground)) {
            out.lowestClearanceM = std::min(out.lowestClearanceM, clearance);
            out.belowClearance += clearance < kClearanceMetres ? 1 : 0;
        }
        std::snprintf(note, sizeof note,
                      "move %zu: %s view, lead %.0f m, landed at %.2f s %s, eye %.0f m off and "
                      "%.1f m above the ground, field of view %.2f, sightline %s",
                      m + 1, move.longView ? "long" : "normal", move.leadMetres, f.elapsedSec,
                      ahead ? "ahead" : "BEHIND", f.EyeDistanceMetres(), clearance, f.fovDeg,
                      move.sightline.empty() ? "(none)" : move.sightline.c_str());
        out.notes.emplace_back(note);
    }
    double firstShown = -1.0, lastShown = 0.0;
    int framesShown = 0;
    for (std::size_t i = 0; i < in.frames.size(); ++i) {
        if (shown[i] < 0)
            continue;
        const FgFrame& f = in.frames[i];
        if (f.viewNumber != in.towerView)
            continue;
        if (firstShown < 0)
            firstShown = f.elapsedSec;
        lastShown = f.elapsedSec;
        ++framesShown;
        // Taken before the limit test below, so frames at the widest view still show up here.
        out.widestFovDeg = std::max(out.widestFovDeg, f.fovDeg);
        const int kind = in.moves[static_cast<std::size_t>(shown[i])].longView ? 1 : 0;
        // At a limit the zoom has no room left to reach the wanted share, so such frames are left
        // out, not counted as misses.
        const bool atALimit =
            f.fovDeg <= in.narrowestFovDeg + 1e-3 || f.fovDeg >= in.towerDefaultFovDeg - 1e-3;
        const bool underGround = f.aglFt < 0.0;
        if (atALimit || underGround) {
            ++out.leftOut[kind];
            continue;
        }
        // Dividing by 360 instead of 180 gives half the angle in radians. A 10 m aircraft 100 m
        // away at 22.62 degrees sees a view 40 m wide, a share of 0.25.
        const double share = in.lengthMetres / (2.0 * f.EyeDistanceMetres() *
                                                std::tan(f.fovDeg * std::numbers::pi / 360.0));
        // Both ends belong to the band: a wanted share of 0.25 accepts 0.125 to 0.5.
        const bool inBand = share >= in.share / 2 && share <= in.share * 2;
        ++out.samples[kind];
        out.within[kind] += inBand ? 1 : 0;
        // The first frame of a move. Testing i == 0 first keeps shown[i - 1] in range.
        if (i == 0 || shown[i - 1] != shown[i]) {
            ++out.cutSamples;
            out.cutWithin += inBand ? 1 : 0;
        }
    }
    // Frames at 0, 1 and 2 s span two gaps, giving 1 s; with fewer than two frames the mean stays
    // 0.
    if (framesShown > 1)
        out.meanFrameSeconds = (lastShown - firstShown) / (framesShown - 1);
    return out;
}

} // namespace tessarin::flightgear
