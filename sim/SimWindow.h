#pragma once

#include <cstdint>

namespace tessarin {

inline constexpr std::int16_t kSimRunning = 1;
inline constexpr std::int16_t kSimAbsent = 3;

// Presence of the simulator and raising its window.
class SimWindow {
public:
    virtual ~SimWindow() = default;
    // 1 when the simulator is there, 3 when it is not.
    virtual std::int16_t GetSimStatus() = 0;
    // True while the simulator is reached but has not answered yet (for at
    // most the link's timeout): a command waits for it instead of reporting
    // it missing.
    virtual bool AwaitingFirstAnswer() { return false; }
    // True while the simulator is reached but its last answer is older than
    // the link's timeout (or its first never came): it is slow, not missing.
    virtual bool ConnectedButSilent() { return false; }
    // Brings the simulator's main window to the front, if there is one.
    virtual void RaiseSimulatorWindow() = 0;
};

} // namespace tessarin
