#pragma once

namespace tessarin {

// The international foot, exactly. (The simulator's raw altitudes use their
// own rounded factors: see sim/RawScales.h.)
inline constexpr double kMetresPerFoot = 0.3048;

} // namespace tessarin
