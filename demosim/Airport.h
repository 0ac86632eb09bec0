#pragma once

#include <array>

// The airport the demo aircraft flies around: Narita (RJAA), with the runway
// thresholds and the tower viewpoint FlightGear's scenery data gives.
namespace tessarin::demosim {

struct LatLon {
    double lat = 0.0;
    double lon = 0.0;
};

struct RunwayEnd {
    const char* ident;
    LatLon threshold;
};

struct Runway {
    RunwayEnd low;  // the end a take-off toward the higher heading starts from
    RunwayEnd high; // the opposite end
    double widthM;
};

struct Airport {
    const char* icao;
    const char* name;
    double elevationFt;
    LatLon tower;
    // FlightGear puts the tower eye this far above the field elevation.
    double towerHeightFt;
    std::array<Runway, 2> runways;

    double TowerAltitudeFt() const { return elevationFt + towerHeightFt; }
};

const Airport& Narita();

} // namespace tessarin::demosim
