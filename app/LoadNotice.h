#pragma once

#include <string>

namespace tessarin {

// Remembers the data file failure last reported, so that the refills at
// every activation do not repeat the same message while the file stays as
// it was.
class LoadFailureNotice {
public:
    // True when this failure of this file has not been reported for the
    // file's present state (size, times, identity).
    bool ShouldReport(const std::string& path, const std::string& failure);
    // A fill without a failure: the next failure is new.
    void Forget();

private:
    std::string key_;
};

// The file's present state as text; "missing" when it does not exist.
std::string FileStamp(const std::string& path);

} // namespace tessarin
