#include "app/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tessarin {

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(other.state_), error_(std::move(other.error_)) {
    other.state_ = State::Unavailable;
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
        error_ = std::move(other.error_);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing the descriptor releases the flock
}

InstanceLock InstanceLock::Acquire(const std::string& path) {
    InstanceLock lock;
    if (path.empty()) {
        lock.error_ = "no lock folder";
        return lock;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        lock.error_ = path + ": " + std::strerror(errno);
        return lock;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            lock.state_ = State::HeldElsewhere;
        } else {
            lock.error_ = path + ": " + std::strerror(err);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::Acquired;
    return lock;
}

std::string FallbackLockFolder(const std::string& base, unsigned uid) {
    return base + "/tessarin-" + std::to_string(uid);
}

bool EnsurePrivateFolder(const std::string& folder, unsigned uid) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return false; // also refuses a symlink planted by someone else
    if (st.st_uid != uid)
        return false;
    if ((st.st_mode & 077) != 0)
        return false;
    return true;
}

std::string InstanceLockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + "/tessarin.lock";
    const unsigned uid = ::getuid();
    const std::string folder = FallbackLockFolder("/tmp", uid);
    if (!EnsurePrivateFolder(folder, uid))
        return {};
    return folder + "/tessarin.lock";
}

} // namespace tessarin
