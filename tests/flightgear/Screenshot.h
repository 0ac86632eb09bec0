#pragma once

#include <string>

namespace tessarin::flightgear {

// Saves the whole display as <TESSARIN_SCREENSHOTS>/<name>.png with
// ImageMagick's import. An empty text when saved (or when no folder is set:
// then nothing is saved), else why not.
std::string SaveScreenshot(const std::string& name);

// Where SaveScreenshot saves <name>.
std::string ScreenshotPath(const std::string& name);

} // namespace tessarin::flightgear
