#pragma once

#include "launcher/LaunchArgs.h"

#include <string>
#include <utility>
#include <vector>

// The call that starts FlightGear for Tessarin, as an argument vector: no
// shell ever reads it, so no value given by the user can change what runs.
namespace tessarin::launcher {

inline constexpr const char* kDefaultAircraft = "ufo";

// What the launcher found on this machine and in the user's settings.
struct LaunchMachine {
    std::string fgfs;        // FlightGear's program
    std::string addonFolder; // Tessarin's FlightGear add-on
    std::string host;        // where Tessarin looks for the property server
    int port = 0;
    // An airport whose scenery is installed; empty: FlightGear's own default.
    std::string airport;
    // No hardware renderer: Mesa's softpipe and the options that keep it usable.
    bool softwareRendering = false;
    // A GALLIUM_DRIVER the user set; it is kept.
    bool galliumDriverSet = false;
    // dbus-run-session when there is no session bus (fgfs needs one); empty
    // when there is one.
    std::string sessionBusRunner;
};

struct ProgramCall {
    std::string program;
    std::vector<std::string> args;
    // Set for the program on top of the launcher's own environment.
    std::vector<std::pair<std::string, std::string>> environment;
};

// What software rendering adds: the scenery's random objects, clouds, fancy
// fog and shaders cost seconds a frame in software; a small window keeps
// the frames few pixels.
const std::vector<std::string>& SoftwareRenderingOptions();

// The telnet option of FlightGear's fast property server on host:port.
std::string TelnetOption(const std::string& host, int port);

// The user's options first (FlightGear takes the first of repeated
// options, so they win over the software-rendering ones), then the aircraft,
// the airport, the add-on and the property server.
ProgramCall BuildFgfsCall(const LaunchRequest& request, const LaunchMachine& machine);

} // namespace tessarin::launcher
