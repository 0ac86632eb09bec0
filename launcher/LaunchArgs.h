#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of tessarin-flightgear: its own options, and everything
// else for FlightGear as given.
namespace tessarin::launcher {

struct LaunchRequest {
    bool help = false;
    // Empty: the launcher's default.
    std::string airport;
    std::string aircraft;
    // For fgfs, in the order given.
    std::vector<std::string> passOn;
};

struct LaunchArgsResult {
    std::optional<LaunchRequest> request;
    // Why there is none, for the usage message.
    std::string error;
};

// args: the arguments after the program name. --airport and --aircraft take
// their value after "=" or as the next argument.
LaunchArgsResult ParseLaunchArgs(const std::vector<std::string>& args);

} // namespace tessarin::launcher
