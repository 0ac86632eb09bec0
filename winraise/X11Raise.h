#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Raising another program's window on an X11 desktop through the window
// manager (EWMH _NET_ACTIVE_WINDOW). Without an X11 display nothing happens.
namespace tessarin::x11 {

// True when WM_CLASS, the property's bytes "instance\0class\0", names
// windowClass as its instance or its class.
bool WmClassMatches(const std::string& wmClassBytes, const std::string& windowClass);

// Top-level windows whose WM_CLASS matches, on the display named by
// $DISPLAY; empty when there is no display or no such window.
std::vector<std::uint32_t> FindWindowsByClass(const std::string& windowClass);

// Asks the window manager to activate the first such window (and raises it
// directly when no EWMH window manager runs). False when there was nothing
// to raise or no display.
bool RaiseWindowByClass(const std::string& windowClass);

} // namespace tessarin::x11
