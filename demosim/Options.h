#pragma once

#include <string>
#include <vector>

// The demo simulator's command line.
namespace tessarin::demosim {

struct Options {
    int port = 5401;
    int frameMs = 0; // 0: answer at once
    bool allowNasal = false;
    // Answers as Tessarin's FlightGear add-on does (--addon, any value).
    bool addon = false;
    bool help = false;
};

struct OptionsResult {
    Options options;
    std::string error; // empty when the command line was understood
};

// `args` without the program name. Accepts "--port N", "--port=N" and the
// same for --frame-ms, --allow-nasal-from-sockets, and --addon or
// --addon=ANYTHING (as FlightGear's --addon=DIR); port 0 takes any free
// port.
OptionsResult ParseOptions(const std::vector<std::string>& args);

// The text --help prints.
std::string HelpText();

} // namespace tessarin::demosim
