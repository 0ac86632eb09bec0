#pragma once

#include "settings/SettingsFault.h"

#include <string>

namespace tessarin {

// The message of a settings file that could not be read: the program's
// first line, then the file's full path, what could not be read (the line
// and the key, or what is wrong with the whole file), why the work folder
// could not be set up when it could not (folderProblem, empty when it was),
// and what the user can do about it.
std::string IniBrokenMessage(const std::string& fullPath, const SettingsFault& fault,
                             const std::string& folderProblem);

// The settings file's full path: path taken from the current folder.
std::string FullSettingsPath(const std::string& path);

} // namespace tessarin
