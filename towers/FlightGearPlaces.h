#pragma once

#include <functional>
#include <string>
#include <vector>

// Where FlightGear keeps its airport data on this machine, and what kind of
// FlightGear file the user picked.
namespace tessarin {

enum class FlightGearFileKind {
    None,   // neither: perhaps a Tessarin import file
    AptDat, // apt.dat, plain or gzip, whatever it is called
    TwrXml, // one airport's twr.xml: its whole Airports folder is imported
};

// Looks at the file's content: the apt.dat start lines (unpacked first when
// the file is gzip data), or a twr.xml property list with a tower position.
FlightGearFileKind DetectFlightGearFile(const std::string& path);

// The folder whose twr.xml files an import of one of them takes: the
// Airports folder above I/C/A/ICAO.twr.xml when the file lies in that
// layout, else the file's own folder.
std::string TwrImportFolder(const std::string& twrPath);

// The environment as a function of the variable's name (null: not set).
using EnvLookup = std::function<const char*(const char*)>;

// Debian's FlightGear data folder, used when FG_ROOT is not set.
inline constexpr const char* kDefaultFlightGearRoot = "/usr/share/games/flightgear";

struct FlightGearPlaces {
    // Searched in this order for Airports/I/C/A/ICAO.twr.xml; the first
    // folder that holds an airport's file wins, as in FlightGear.
    std::vector<std::string> sceneryFolders;
    // For an import of twr.xml files: the apt.dat files that may give names
    // and elevations; the first that exists is read.
    std::vector<std::string> aptDatFiles;
};

// FlightGear's scenery folders in its own order: each of FG_SCENERY
// (separated by ":"), the TerraSync folder (FG_HOME, else ~/.fgfs), then the
// data folder's Scenery. The data folder is the one that holds the picked
// apt.dat's Airports folder, else FG_ROOT, else kDefaultFlightGearRoot; for a
// twr.xml folder inside a data folder's Scenery/Airports, that data folder
// comes first for apt.dat.
FlightGearPlaces FlightGearPlacesFor(FlightGearFileKind kind, const std::string& path,
                                     const EnvLookup& env);
// The same from this process's environment.
FlightGearPlaces FlightGearPlacesFor(FlightGearFileKind kind, const std::string& path);

} // namespace tessarin
