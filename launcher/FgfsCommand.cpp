/*
 * Turns a parsed request and the probed machine into one program call. An fgfs argument list is
 * built in a fixed order, and only at the end is it split into program and arguments, so a session
 * bus runner can be put in front without touching the rest.
 */
#include "launcher/FgfsCommand.h"

namespace tessarin::launcher {

// Built on the first call and kept; LaunchHelpText prints the same list, so a change here shows in
// the help too.
const std::vector<std::string>& SoftwareRenderingOptions() {
    static const std::vector<std::string> options = {
        "--disable-random-objects",
        "--disable-random-vegetation",
        "--disable-random-buildings",
        "--disable-clouds",
        "--disable-clouds3d",
        "--fog-fastest",
        "--disable-ai-models",
        "--disable-ai-traffic",
        "--prop:/sim/rendering/shader-effects=false",
        "--geometry=640x480",
    };
    return options;
}

std::string TelnetOption(const std::string& host, int port) {
    // The long form serves requests at up to 30 a second; "--telnet=PORT"
    // only at 5.
    return "--telnet=socket,bi,30," + host + "," + std::to_string(port) + ",tcp";
}

ProgramCall BuildFgfsCall(const LaunchRequest& request, const LaunchMachine& machine) {
    ProgramCall call;
    std::vector<std::string> fgfs = {machine.fgfs};
    fgfs.insert(fgfs.end(), request.passOn.begin(), request.passOn.end());
    if (machine.softwareRendering) {
        const auto& soft = SoftwareRenderingOptions();
        fgfs.insert(fgfs.end(), soft.begin(), soft.end());
        // The caller puts these pairs over the inherited environment, so adding one here would
        // replace the user's driver.
        if (!machine.galliumDriverSet)
            call.environment.emplace_back("GALLIUM_DRIVER", "softpipe");
    }
    fgfs.push_back("--aircraft=" +
                   (request.aircraft.empty() ? std::string(kDefaultAircraft) : request.aircraft));
    // With neither a requested nor an installed airport, no --airport is passed.
    const std::string& airport = request.airport.empty() ? machine.airport : request.airport;
    if (!airport.empty())
        fgfs.push_back("--airport=" + airport);
    fgfs.push_back("--addon=" + machine.addonFolder);
    fgfs.push_back(TelnetOption(machine.host, machine.port));

    if (machine.sessionBusRunner.empty()) {
        call.program = fgfs.front();
        call.args.assign(fgfs.begin() + 1, fgfs.end());
    } else {
        call.program = machine.sessionBusRunner;
        // Gives "dbus-run-session -- fgfs --aircraft=ufo ...": the "--" keeps the runner from
        // reading fgfs options as its own.
        call.args = {"--"};
        call.args.insert(call.args.end(), fgfs.begin(), fgfs.end());
    }
    return call;
}

} // namespace tessarin::launcher
