#include "manager/InputRules.h"

namespace tessarin {

std::optional<char32_t> FilterTypedChar(InputFilter filter, char32_t c) {
    if (c == kBackspace) {
        return c;
    }
    const bool digit = c >= U'0' && c <= U'9';
    switch (filter) {
    case InputFilter::None:
        return c;
    case InputFilter::Identifier:
        if (c >= U'a' && c <= U'z') {
            return c - 32;
        }
        if (digit || (c >= U'A' && c <= U'Z')) {
            return c;
        }
        return std::nullopt;
    case InputFilter::Coordinate:
        if (digit || c == U':') {
            return c;
        }
        return std::nullopt;
    case InputFilter::Altitude:
        if (digit) {
            return c;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string FilterInsertedText(InputFilter filter, std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        // Control characters are never inserted by typing into a one-line
        // box; a pasted line break would split the entry in the data file.
        if (byte < 0x20 || byte == 0x7F) {
            continue;
        }
        if (filter == InputFilter::None) {
            out.push_back(ch);
            continue;
        }
        // Every character the other filters keep is ASCII, so the bytes of a
        // multi-byte UTF-8 character are all discarded with it.
        if (byte >= 0x80) {
            continue;
        }
        if (const auto kept = FilterTypedChar(filter, byte)) {
            out.push_back(static_cast<char>(*kept));
        }
    }
    return out;
}

std::string TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

} // namespace tessarin
