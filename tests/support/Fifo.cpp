#include "tests/support/Fifo.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tessarin::testsupport {

void MakeFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0666) != 0) {
        throw std::system_error(errno, std::generic_category(), "mkfifo " + path);
    }
}

void RunBesideFifo(const std::string& fifoPath, const std::string& feed,
                   const std::function<void()>& call) {
    using namespace std::chrono_literals;
    // A reader that lets go between our open and write must not end the run.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);

    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::thread helper([&] {
        std::unique_lock lock(mutex);
        if (changed.wait_for(lock, 3s, [&] { return done; }))
            return;
        // Still running: feed every reader that waits on the pipe until the call ends.
        while (!done) {
            lock.unlock();
            const int fd = ::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t n = ::write(fd, feed.data(), feed.size());
                ::close(fd);
            }
            lock.lock();
            changed.wait_for(lock, 50ms, [&] { return done; });
        }
    });
    call();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    changed.notify_all();
    helper.join();
    ::sigaction(SIGPIPE, &previous, nullptr);
}

} // namespace tessarin::testsupport
