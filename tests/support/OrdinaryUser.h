#pragma once

#include <utility>

namespace tessarin::testsupport {

// The tests run as root, and root ignores file and folder permissions. While
// an object of this class lives, a root process acts as user "nobody", so
// that a write a test has forbidden really fails. Other users stay as they
// are. Throws when the user cannot be switched.
class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool switched_ = false;
};

// Runs `call` as an ordinary user and gives back what it returns.
template <typename Call> decltype(auto) AsOrdinaryUser(Call&& call) {
    OrdinaryUser user;
    return std::forward<Call>(call)();
}

} // namespace tessarin::testsupport
