#pragma once

#include <optional>
#include <string>
#include <string_view>

// Asking FlightGear for the height of its terrain at a point, through the
// property server's "nasal" command (allowed only when FlightGear runs with
// --allow-nasal-from-sockets). The Nasal code stores what geodinfo() gives
// in a property, and a get of that property brings it back.
namespace tessarin::props {

// Where the answer is kept inside the simulator.
inline constexpr std::string_view kTerrainProbePath = "/tessarin/terrain-probe";

// The code as it goes between "nasal" and the end marker, on one line:
// `var g = geodinfo(LAT, LON); setprop("/tessarin/terrain-probe", g == nil ?
// "terrain nil" : sprintf("terrain %.3f", g[0]));`
// Nothing for a point off the globe (beyond +-90/+-180, or not a number).
std::optional<std::string> TerrainProbeCode(double latDeg, double lonDeg);

// The whole request: "nasal", the code, "##EOF##", then the get.
std::optional<std::string> TerrainProbeCommands(double latDeg, double lonDeg);

// A latitude within +-90 and a longitude within +-180 degrees.
bool OnGlobe(double latDeg, double lonDeg);

// A ground height, metres above sea level, that some place on Earth has.
bool PlausibleGroundMetres(double metres);

// What the first reply line to a probe says.
struct TerrainReply {
    enum class Kind {
        Height,   // metres above sea level in `metres`
        NoHeight, // no scenery there (geodinfo gave nil)
        Refused,  // an error line (Nasal not allowed, or it failed); the get's
                  // own reply line still follows
        Unknown,  // not a reply to the probe at all
    };
    Kind kind = Kind::Unknown;
    double metres = 0.0;
};

// In data mode FlightGear 2020.3 writes "1" for a Nasal run that worked, with
// no line end, so the get's value follows on the same line; newer versions
// write nothing. Both forms are taken.
TerrainReply ParseTerrainReply(std::string_view line);

} // namespace tessarin::props
