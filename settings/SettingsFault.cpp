#include "settings/SettingsFault.h"

#include "settings/IniFile.h"

#include <algorithm>

namespace tessarin {
namespace {

int LineAt(const std::string& text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

} // namespace

int IniKeyLine(const std::string& text, const std::string& section, const std::string& key) {
    const std::string header = "[" + section + "]";
    const std::size_t h = text.find(header);
    if (h == std::string::npos)
        return 0;
    if (!TryReadIniValue(text, section, key))
        return LineAt(text, h);
    const std::size_t bodyStart = h + header.size();
    const std::size_t bodyEnd = text.find("\r\n[", bodyStart);
    const std::string keyEq = key + "=";
    if (text.compare(bodyStart, keyEq.size(), keyEq) == 0)
        return LineAt(text, bodyStart);
    const std::size_t m = text.find("\r\n" + keyEq, bodyStart);
    return m < bodyEnd ? LineAt(text, m + 2) : 0;
}

} // namespace tessarin
