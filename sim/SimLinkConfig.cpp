#include "sim/SimLinkConfig.h"

#include "settings/OptionalKeys.h"
#include "settings/SettingsText.h"

namespace tessarin {

SimLinkConfig SimLinkConfigFrom(const AppSettings& s) {
    SimLinkConfig c;
    if (s.HOST)
        c.host = *s.HOST;
    if (s.PORT)
        c.port = *s.PORT;
    if (s.TIMEOUT)
        c.timeoutMs = *s.TIMEOUT;
    if (s.SELECTVIEW)
        c.selectView = *s.SELECTVIEW == 1;
    if (s.WINDOWCLASS)
        c.windowClass = *s.WINDOWCLASS;
    return c;
}

SimLinkConfig SimLinkConfigFromText(const std::string& text) {
    // The settings' own load checks these keys and tells a bad one; here the
    // keys read before it count and the rest keep their defaults.
    AppSettings s;
    SettingsFault ignored;
    (void)LoadOptionalKeys(text, s, ignored);
    return SimLinkConfigFrom(s);
}

SimLinkConfig LoadSimLinkConfig(const std::string& settingsPath) {
    const auto text = ReadSettingsText(settingsPath);
    if (!text)
        return {};
    return SimLinkConfigFromText(*text);
}

} // namespace tessarin
