#pragma once

#include "i18n/Language.h"

#include <string>
#include <vector>

namespace tessarin {

// Puts the application's texts into the language: for English the program's
// own translation (built in), for Japanese Qt's own translation, so that the
// standard buttons of message boxes read as the rest of the interface. Qt
// itself stays in English for an English interface. Replaces what an earlier
// call installed. Needs the application object.
// Returns the translation files that could not be loaded (empty when all were).
std::vector<std::string> InstallTranslations(Language language);

// Where the English translation is built into the program.
inline constexpr const char* kEnglishTranslation = ":/i18n/tessarin_en.qm";

} // namespace tessarin
