#include "settings/SettingsText.h"

#include "textfile/Cp932.h"
#include "textfile/EncodingCheck.h"
#include "textfile/TextFile.h"
#include "textfile/Utf8.h"

#include <cstdio>

namespace tessarin {
namespace {

// The first line (counted by its LF, as the key lines are) that neither
// encoding reads by itself, else the first that code page 932 does not read.
int FirstUnreadableLine(std::string_view bytes) {
    int firstNotCp932 = 0;
    int line = 1;
    for (std::size_t start = 0; start <= bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view text = bytes.substr(start, end - start);
        if (!cp932::Decode(text)) {
            if (!utf8::IsWellFormed(text))
                return line;
            if (firstNotCp932 == 0)
                firstNotCp932 = line;
        }
        start = end + 1;
    }
    return firstNotCp932;
}

// The first character of the UTF-8 text that code page 932 lacks: its line,
// with the character and its code point in detail; false when there is none.
bool FindCharacterWithoutCp932Form(std::string_view utf8, int& line, std::string& detail) {
    line = 1;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::NextLenient(utf8, i, cp);
        const std::string_view ch = utf8.substr(i, len);
        if (cp == U'\n')
            ++line;
        else if (!cp932::CanEncode(ch)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            detail = std::string(ch) + " (" + hex + ")";
            return true;
        }
        i += len;
    }
    return false;
}

} // namespace

std::optional<SettingsText> DecodeSettingsBytes(std::string_view bytes, SettingsFault& fault) {
    using Kind = SettingsFault::Kind;
    auto reading = ReadImportBytes(bytes);
    if (!reading) {
        fault.kind = Kind::NotCp932;
        fault.line = FirstUnreadableLine(bytes);
        return std::nullopt;
    }
    if (reading->encoding == ImportEncoding::Cp932)
        return SettingsText{std::move(reading->text), false};
    if (int line = 0; FindCharacterWithoutCp932Form(reading->text, line, fault.detail)) {
        fault.kind = Kind::NoCp932Form;
        fault.line = line;
        return std::nullopt;
    }
    return SettingsText{std::move(reading->text), true};
}

std::optional<std::string> ReadSettingsText(const std::string& path) {
    auto bytes = textfile::ReadBytes(path);
    if (!bytes)
        return std::nullopt;
    SettingsFault ignored;
    auto decoded = DecodeSettingsBytes(*bytes, ignored);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded->text);
}

} // namespace tessarin
