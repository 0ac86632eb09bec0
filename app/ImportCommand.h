#pragma once

#include <optional>
#include <ostream>

namespace tessarin {

// "tessarin --import FILE": the File menu's import without a window, into
// the data file that merrowe.ini in the current folder names. Takes the same
// files as the menu (Tessarin import files, apt.dat, a twr.xml's folder),
// asks nothing and prints the closing message. Runs before the program
// looks for a display or for another instance.
//
// The exit code when the arguments ask for it (0 done, 1 failed, 2 wrong
// arguments); nothing for any other command line.
std::optional<int> RunImportCommand(int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err);

} // namespace tessarin
