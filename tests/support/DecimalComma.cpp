#include "tests/support/DecimalComma.h"

#include <clocale>
#include <cstdio>
#include <cstring>

namespace tessarin::testsupport {

DecimalCommaLocale::DecimalCommaLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    saved_ = current != nullptr ? current : "C";
    if (std::setlocale(LC_ALL, kName) == nullptr)
        return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    active_ = std::strcmp(buf, "1,5") == 0;
}

DecimalCommaLocale::~DecimalCommaLocale() {
    std::setlocale(LC_ALL, saved_.c_str());
}

} // namespace tessarin::testsupport
