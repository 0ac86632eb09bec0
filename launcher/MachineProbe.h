#pragma once

#include "launcher/FgfsCommand.h"

#include <string>
#include <vector>

// What the launcher looks at on this machine before it starts FlightGear.
namespace tessarin::launcher {

// The environment the launcher reads, at start.
struct LaunchEnvironment {
    std::string fgfs;      // $FGFS: FlightGear's program, when set
    std::string fgRoot;    // $FG_ROOT
    std::string fgHome;    // $FG_HOME
    std::string fgScenery; // $FG_SCENERY, folders separated by ':'
    std::string home;      // $HOME
    std::string path;      // $PATH
    std::string display;   // $DISPLAY
    std::string waylandDisplay;
    std::string sessionBus; // $DBUS_SESSION_BUS_ADDRESS
    std::string galliumDriver;
    std::string libglAlwaysSoftware;
};

LaunchEnvironment ReadLaunchEnvironment();

// Debian's FlightGear data, when FG_ROOT does not say.
inline constexpr const char* kDebianFgRoot = "/usr/share/games/flightgear";
inline constexpr const char* kDebianFgfs = "/usr/games/fgfs";

// FlightGear's own folder for the user: $FG_HOME, else ~/.fgfs.
std::string FlightGearHome(const LaunchEnvironment& env);

// Where FlightGear looks for scenery: $FG_SCENERY's folders, TerraSync in
// FlightGear's home, the data folder's Scenery.
std::vector<std::string> SceneryFolders(const LaunchEnvironment& env);

// An airport whose scenery is here: one with runway thresholds in the
// Airports folder of a scenery folder that holds terrain. Honolulu, then
// Keflavik (the two of Debian's base scenery) when there, else the first by
// name; empty when none is found.
std::string InstalledAirport(const std::vector<std::string>& sceneryFolders);

// A device node of a GPU under devRoot (normally /dev): dri/card*,
// dri/renderD*, nvidia0.
bool HasHardwareRenderer(const std::string& devRoot);

// The first executable `name` in the ':'-separated folders; empty when none.
std::string FindOnPath(const std::string& name, const std::string& path);

// FlightGear's program: $FGFS, else fgfs on the PATH, else Debian's /usr/games/fgfs
// (not on every user's PATH).
std::string FlightGearProgram(const LaunchEnvironment& env);

// The machine as the launcher starts FlightGear on it; host and port come
// from the user's settings.
LaunchMachine ProbeMachine(const LaunchEnvironment& env, const std::string& addonFolder,
                           const std::string& host, int port, const std::string& devRoot);

} // namespace tessarin::launcher
