#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// FlightGear's tower file of one airport, Airports/I/C/A/ICAO.twr.xml in a
// scenery folder: <PropertyList><tower><twr><lon/><lat/><elev-m/></twr>
// </tower></PropertyList>. FlightGear puts the airport's tower there instead
// of the first viewpoint of apt.dat, elev-m metres above the field.
namespace tessarin {

// FlightGear's tower files are a few hundred bytes; a larger file is not read.
inline constexpr std::size_t kTwrXmlLimit = 1024 * 1024;
// The largest elev-m taken, either way from the field.
inline constexpr double kTwrHeightLimitM = 10000;

struct TwrTower {
    double latDeg = 0;
    double lonDeg = 0;
    double heightM = 0; // elev-m: above the airport's elevation
};

// The tower of the first <twr> of the first <tower>, as FlightGear reads it;
// nothing when the text is not well-formed XML, has another root, is longer
// than kTwrXmlLimit, or lat or lon is missing, or when lat, lon or elev-m is
// no finite number within its range (+-90, +-180, +-kTwrHeightLimitM). A
// missing elev-m counts 0, as in FlightGear.
std::optional<TwrTower> ReadTwrXml(std::string_view text);

// The same, with why a file is refused, for the user (with the line where
// there is one).
struct TwrXmlReading {
    std::optional<TwrTower> tower;
    std::string reason; // empty with a tower
};
TwrXmlReading ReadTwrXmlWithReason(std::string_view text);

// The reason for a file over kTwrXmlLimit bytes.
std::string TwrXmlTooLarge();

// The ICAO code of a tower file's name ("PHNL.twr.xml" gives "PHNL"); empty
// when the name does not end in ".twr.xml" (in any case).
std::string TwrFileIcao(std::string_view fileName);

} // namespace tessarin
