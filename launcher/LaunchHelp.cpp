/*
 * Builds the texts the launcher prints about itself: a one-line usage and the full help that
 * begins with it. The full text is fixed but for two parts filled in at run time, the add-on
 * folder and the software rendering options. Nothing is printed here; main sends the usage to the
 * standard error after a wrong command line and the help to the standard output.
 */
#include "launcher/LaunchHelp.h"

#include "launcher/FgfsCommand.h"

namespace tessarin::launcher {

std::string LaunchUsage() {
    return "Usage: tessarin-flightgear [--airport=ICAO] [--aircraft=NAME] [FGFS-OPTION...]\n";
}

// The folder is only shown, not looked up, so the help works even where the add-on is not
// installed.
std::string LaunchHelpText(const std::string& addonFolder) {
    std::string soft;
    // Read from the list BuildFgfsCall uses, so the help names the options that are really passed.
    // Each gets its own line, indented by four spaces.
    for (const std::string& o : SoftwareRenderingOptions())
        soft += "    " + o + "\n";
    // The other facts are typed in by hand: the telnet form, the default aircraft, the search
    // order for fgfs and the stage lines repeat what TelnetOption, kDefaultAircraft,
    // FlightGearProgram and StageLine do, and have to be changed along with them.
    return LaunchUsage() +
           "\n"
           "Starts FlightGear for Tessarin and tells how far its start has come.\n"
           "\n"
           "FlightGear (fgfs: $FGFS, else fgfs on the PATH, else /usr/games/fgfs) is\n"
           "started with\n"
           "  --addon=" +
           addonFolder +
           "\n"
           "      Tessarin's FlightGear add-on (terrain heights, smooth zoom), installed\n"
           "      with Tessarin;\n"
           "  --telnet=socket,bi,30,HOST,PORT,tcp\n"
           "      FlightGear's property server where Tessarin looks for it: HOST and PORT\n"
           "      of the [SIMULATOR] section of the merrowe.ini Tessarin uses (the\n"
           "      current folder's, else $TESSARIN_HOME's, else\n"
           "      ~/.local/share/tessarin's; see tessarin --help). Change the port in\n"
           "      Tessarin's options dialog, not here.\n"
           "\n"
           "Options:\n"
           "  --airport=ICAO   the airport to start at; by default one whose scenery is\n"
           "                   installed (PHNL with Debian's FlightGear data)\n"
           "  --aircraft=NAME  the aircraft; by default the ufo\n"
           "  -h, --help       show this help and end\n"
           "Every other option goes to fgfs as it is given, before the launcher's own\n"
           "(FlightGear takes the first of repeated options). FlightGear's own home\n"
           "folder is $FG_HOME (by default ~/.fgfs); its log is fgfs.log there.\n"
           "\n"
           "Without a hardware renderer (no /dev/dri/card*, /dev/dri/renderD* or\n"
           "/dev/nvidia0, or LIBGL_ALWAYS_SOFTWARE=1) FlightGear runs with Mesa's\n"
           "softpipe (GALLIUM_DRIVER=softpipe, unless GALLIUM_DRIVER is set) and with\n" +
           soft +
           "Without a session bus (DBUS_SESSION_BUS_ADDRESS) it runs in\n"
           "dbus-run-session. It needs a display.\n"
           "\n"
           "On its standard output it tells where the start is, one line each:\n"
           "  tessarin-flightgear: starting (0 s): the command\n"
           "  tessarin-flightgear: loading scenery (N s): what FlightGear reports\n"
           "  tessarin-flightgear: ready (N s): FlightGear flies; Tessarin can move its\n"
           "                                   tower view\n"
           "  tessarin-flightgear: ended (N s): FlightGear ended\n"
           "FlightGear's own output goes to the standard error. The program ends when\n"
           "FlightGear ends, with its status; ending the program (Ctrl+C) ends\n"
           "FlightGear. Tessarin's menu File > Start FlightGear runs it.\n";
}

} // namespace tessarin::launcher
