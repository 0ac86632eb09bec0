#pragma once

#include <string>
#include <sys/types.h>

namespace tessarin::testsupport {

// A private X server for one test, without a window manager. Xvfb picks a
// free display itself and tells its number; the server ends with the object.
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", or empty when no server could be started.
    const std::string& display() const { return display_; }

private:
    std::string display_;
    pid_t pid_ = 0;
};

} // namespace tessarin::testsupport
