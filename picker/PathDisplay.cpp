#include "picker/PathDisplay.h"

#include "textfile/Cp932.h"
#include "textfile/Utf8.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tessarin {
namespace {

// Start offsets of the characters of the text; a broken sequence counts as
// single bytes, as cp932::Width counts it.
std::vector<std::size_t> CharStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += utf8::LenientLength(text, i))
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
        const std::size_t len = utf8::LenientLength(text, end);
        const int w = cp932::Width(text.substr(end, len));
        if (used + w > room)
            break;
        used += w;
        end += len;
    }
    return std::string(text.substr(0, end)) + tail;
}

} // namespace tessarin
