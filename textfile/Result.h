#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tessarin {

// Outcome of an operation that can fail: ok, or a message for the user/caller.
struct Status {
    bool ok = true;
    std::string message;

    static Status Ok() { return {}; }
    static Status Fail(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

// A value, or the reason why there is none.
template <typename T> struct Result {
    std::optional<T> value;
    std::string message;

    static Result Ok(T v) { return {std::move(v), {}}; }
    static Result Fail(std::string why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    T& operator*() { return *value; }
    const T* operator->() const { return &*value; }
    T* operator->() { return &*value; }
};

} // namespace tessarin
