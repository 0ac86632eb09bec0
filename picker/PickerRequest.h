#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessarin {

// Set up by the caller before the picker opens; holds the outcome afterwards.
struct PickerRequest {
    std::int16_t Mode = 0; // 0 folder, 1 existing file; 99 on return: cancelled
    std::string Path;      // start path on entry, the chosen path on return
    std::string Title;     // caption, and title of the picker's messages
    std::string Extension; // extension to list, without the dot; empty: all files
    // Further file names the list shows beside the extension's, with "*" and
    // "?" (the import's "apt.dat.gz", "*.twr.xml").
    std::vector<std::string> AlsoList;
    // Folders listed before the volumes in the drive list (PickerPlaces);
    // choosing one opens it, hidden or not. Those that cannot be listed are
    // left out.
    std::vector<std::string> Places;
};

inline constexpr std::int16_t kPickerFolder = 0;
inline constexpr std::int16_t kPickerFile = 1;
inline constexpr std::int16_t kPickerCancelled = 99;

} // namespace tessarin
