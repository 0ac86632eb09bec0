#include "tests/flightgear/EventWait.h"

#include <QEventLoop>
#include <QTimer>

namespace tessarin::flightgear {

bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end)
            return pred();
        // exec() waits in the dispatcher, so work hooked to aboutToBlock runs
        // exactly as it does in the program.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace tessarin::flightgear
