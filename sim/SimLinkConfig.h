#pragma once

#include "settings/AppSettings.h"

#include <string>

namespace tessarin {

// Where the simulator's property server is and how the link treats it. Read
// from the settings file's [SIMULATOR] section, which the options dialog edits.
struct SimLinkConfig {
    std::string host = "127.0.0.1";
    int port = 5401;
    // Longest wait for a poll's answer before the simulator counts as absent.
    int timeoutMs = 3000;
    // WM_CLASS instance or class of the simulator's main window.
    std::string windowClass = "tessarin-demosim";
    // Select FlightGear's "Tower View" when the tower is moved (SELECTVIEW 1).
    bool selectView = true;
};

// The section's keys HOST, PORT, TIMEOUT, WINDOWCLASS and SELECTVIEW (0 or 1),
// checked as the settings load checks them; a key that is missing or of no
// use (or a file that cannot be read) keeps its default.
SimLinkConfig LoadSimLinkConfig(const std::string& settingsPath);

// The defaults with the record's keys of the section in their place.
SimLinkConfig SimLinkConfigFrom(const AppSettings& settings);

// The same from the settings text already in memory.
SimLinkConfig SimLinkConfigFromText(const std::string& text);

} // namespace tessarin
