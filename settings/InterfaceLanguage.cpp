#include "settings/InterfaceLanguage.h"

#include "settings/IniFile.h"
#include "textfile/TextFile.h"

namespace tessarin {

std::string InterfaceLanguageSetting(const std::string& settingsText) {
    return ReadIniValue(settingsText, "INTERFACE", "LANGUAGE");
}

Language LoadInterfaceLanguage(const std::string& settingsPath, const std::string& localeName) {
    const auto text = textfile::ReadText(settingsPath);
    return ChooseLanguage(text ? InterfaceLanguageSetting(*text) : std::string(), localeName);
}

} // namespace tessarin
