#include "towers/TwrXml.h"

#include <charconv>
#include <vector>

namespace tessarin {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::optional<double> Number(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::optional<TwrTower> ReadTwrXml(std::string_view text) {
    std::vector<std::string_view> open; // element names from the root down
    int towers = 0;                     // <tower> elements seen under the root
    int twrs = 0;                       // <twr> elements seen in the first tower
    std::optional<double> lat, lon, elev;
    bool rootSeen = false;
    std::size_t textStart = 0;

    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        if (text.substr(i, 4) == "<!--") {
            const std::size_t end = text.find("-->", i + 4);
            if (end == std::string_view::npos)
                return std::nullopt;
            i = end + 3;
            continue;
        }
        const std::size_t close = text.find('>', i);
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        const std::size_t contentStart = textStart;
        textStart = close + 1;
        const std::size_t tagAt = i;
        i = close + 1;
        if (tag.empty() || tag.front() == '?' || tag.front() == '!')
            continue; // declaration, doctype
        if (tag.front() == '/') {
            if (open.empty())
                return std::nullopt;
            const std::string_view name = open.back();
            // A value of the first twr of the first tower: its first of each.
            if (open.size() == 4 && towers == 1 && twrs == 1 && open[1] == "tower" &&
                open[2] == "twr") {
                const std::string_view value = text.substr(contentStart, tagAt - contentStart);
                if (name == "lat" && !lat)
                    lat = Number(value);
                else if (name == "lon" && !lon)
                    lon = Number(value);
                else if (name == "elev-m" && !elev)
                    elev = Number(value);
            }
            open.pop_back();
            if (open.empty())
                break; // the root is closed
            continue;
        }
        const bool empty = tag.back() == '/';
        std::size_t n = 0;
        while (n < tag.size() && !IsSpace(tag[n]) && tag[n] != '/')
            ++n;
        const std::string_view name = tag.substr(0, n);
        if (open.empty()) {
            if (rootSeen || name != "PropertyList")
                return std::nullopt;
            rootSeen = true;
        } else if (open.size() == 1 && name == "tower") {
            ++towers;
        } else if (open.size() == 2 && towers == 1 && name == "twr") {
            ++twrs;
        }
        if (!empty)
            open.push_back(name);
    }
    if (!rootSeen || !lat || !lon)
        return std::nullopt;
    if (*lat < -90 || *lat > 90 || *lon < -180 || *lon > 180)
        return std::nullopt;
    return TwrTower{*lat, *lon, elev.value_or(0.0)};
}

std::string TwrFileIcao(std::string_view fileName) {
    constexpr std::string_view kEnd = ".twr.xml";
    if (fileName.size() <= kEnd.size())
        return {};
    const std::string_view tail = fileName.substr(fileName.size() - kEnd.size());
    for (std::size_t k = 0; k < kEnd.size(); ++k) {
        if (Lower(tail[k]) != kEnd[k])
            return {};
    }
    return std::string(fileName.substr(0, fileName.size() - kEnd.size()));
}

} // namespace tessarin
