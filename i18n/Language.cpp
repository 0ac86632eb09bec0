#include "i18n/Language.h"

#include <QLocale>

#include <algorithm>
#include <cctype>

namespace tessarin {
namespace {

std::string Normalised(const std::string& value) {
    std::string s = value;
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.front())))
        s.erase(s.begin());
    while (!s.empty() && blank(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The language part of a locale name: "ja" of "ja_JP.UTF-8", "C" of "C.UTF-8".
std::string LanguagePart(const std::string& localeName) {
    const auto end = localeName.find_first_of("_.@-");
    return localeName.substr(0, end);
}

} // namespace

std::optional<std::string> LanguageSettingOf(const std::string& value) {
    const std::string s = Normalised(value);
    if (s.empty() || s == "auto")
        return std::string("auto");
    if (s == "ja" || s == "en")
        return s;
    return std::nullopt;
}

Language ChooseLanguage(const std::string& setting, const std::string& localeName) {
    const std::string chosen = LanguageSettingOf(setting).value_or("auto");
    if (chosen == "ja")
        return Language::Japanese;
    if (chosen == "en")
        return Language::English;
    const std::string language = LanguagePart(localeName);
    if (language.empty() || language == "C" || language == "POSIX" || language == "ja")
        return Language::Japanese;
    return Language::English;
}

std::string SystemLocaleName() {
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return "C";
    return system.name().toStdString();
}

} // namespace tessarin
