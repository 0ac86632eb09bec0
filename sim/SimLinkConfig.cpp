#include "sim/SimLinkConfig.h"

#include "settings/IniFile.h"
#include "textfile/TextFile.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace tessarin {
namespace {

constexpr const char* kSection = "SIMULATOR";

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::optional<int> WholeNumber(std::string_view s, int min, int max) {
    s = Trimmed(s);
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    if (v < min || v > max)
        return std::nullopt;
    return v;
}

} // namespace

SimLinkConfig SimLinkConfigFromText(const std::string& text) {
    SimLinkConfig c;
    // Values end at ';' with the spaces before it kept; none of these
    // values can mean anything with spaces around them.
    const std::string host = ReadIniValue(text, kSection, "HOST");
    if (!Trimmed(host).empty())
        c.host = std::string(Trimmed(host));
    if (auto port = WholeNumber(ReadIniValue(text, kSection, "PORT"), 1, 65535))
        c.port = *port;
    if (auto t = WholeNumber(ReadIniValue(text, kSection, "TIMEOUT"), 1, 600000))
        c.timeoutMs = *t;
    if (auto select = WholeNumber(ReadIniValue(text, kSection, "SELECTVIEW"), 0, 1))
        c.selectView = *select == 1;
    const std::string cls = ReadIniValue(text, kSection, "WINDOWCLASS");
    if (!Trimmed(cls).empty())
        c.windowClass = std::string(Trimmed(cls));
    return c;
}

SimLinkConfig LoadSimLinkConfig(const std::string& settingsPath) {
    const auto text = textfile::ReadText(settingsPath);
    if (!text)
        return {};
    return SimLinkConfigFromText(*text);
}

} // namespace tessarin
