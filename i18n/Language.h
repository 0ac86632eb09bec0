#pragma once

#include <optional>
#include <string>

namespace tessarin {

enum class Language { Japanese, English };

// The LANGUAGE value of the settings file's [INTERFACE] section: "auto"
// (also an empty or missing value), "ja" or "en", spaces around it and case
// aside. nullopt for anything else.
std::optional<std::string> LanguageSettingOf(const std::string& value);

// The interface's language. "ja" and "en" decide by themselves; "auto" (and
// an unknown value) follows the desktop's locale, given as its name ("ja_JP",
// "en_US", "C"): Japanese for Japanese and for no locale at all ("", "C",
// "POSIX"), so that a bare machine keeps the texts the program was written
// in; English for every other language, being the one most people read.
Language ChooseLanguage(const std::string& setting, const std::string& localeName);

// The desktop's locale as Qt sees it (LC_ALL, LC_MESSAGES, LANG, with
// LANGUAGE's first entry where it says more).
std::string SystemLocaleName();

} // namespace tessarin
