#include "settings/InterfaceLanguage.h"

#include "settings/IniFile.h"
#include "settings/SettingsText.h"

namespace tessarin {

std::string InterfaceLanguageSetting(const std::string& settingsText) {
    return ReadIniValue(settingsText, "INTERFACE", "LANGUAGE");
}

Language LoadInterfaceLanguage(const std::string& settingsPath, const std::string& localeName) {
    const auto text = ReadSettingsText(settingsPath);
    return ChooseLanguage(text ? InterfaceLanguageSetting(*text) : std::string(), localeName);
}

} // namespace tessarin
