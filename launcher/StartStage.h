#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a start of FlightGear is, and the lines in which tessarin-flightgear
// tells it on its standard output (the main window reads them):
//   tessarin-flightgear: <stage> (<seconds> s)[: <detail>]
namespace tessarin::launcher {

enum class StartStage {
    Starting,       // fgfs runs; its property server does not listen yet
    LoadingScenery, // the property server answers; the flight has not begun
    Ready,          // scenery loaded and the flight model running
    Ended           // fgfs ended (before it was ready, or after)
};

inline constexpr std::string_view kLinePrefix = "tessarin-flightgear: ";

std::string_view StageWord(StartStage stage);

std::string StageLine(StartStage stage, long long seconds, std::string_view detail);

struct StageReport {
    StartStage stage = StartStage::Starting;
    long long seconds = 0;
    std::string detail;
};

// Nothing for a line that is not a stage line.
std::optional<StageReport> ParseStageLine(std::string_view line);

// FlightGear's start as its property server shows it: the splash screen's
// text while it loads, ready once both flags are true.
struct StartProperties {
    std::string splashText;    // /sim/startup/splash-progress-text
    std::string sceneryLoaded; // /sim/sceneryloaded
    std::string fdmReady;      // /sim/fdm-initialized
};

// The properties asked for, in the order of StartProperties.
inline constexpr std::string_view kStartPaths[] = {"/sim/startup/splash-progress-text",
                                                   "/sim/sceneryloaded", "/sim/fdm-initialized"};

StartStage StageOf(const StartProperties& p);

} // namespace tessarin::launcher
