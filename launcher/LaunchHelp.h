#pragma once

#include <string>

namespace tessarin::launcher {

// What tessarin-flightgear --help prints. addonFolder: the installed add-on
// this program would load.
std::string LaunchHelpText(const std::string& addonFolder);

// The short usage after a wrong command line.
std::string LaunchUsage();

} // namespace tessarin::launcher
