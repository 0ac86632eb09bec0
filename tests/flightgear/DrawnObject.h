#pragma once

#include <QImage>

#include <optional>

namespace tessarin::flightgear {

// Where FlightGear drew something in a picture of the display taken with
// terrain, models and clouds switched off: then the sky is the same colour
// along each row of FlightGear's window, and what differs from its row is
// the aircraft.
struct DrawnObject {
    // The centre of the differing pixels, from the window's centre, as
    // shares of the window's width and height (-0.5 .. 0.5).
    double x = 0.0;
    double y = 0.0;
    int pixels = 0;
};

// The window is the bounding box of the pixels that are not black (the
// display's background). Nothing when no window or nothing on it is found.
std::optional<DrawnObject> FindDrawnObject(const QImage& display);

// The share of what `alone` shows drawn (as above) that `withScenery`, the
// same view moments later with the scenery drawn too, shows in the same
// colour at the same place or a pixel beside it: near 1 when the aircraft is seen in front of the
// scenery, near 0 when the ground or a building hides it. Nothing when
// `alone` shows nothing drawn or the pictures differ in size.
std::optional<double> ShareStillSeen(const QImage& alone, const QImage& withScenery);

} // namespace tessarin::flightgear
