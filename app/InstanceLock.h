#pragma once

#include <string>

// One running instance per user: an exclusive flock on a file in the user's
// runtime folder. The kernel drops the lock when the process ends, also when
// it crashes, so a stale lock file never blocks a later start.
namespace tessarin {

class InstanceLock {
public:
    enum class State {
        Acquired,      // this process is the only instance
        HeldElsewhere, // another instance holds the lock
        Unavailable    // no lock could be set up (folder or file unusable)
    };

    InstanceLock() = default;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    State state() const { return state_; }
    // Why the lock is unavailable, for diagnostics.
    const std::string& error() const { return error_; }

    // Tries to take the lock on the file at path, creating it (mode 0600).
    static InstanceLock Acquire(const std::string& path);

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string error_;
};

// The per-user lock file: in $XDG_RUNTIME_DIR when that is an absolute path,
// else in /tmp/tessarin-<uid>/, which is created with mode 0700 and used only
// when it is a real folder owned by the user and closed to others. Empty when
// no safe folder is available.
std::string InstanceLockPath();

// The fallback folder's name for a user, under base (normally "/tmp").
std::string FallbackLockFolder(const std::string& base, unsigned uid);

// Makes sure folder exists as a private folder of uid (creating it 0700);
// false when it is missing and cannot be made, or is a symlink, someone else's
// or open to others.
bool EnsurePrivateFolder(const std::string& folder, unsigned uid);

} // namespace tessarin
