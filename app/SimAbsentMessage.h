#pragma once

#include <string>

namespace tessarin {

// "FSが起動していません。" (or first, the whole of a message that begins with
// it), then where Tessarin looked for the simulator and how to start one
// there: FlightGear's fast property server, or the demo simulator.
std::string SimAbsentMessage(const std::string& firstLines, const std::string& host, int port);

} // namespace tessarin
