/*
 * Writes and reads the launcher's stage lines, and derives a stage from FlightGear's properties.
 * StageLine and ParseStageLine are two halves of one format and both take the stage's name from
 * StageWord, so a change to the format has to be made in both.
 */
#include "launcher/StartStage.h"

#include <charconv>

namespace tessarin::launcher {
namespace {

// The parser tries just these; a new stage needs an entry here and a word in StageWord.
constexpr StartStage kStages[] = {StartStage::Starting, StartStage::LoadingScenery,
                                  StartStage::Ready, StartStage::Ended};

// FlightGear writes a bool as "true"/"false", or as 1/0 when it was set as a number.
bool True(std::string_view v) {
    // Anything else is false, an empty reply included.
    return v == "true" || v == "1";
}

} // namespace

std::string_view StageWord(StartStage stage) {
    switch (stage) {
    case StartStage::Starting:
        return "starting";
    case StartStage::LoadingScenery:
        return "loading scenery";
    case StartStage::Ready:
        return "ready";
    case StartStage::Ended:
        return "ended";
    }
    return {};
}

// Ready after 42 seconds with detail "x" gives "tessarin-flightgear: ready (42 s): x".
std::string StageLine(StartStage stage, long long seconds, std::string_view detail) {
    std::string line(kLinePrefix);
    line += StageWord(stage);
    line += " (" + std::to_string(seconds) + " s)";
    if (!detail.empty()) {
        line += ": ";
        // One line each: a detail never breaks the next report.
        for (char c : detail)
            line += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return line;
}

std::optional<StageReport> ParseStageLine(std::string_view line) {
    if (!line.starts_with(kLinePrefix))
        return std::nullopt;
    line.remove_prefix(kLinePrefix.size());
    for (StartStage stage : kStages) {
        const std::string_view word = StageWord(stage);
        // Asking for " (" after the word makes sure the whole word matched.
        if (!line.starts_with(word) || !line.substr(word.size()).starts_with(" ("))
            continue;
        std::string_view rest = line.substr(word.size() + 2);
        StageReport r;
        r.stage = stage;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), r.seconds);
        // A number too large for long long fails here as well; from_chars accepts a minus sign, so
        // negatives are refused separately.
        if (ec != std::errc() || r.seconds < 0)
            return std::nullopt;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        if (!rest.starts_with(" s)"))
            return std::nullopt;
        rest.remove_prefix(3);
        if (rest.starts_with(": "))
            r.detail = std::string(rest.substr(2));
        else if (!rest.empty())
            return std::nullopt;
        return r;
    }
    return std::nullopt;
}

// Starting and Ended never come from here; main reports those from the process itself.
StartStage StageOf(const StartProperties& p) {
    return True(p.sceneryLoaded) && True(p.fdmReady) ? StartStage::Ready
                                                     : StartStage::LoadingScenery;
}

} // namespace tessarin::launcher
