#pragma once

#include <functional>

namespace tessarin::testsupport {

// Runs `call` in a child process, which is to end with CrashNow. True when it
// did so with ok; false when the child failed, or `call` returned instead.
bool RunUntilCrash(const std::function<void()>& call);

// Ends the process at once, as a crash would: no destructor, no exit handler,
// nothing cleaned up.
[[noreturn]] void CrashNow(bool ok);

} // namespace tessarin::testsupport
