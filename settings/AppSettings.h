#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessarin {

// The program's settings, one field per key of merrowe.ini, in declared order.
struct AppSettings {
    std::string FILENAME;        // [DATAFILE]
    std::string IMPEXT;          // [DATAFILE]
    std::int16_t STTSELECT = 0;  // [DEFAULT]
    std::int32_t WINDOWTOP = 0;  // [DEFAULT]
    std::int32_t WINDOWLEFT = 0; // [DEFAULT]
    std::int16_t WINDOWMODE = 0; // [DEFAULT]
    std::int16_t FSSETFOCUS = 0; // [DEFAULT]
    std::int16_t DEBUGMODE = 0;  // [DEBUG]
    std::int32_t VIEWINT = 0;    // [ORVANECHANGE]
    std::int16_t VIEWCUTDIST = 0;
    std::int32_t VIEWCUTALT = 0;
    std::int16_t VIEWMINDIST = 0;
    std::int32_t GNDMINALT = 0;
    std::int32_t GNDPLUSALT = 0;
    std::int16_t OFFSETDIST = 0;
    std::int16_t LONGVIEWRATE = 0;
    std::int32_t LONGVIEWINT = 0;
    // Optional keys of [ORVANECHANGE]; a file without them keeps these.
    std::int16_t AUTOZOOM = 1;    // 1: the zoom follows the aircraft's distance
    std::int16_t ZOOMSHARE = 25;  // percent of the view's width the aircraft spans
    // The aircraft's reference length, feet; 0: the length the simulator
    // gives for its aircraft, kZoomLengthFallback when it gives none.
    std::int16_t ZOOMLENGTH = 0;
    // Keys of [SIMULATOR]; nothing while the file lacks the key, so that the
    // link's own default stands.
    std::optional<std::string> HOST;
    std::optional<std::int32_t> PORT;
    std::optional<std::int32_t> TIMEOUT; // milliseconds
    std::optional<std::string> WINDOWCLASS;
    std::optional<std::int16_t> SELECTVIEW;
};

// The zoom's length when neither the settings nor the simulator give one, feet.
inline constexpr std::int16_t kZoomLengthFallback = 100;

inline constexpr const char* kSettingsFileName = "merrowe.ini";
inline constexpr std::int16_t kDebugModeOn = 324;

} // namespace tessarin
