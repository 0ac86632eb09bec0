#pragma once

#include "towers/FlightGearPlaces.h"

#include <functional>
#include <string>
#include <vector>

// The places a FlightGear user picks data from, listed before the volumes in
// the picker's drive list. FlightGear keeps its scenery in hidden folders
// (~/.fgfs/TerraSync), which the folder list never shows.
namespace tessarin {

// True when the folder exists and can be listed.
using FolderTest = std::function<bool(const std::string&)>;

// In this order, each once and only where the test passes: the home folder
// ($HOME), $FG_HOME/TerraSync (FG_HOME unset: ~/.fgfs/TerraSync), every folder
// of $FG_SCENERY (separated by ":"), then the data folder's Airports and
// Scenery ($FG_ROOT, unset: kDefaultFlightGearRoot). Relative entries are
// left out: they would depend on the folder the program runs in.
std::vector<std::string> PickerPlaces(const EnvLookup& env, const FolderTest& isFolder);

// The same from this process's environment and file system.
std::vector<std::string> PickerPlaces();

} // namespace tessarin
