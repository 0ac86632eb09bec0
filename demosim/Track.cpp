#include "demosim/Track.h"

#include "demosim/LocalFrame.h"

#include <cmath>

namespace tessarin::demosim {

void Track::Add(LatLon p) {
    if (!std::isfinite(p.lat) || !std::isfinite(p.lon)) {
        return;
    }
    if (!points_.empty()) {
        EastNorth d = LocalFrame(points_.back()).ToLocal(p);
        double moved = std::hypot(d.east, d.north);
        if (moved < kSpacingM) {
            return;
        }
        if (moved > kJumpM) {
            points_.clear();
        }
    }
    points_.push_back(p);
    if (points_.size() > kMaxPoints) {
        points_.pop_front();
    }
}

} // namespace tessarin::demosim
