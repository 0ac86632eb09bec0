#pragma once

#include <string>
#include <vector>

// The demo simulator's command line.
namespace tessarin::demosim {

struct Options {
    int port = 5401;
    int frameMs = 0; // 0: answer at once
    bool allowNasal = false;
    bool help = false;
};

struct OptionsResult {
    Options options;
    std::string error; // empty when the command line was understood
};

// `args` without the program name. Accepts "--port N", "--port=N" and the
// same for --frame-ms, and --allow-nasal-from-sockets; port 0 takes any free
// port.
OptionsResult ParseOptions(const std::vector<std::string>& args);

// The text --help prints.
std::string HelpText();

} // namespace tessarin::demosim
