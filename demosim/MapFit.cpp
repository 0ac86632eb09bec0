#include "demosim/MapFit.h"

#include "demosim/LocalFrame.h"

#include <algorithm>
#include <cmath>

namespace tessarin::demosim {

MapView FitMap(const std::vector<LatLon>& points, int width, int height, double minHalfRangeM,
               double marginPx) {
    MapView view;
    if (points.empty()) {
        return view;
    }
    double minLat = points[0].lat;
    double maxLat = minLat;
    double minLon = points[0].lon;
    double maxLon = minLon;
    for (const LatLon& p : points) {
        minLat = std::min(minLat, p.lat);
        maxLat = std::max(maxLat, p.lat);
        minLon = std::min(minLon, p.lon);
        maxLon = std::max(maxLon, p.lon);
    }
    view.centre = {(minLat + maxLat) / 2.0, (minLon + maxLon) / 2.0};
    LocalFrame frame(view.centre);
    EastNorth corner = frame.ToLocal({maxLat, maxLon});
    double halfEast = std::max(std::abs(corner.east), minHalfRangeM);
    double halfNorth = std::max(std::abs(corner.north), minHalfRangeM);
    double usableW = std::max(1.0, width / 2.0 - marginPx);
    double usableH = std::max(1.0, height / 2.0 - marginPx);
    view.metresPerPixel = std::max(halfEast / usableW, halfNorth / usableH);
    return view;
}

MapPoint ToMap(const MapView& view, LatLon p, int width, int height) {
    EastNorth local = LocalFrame(view.centre).ToLocal(p);
    return {width / 2.0 + local.east / view.metresPerPixel,
            height / 2.0 - local.north / view.metresPerPixel};
}

MapView Ease(const MapView& from, const MapView& to, double k) {
    k = std::clamp(k, 0.0, 1.0);
    MapView out;
    out.centre = {from.centre.lat + (to.centre.lat - from.centre.lat) * k,
                  from.centre.lon + (to.centre.lon - from.centre.lon) * k};
    // Zoom evenly in the logarithm, so zooming in and out feel alike.
    out.metresPerPixel =
        std::exp(std::log(from.metresPerPixel) +
                 (std::log(to.metresPerPixel) - std::log(from.metresPerPixel)) * k);
    return out;
}

} // namespace tessarin::demosim
