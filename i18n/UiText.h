#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The interface's texts. Every text a user reads is written in Japanese in
// the code and looked up in the translation of the chosen language when it
// is shown; with no translation loaded the Japanese text comes back as it is.
// lupdate knows TrText and Tr as QT_TRANSLATE_NOOP and translate (see
// i18n/CMakeLists.txt).
namespace tessarin {

// A text kept for later: the context it is translated in and its Japanese
// source (UTF-8). It is translated each time it is used, so that a constant
// made before the translation was loaded still reads in its language.
struct UiText {
    const char* context;
    const char* source;

    std::string str() const;
    operator std::string() const { return str(); }
};

constexpr UiText TrText(const char* context, const char* source) {
    return UiText{context, source};
}

// The text in the interface's language, UTF-8.
std::string Tr(const char* context, const char* source);

// The text with %1 .. %9 replaced by the values, in one pass (a value that
// holds "%2" stays as it is). Translations put the values where their
// language wants them.
std::string Fill(const std::string& text, std::initializer_list<std::string_view> values);

} // namespace tessarin
