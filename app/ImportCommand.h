#pragma once

#include "app/WorkFolder.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessarin {

// "tessarin --import FILE": the File menu's import without a window, into
// the data file that merrowe.ini of the work folder names (the folder a start
// would work in, entered as a start enters it; FILE is taken from the start
// folder). Takes the same files as the menu (Tessarin import files, apt.dat,
// a twr.xml's folder), asks nothing and prints the closing message. Runs
// before the program looks for a display or for another instance.
//
// args: the arguments after the program name. The exit code when they ask
// for the import (0 done, 1 failed, 2 wrong arguments); nothing otherwise.
// useLanguage runs once the work folder is entered and before anything is
// printed: it puts the texts into the language its settings and the locale
// choose, as for the window.
std::optional<int> RunImportCommand(const std::vector<std::string>& args,
                                    const WorkFolderChoice& folder,
                                    const std::string& defaultsFolder, std::ostream& out,
                                    std::ostream& err,
                                    const std::function<void()>& useLanguage = {});

// True when the arguments ask for the import.
bool IsImportCommand(const std::vector<std::string>& args);

} // namespace tessarin
