#pragma once

#include "demosim/Airport.h"

#include <vector>

// The moving map's view: a centre and a scale that keep the given points
// (aircraft, tower eye, airport) on the map with a margin.
namespace tessarin::demosim {

struct MapView {
    LatLon centre;
    double metresPerPixel = 1.0;
};

struct MapPoint {
    double x = 0.0;
    double y = 0.0;
};

MapView FitMap(const std::vector<LatLon>& points, int width, int height, double minHalfRangeM,
               double marginPx);

// Screen position of `p` on a map of the given size.
MapPoint ToMap(const MapView& view, LatLon p, int width, int height);

// Eases `from` toward `to` by the fraction `k` (0..1), for smooth zooming.
MapView Ease(const MapView& from, const MapView& to, double k);

} // namespace tessarin::demosim
