#include "tests/support/Crash.h"

#include <sys/wait.h>
#include <unistd.h>

namespace tessarin::testsupport {

namespace {
constexpr int kCrashedOk = 0;
constexpr int kCrashedFailing = 1;
constexpr int kReturned = 2;
} // namespace

void CrashNow(bool ok) {
    ::_exit(ok ? kCrashedOk : kCrashedFailing);
}

bool RunUntilCrash(const std::function<void()>& call) {
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        call();
        ::_exit(kReturned);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == kCrashedOk;
}

} // namespace tessarin::testsupport
