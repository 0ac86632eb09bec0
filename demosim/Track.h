#pragma once

#include "demosim/Airport.h"

#include <cstddef>
#include <deque>

// The aircraft's recent track for the map: a point every few tens of metres,
// the oldest dropped first; a jump (a client moving the aircraft) starts afresh.
namespace tessarin::demosim {

class Track {
public:
    static constexpr std::size_t kMaxPoints = 3000;
    static constexpr double kSpacingM = 60.0;
    static constexpr double kJumpM = 5000.0;

    void Add(LatLon p);
    const std::deque<LatLon>& Points() const { return points_; }

private:
    std::deque<LatLon> points_;
};

} // namespace tessarin::demosim
