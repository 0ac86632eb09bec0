#pragma once

#include "towers/AptDat.h"
#include "towers/TwrXml.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Tower spots made from FlightGear's airport data, and their record lines.
namespace tessarin {

struct FlightGearSpot {
    std::string icao;
    std::string name;  // bytes as in FlightGear's file
    std::string place; // the viewpoint's name, bytes as in the file
    double latDeg = 0;
    double lonDeg = 0;
    double altitudeFt = 0; // above sea level
};

// One spot per tower viewpoint of each airport, in file order. Where
// `towers` holds the airport's twr.xml, FlightGear puts its tower there
// instead of the first viewpoint; an airport with a twr.xml and no viewpoint
// gets one spot from it (without a place).
std::vector<FlightGearSpot> SpotsOfAirports(const std::vector<AptAirport>& airports,
                                            const std::map<std::string, TwrTower>& towers);

// The spot of a twr.xml alone: its airport's name and elevation when
// `airport` is given, else the ID as its name too and the position only (the
// height above the field counted from sea level).
FlightGearSpot SpotOfTower(const std::string& icao, const TwrTower& tower,
                           const AptAirport* airport);

// FlightGear's text (UTF-8 where the bytes form it, else Latin-1) as the data
// file can hold it: a character code page 932 cannot write is folded to its
// base Latin letters (FoldForCp932), "?" when it has none, and "," and ";",
// which would split the record or start a comment, become their full-width
// forms.
std::string DataFileText(std::string_view bytes);

// The record line (without its line end): an airport entry with ID, name,
// place, coordinate texts and the altitude in whole feet.
std::string FlightGearRecordLine(const FlightGearSpot& spot);

} // namespace tessarin
