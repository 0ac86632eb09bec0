#pragma once

#include <string>

namespace tessarin {

// "FSが起動していません。" (or first, the whole of a message that begins with
// it), then where Tessarin looked for the simulator and how to start one
// there: FlightGear's fast property server with Tessarin's add-on from
// addonFolder, tessarin-flightgear (which does that here), or the demo simulator.
std::string SimAbsentMessage(const std::string& firstLines, const std::string& host, int port,
                             const std::string& addonFolder);

// The simulator is connected but has not answered within timeoutMs: it is
// slow, not missing. Says so, names TIMEOUT and where to change it, and keeps
// the lines after the first line of firstLines (what the command adds).
std::string SimSilentMessage(const std::string& firstLines, const std::string& host, int port,
                             int timeoutMs);

} // namespace tessarin
