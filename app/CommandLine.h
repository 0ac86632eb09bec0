#pragma once

#include "app/WorkFolder.h"

#include <string>
#include <vector>

// The options that answer on the terminal and end before any window opens.
// Every other argument is left to the rest of the program (Qt takes its own,
// such as -platform).
namespace tessarin {

enum class CommandLineAction { Start, Help, Version };

// args: the arguments after the program name. The first of --help, -h and
// --version decides.
CommandLineAction ParseCommandLine(const std::vector<std::string>& args);

std::string VersionText();

// Usage, with the folder this start would work in and why.
std::string HelpText(const WorkFolderChoice& choice);

} // namespace tessarin
