#pragma once

#include <string>

namespace tessarin::testsupport {

// While it lives, the C library writes and reads numbers with a decimal
// comma (German), as it does for such a user once a Qt application has
// taken the locale from the environment. scripts/setup generates the
// locale; active() says whether it took effect.
class DecimalCommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // True when printf now writes 1.5 as "1,5".
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

} // namespace tessarin::testsupport
