#pragma once

#include <cstdint>
#include <string>

namespace tessarin {

// Shortens a path for the picker's selection label, whose fixed-pitch font
// shows a code page 932 byte as one unit: "/a/b/Long fol.../name". The width
// of a text is cp932::Width. A path within the limit comes back unchanged.
// When even ".../" + name does not fit, the end of that tail is kept, followed
// by "/", and the result still stays within the limit.
std::string ShortenPathForDisplay(const std::string& path, std::int16_t limit);

} // namespace tessarin
