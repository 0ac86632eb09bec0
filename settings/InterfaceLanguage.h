#pragma once

#include "i18n/Language.h"

#include <string>

namespace tessarin {

// The LANGUAGE key of the settings file's [INTERFACE] section ("auto", "ja"
// or "en"), which the program reads and never writes. Empty when the file,
// the section or the key is missing.
std::string InterfaceLanguageSetting(const std::string& settingsText);

// The interface's language for the settings file at path and the desktop's
// locale name: a missing file or key counts as "auto".
Language LoadInterfaceLanguage(const std::string& settingsPath, const std::string& localeName);

} // namespace tessarin
