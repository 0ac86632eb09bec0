#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tessarin {

// A decimal number as the settings file and the options dialog take it:
// spaces around it allowed, an optional sign, digits with an optional
// fraction. The fraction rounds to the nearest whole number, halves to the
// even one. Empty text, anything else, or a value beyond 64 bits gives nullopt.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// The number narrowed to T, or nullopt when it does not fit.
template <typename T> std::optional<T> ParseWholeNumberAs(std::string_view text) {
    auto v = ParseWholeNumber(text);
    if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max()) {
        return std::nullopt;
    }
    return static_cast<T>(*v);
}

// True when the text is not empty and holds only the ASCII digits 0 to 9.
bool IsAllDigits(std::string_view text);

} // namespace tessarin
