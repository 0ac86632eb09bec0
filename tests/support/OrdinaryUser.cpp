#include "tests/support/OrdinaryUser.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace tessarin::testsupport {

namespace {
constexpr uid_t kNobody = 65534;
} // namespace

OrdinaryUser::OrdinaryUser() {
    if (::geteuid() != 0) {
        return;
    }
    if (::seteuid(kNobody) != 0) {
        throw std::system_error(errno, std::generic_category(), "seteuid(nobody)");
    }
    switched_ = true;
}

OrdinaryUser::~OrdinaryUser() {
    // Every later test would run as the wrong user: stop the whole run.
    if (switched_ && ::seteuid(0) != 0) {
        std::perror("seteuid(0)");
        std::abort();
    }
}

} // namespace tessarin::testsupport
