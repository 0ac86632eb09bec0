#pragma once

#include <cstddef>
#include <string_view>

// Trimming as the file formats define it: spaces only, never tabs or other
// white space. Views in, views out, so that walking a whole file stays linear.
namespace tessarin::spaces {

inline std::string_view TrimFront(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

inline std::string_view TrimBack(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.substr(0, n);
}

inline std::string_view Trim(std::string_view s) {
    return TrimBack(TrimFront(s));
}

} // namespace tessarin::spaces
