#include "settings/OptionalKeys.h"

#include "i18n/Language.h"
#include "settings/IniFile.h"
#include "settings/IniNumber.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tessarin {
namespace {

using Kind = SettingsFault::Kind;

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

// The checks of one text: the key's value, or the fault that stops the load.
class Checker {
public:
    Checker(const std::string& text, SettingsFault& fault) : text_(text), fault_(fault) {}

    // The key's value text; nothing when the key is missing (or empty, where
    // empty counts as missing) and false when the section cannot be read.
    bool Value(const char* section, const char* key, std::optional<std::string>& value) {
        auto v = TryReadIniValue(text_, section, key);
        if (!v)
            return Fail(Kind::SectionUnreadable, section, key);
        value.reset();
        if (IniKeyLine(text_, section, key) != 0)
            value = std::move(*v);
        return true;
    }

    template <typename T>
    bool Number(const char* section, const char* key, long min, long max, T& field,
                std::optional<T> fallback) {
        std::optional<std::string> v;
        if (!Value(section, key, v))
            return false;
        if (!v) {
            if (fallback)
                field = *fallback;
            return true;
        }
        // Whole numbers only: a fraction means nothing in any of these keys.
        auto n = ParseWholeNumberAs<std::int32_t>(*v);
        if (!n || v->find('.') != std::string::npos || *n < min || *n > max)
            return Fail(Kind::BadValue, section, key, {}, min, max);
        field = static_cast<T>(*n);
        return true;
    }

    template <typename T>
    bool Number(const char* section, const char* key, long min, long max, std::optional<T>& field) {
        std::optional<std::string> v;
        if (!Value(section, key, v))
            return false;
        field.reset();
        if (!v)
            return true;
        T n{};
        if (!Number(section, key, min, max, n, std::optional<T>{}))
            return false;
        field = n;
        return true;
    }

    bool Text(const char* section, const char* key, Kind bad, bool (*fits)(const std::string&),
              std::optional<std::string>& field) {
        std::optional<std::string> v;
        if (!Value(section, key, v))
            return false;
        field.reset();
        if (!v)
            return true;
        const std::string value = Trimmed(*v);
        if (value.empty())
            return Fail(Kind::EmptyValue, section, key);
        if (!fits(value))
            return Fail(bad, section, key);
        field = value;
        return true;
    }

    bool Language(const char* section, const char* key) {
        std::optional<std::string> v;
        if (!Value(section, key, v))
            return false;
        if (v && !LanguageSettingOf(*v))
            return Fail(Kind::BadChoice, section, key, "auto, ja, en");
        return true;
    }

private:
    bool Fail(Kind kind, const char* section, const char* key, std::string detail = {},
              long min = 0, long max = 0) {
        fault_ = {kind, section, key, IniKeyLine(text_, section, key), std::move(detail),
                  min,  max,     true};
        return false;
    }

    const std::string& text_;
    SettingsFault& fault_;
};

bool AnyText(const std::string&) {
    return true;
}

// The value the text gives a number key, or `otherwise` when it gives none.
long FileNumber(const std::string& text, const char* section, const char* key, long otherwise) {
    const auto n = ParseWholeNumber(ReadIniValue(text, section, key));
    return n ? static_cast<long>(*n) : otherwise;
}

} // namespace

bool IsHostName(const std::string& value) {
    const std::string v = Trimmed(value);
    if (v.empty())
        return false;
    for (char c : v) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c == ':';
        if (!ok)
            return false;
    }
    return true;
}

bool LoadOptionalKeys(const std::string& text, AppSettings& s, SettingsFault& fault) {
    Checker c(text, fault);
    constexpr long kInt16Max = std::numeric_limits<std::int16_t>::max();
    const AppSettings d; // the defaults
    return c.Number("ORVANECHANGE", "AUTOZOOM", 0, 1, s.AUTOZOOM, std::optional(d.AUTOZOOM)) &&
           c.Number("ORVANECHANGE", "ZOOMSHARE", 1, 100, s.ZOOMSHARE, std::optional(d.ZOOMSHARE)) &&
           c.Number("ORVANECHANGE", "ZOOMLENGTH", 0, kInt16Max, s.ZOOMLENGTH,
                    std::optional(d.ZOOMLENGTH)) &&
           c.Text("SIMULATOR", "HOST", Kind::BadHost, &IsHostName, s.HOST) &&
           c.Number("SIMULATOR", "PORT", 1, 65535, s.PORT) &&
           c.Number("SIMULATOR", "TIMEOUT", 1, 600000, s.TIMEOUT) &&
           c.Text("SIMULATOR", "WINDOWCLASS", Kind::EmptyValue, &AnyText, s.WINDOWCLASS) &&
           c.Number("SIMULATOR", "SELECTVIEW", 0, 1, s.SELECTVIEW) &&
           c.Language("INTERFACE", "LANGUAGE");
}

std::optional<std::string> WriteChangedOptionalKeys(std::string text, const AppSettings& s) {
    const AppSettings d;
    std::optional<std::string> out = std::move(text);
    auto put = [&](const char* section, const char* key, const std::string& value) {
        if (out)
            out = TryWriteIniValue(*out, section, key, value);
    };
    auto number = [&](const char* section, const char* key, long value, long fallback) {
        if (out && FileNumber(*out, section, key, fallback) != value)
            put(section, key, std::to_string(value));
    };
    auto linkNumber = [&](const char* key, const auto& value) {
        if (value && out && FileNumber(*out, "SIMULATOR", key, -1) != *value)
            put("SIMULATOR", key, std::to_string(*value));
    };
    auto linkText = [&](const char* key, const std::optional<std::string>& value) {
        if (value && out && Trimmed(ReadIniValue(*out, "SIMULATOR", key)) != *value)
            put("SIMULATOR", key, *value);
    };
    number("ORVANECHANGE", "ZOOMSHARE", s.ZOOMSHARE, d.ZOOMSHARE);
    number("ORVANECHANGE", "ZOOMLENGTH", s.ZOOMLENGTH, d.ZOOMLENGTH);
    linkText("HOST", s.HOST);
    linkNumber("PORT", s.PORT);
    linkNumber("TIMEOUT", s.TIMEOUT);
    linkText("WINDOWCLASS", s.WINDOWCLASS);
    linkNumber("SELECTVIEW", s.SELECTVIEW);
    return out;
}

} // namespace tessarin
