#include "demosim/Options.h"

#include <charconv>

namespace tessarin::demosim {

namespace {

bool ParseInt(const std::string& text, int lo, int hi, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

OptionsResult ParseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        if (arg == "--help" || arg == "-h") {
            result.options.help = true;
            continue;
        }
        if (arg == "--allow-nasal-from-sockets" && !hasValue) {
            result.options.allowNasal = true;
            continue;
        }
        if (arg == "--addon") {
            result.options.addon = true;
            continue;
        }
        int* target = nullptr;
        int lo = 0;
        int hi = 0;
        if (arg == "--port") {
            target = &result.options.port;
            hi = 65535;
        } else if (arg == "--frame-ms") {
            target = &result.options.frameMs;
            hi = 60000;
        } else {
            result.error = "unknown option: " + args[i];
            return result;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return result;
            }
            value = args[++i];
        }
        if (!ParseInt(value, lo, hi, *target)) {
            result.error =
                "bad value for " + arg + ": " + value + " (0.." + std::to_string(hi) + ")";
            return result;
        }
    }
    return result;
}

std::string HelpText() {
    return "Usage: tessarin-demosim [options]\n"
           "\n"
           "A demo flight simulator for Tessarin. It flies an airliner round Narita (RJAA)\n"
           "and serves FlightGear's property protocol (\"telnet\") on 127.0.0.1.\n"
           "\n"
           "Options:\n"
           "  --port N       TCP port to listen on (default 5401; 0 takes a free port)\n"
           "  --frame-ms N   answer only once every N milliseconds, as a slow simulator\n"
           "                 does (default 0: answer at once)\n"
           "  --allow-nasal-from-sockets\n"
           "                 serve the \"nasal\" command's terrain probe (geodinfo), as\n"
           "                 FlightGear does with this option\n"
           "  --addon[=DIR]  answer the requests of Tessarin's FlightGear add-on (terrain\n"
           "                 heights, smooth zoom) as FlightGear does with --addon=DIR\n"
           "  --help         show this text and exit\n"
           "\n"
           "Once listening it prints \"listening on 127.0.0.1:PORT\" on standard output.\n";
}

} // namespace tessarin::demosim
