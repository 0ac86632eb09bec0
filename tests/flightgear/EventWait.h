#pragma once

#include <chrono>
#include <functional>

namespace tessarin::flightgear {

// Runs the event loop (blocking in it, as the program's own loop does) until
// pred() holds or the deadline passes; pred()'s final value.
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline);

} // namespace tessarin::flightgear
