#include "picker/PathDisplay.h"

#include "textfile/Cp932.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tessarin {
namespace {

// Byte length of the UTF-8 character starting at text[i]; a broken sequence
// counts as single bytes, as cp932::Width counts it.
std::size_t CharLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    if (lead >= 0xF0 && lead < 0xF8) {
        len = 4;
    } else if (lead >= 0xE0) {
        len = lead < 0xF0 ? 3 : 1;
    } else if (lead >= 0xC0) {
        len = 2;
    }
    if (i + len > text.size())
        return 1;
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    }
    return len;
}

// Start offsets of the characters of the text.
std::vector<std::size_t> CharStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i))
        starts.push_back(i);
    return starts;
}

} // namespace

std::string ShortenPathForDisplay(const std::string& path, std::int16_t limit) {
    if (cp932::Width(path) <= limit)
        return path;

    std::string_view text(path);
    if (!text.empty() && text.back() == '/')
        text.remove_suffix(1);
    const std::size_t slash = text.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? text : text.substr(slash + 1);
    const std::string tail = ".../" + std::string(name);
    const int tailWidth = cp932::Width(tail);

    if (tailWidth >= limit) {
        // Only the end of the tail fits: keep as many of its last characters
        // as take limit - 2 units, and mark the cut with "/".
        const int room = std::max(0, limit - 2);
        const std::vector<std::size_t> starts = CharStarts(tail);
        std::size_t from = tail.size();
        int used = 0;
        for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
            const int w = cp932::Width(std::string_view(tail).substr(*it, from - *it));
            if (used + w > room)
                break;
            used += w;
            from = *it;
        }
        return tail.substr(from) + "/";
    }

    const int room = limit - tailWidth;
    std::size_t end = 0;
    int used = 0;
    while (end < text.size()) {
        const std::size_t len = CharLength(text, end);
        const int w = cp932::Width(text.substr(end, len));
        if (used + w > room)
            break;
        used += w;
        end += len;
    }
    return std::string(text.substr(0, end)) + tail;
}

} // namespace tessarin
