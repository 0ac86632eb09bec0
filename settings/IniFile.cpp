#include "settings/IniFile.h"

#include "settings/IniNumber.h"
#include "settings/OptionalKeys.h"
#include "settings/SettingsText.h"
#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "textfile/Utf8.h"

#include <deque>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tessarin {
namespace {

constexpr std::size_t npos = std::string::npos;
constexpr std::string_view kCrLf = "\r\n";

// Byte offset of the first character past the 16-bit position range (the
// text's size when it is shorter). A found offset is usable only below it.
std::size_t PositionLimit(const std::string& text) {
    return utf8::OffsetAfter(text, static_cast<std::size_t>(kMaxIniChars));
}

bool EndsWithCrLfAt(const std::string& text, std::size_t at) {
    return at >= 2 && text.compare(at - 2, 2, kCrLf) == 0;
}

std::vector<std::string_view> SplitCrLf(std::string_view s) {
    std::vector<std::string_view> lines;
    for (;;) {
        std::size_t e = s.find(kCrLf);
        if (e == std::string_view::npos) {
            lines.push_back(s);
            return lines;
        }
        lines.push_back(s.substr(0, e));
        s.remove_prefix(e + 2);
    }
}

bool IsAscii(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Encodes the edited text. Code page 932 has characters with two codes that
// decode alike (NEC and IBM duplicates); a line taken over from the file keeps
// the bytes it had instead of being re-encoded to the other code. Lines that
// decode alike are taken in file order, so that each keeps its own bytes.
std::optional<std::string> EncodeKeepingBytes(const std::string& text, std::string_view original) {
    std::unordered_map<std::string, std::deque<std::string_view>> kept;
    for (std::string_view line : SplitCrLf(original)) {
        if (IsAscii(line))
            continue;
        if (auto decoded = cp932::Decode(line))
            kept[*decoded].push_back(line);
    }
    std::string out;
    bool first = true;
    for (std::string_view line : SplitCrLf(text)) {
        if (!first)
            out += kCrLf;
        first = false;
        if (auto it = kept.find(std::string(line)); it != kept.end() && !it->second.empty()) {
            out += it->second.front();
            it->second.pop_front();
            continue;
        }
        auto encoded = cp932::Encode(line);
        if (!encoded)
            return std::nullopt;
        out += *encoded;
    }
    return out;
}

// Spaces at both ends go, then CR LF pairs at the end. Neither a space nor
// CR or LF is ever the second byte of a code page 932 character, so this is
// safe on the encoded bytes.
void TrimEnds(std::string& bytes) {
    std::size_t b = bytes.find_first_not_of(' ');
    if (b == npos) {
        bytes.clear();
        return;
    }
    bytes.erase(0, b);
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    while (bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, kCrLf) == 0) {
        bytes.resize(bytes.size() - 2);
    }
}

bool SaveInto(const std::string& path, const AppSettings& s) {
    auto bytes = textfile::ReadBytes(path);
    if (!bytes || bytes->empty())
        return false;
    SettingsFault unreadable;
    auto decoded = DecodeSettingsBytes(*bytes, unreadable);
    if (!decoded)
        return false;
    std::optional<std::string> text = std::move(decoded->text);

    auto put = [&](const char* section, const char* key, long value) {
        if (text)
            text = TryWriteIniValue(*text, section, key, std::to_string(value));
    };
    put("DEFAULT", "STTSELECT", s.STTSELECT);
    put("DEFAULT", "WINDOWTOP", s.WINDOWTOP);
    put("DEFAULT", "WINDOWLEFT", s.WINDOWLEFT);
    put("DEFAULT", "WINDOWMODE", s.WINDOWMODE);
    put("DEFAULT", "FSSETFOCUS", s.FSSETFOCUS);
    put("ORVANECHANGE", "VIEWINT", s.VIEWINT);
    put("ORVANECHANGE", "VIEWCUTDIST", s.VIEWCUTDIST);
    put("ORVANECHANGE", "VIEWCUTALT", s.VIEWCUTALT);
    put("ORVANECHANGE", "VIEWMINDIST", s.VIEWMINDIST);
    put("ORVANECHANGE", "OFFSETDIST", s.OFFSETDIST);
    put("ORVANECHANGE", "LONGVIEWINT", s.LONGVIEWINT);
    put("ORVANECHANGE", "LONGVIEWRATE", s.LONGVIEWRATE);
    // A file of an older version gains the key only once the zoom is off.
    if (text) {
        const auto present = TryReadIniValue(*text, "ORVANECHANGE", "AUTOZOOM");
        if (s.AUTOZOOM != 1 || (present && !present->empty()))
            put("ORVANECHANGE", "AUTOZOOM", s.AUTOZOOM);
    }
    if (text)
        text = WriteChangedOptionalKeys(std::move(*text), s);
    if (!text)
        return false;

    // A UTF-8 file is written back in code page 932: none of its bytes are kept.
    auto out = EncodeKeepingBytes(*text, decoded->fromUtf8 ? std::string_view{} : *bytes);
    if (!out)
        return false;
    TrimEnds(*out);
    *out += kCrLf;
    return static_cast<bool>(textfile::WriteBytesAtomic(path, *out));
}

} // namespace

std::optional<std::string> TryReadIniValue(const std::string& text, const std::string& section,
                                           const std::string& key) {
    const std::string header = "[" + section + "]";
    const std::size_t h = text.find(header);
    if (h == npos)
        return std::string{};
    const std::size_t bodyStart = h + header.size();
    const std::size_t bodyEnd = text.find("\r\n[", bodyStart);
    if (bodyEnd == npos || bodyEnd >= PositionLimit(text))
        return std::nullopt;

    const std::string keyEq = key + "=";
    std::size_t at = npos;
    if (bodyStart + keyEq.size() <= bodyEnd && text.compare(bodyStart, keyEq.size(), keyEq) == 0) {
        at = bodyStart;
    } else if (std::size_t m = text.find("\r\n" + keyEq, bodyStart); m < bodyEnd) {
        at = m + 2;
    }
    if (at == npos)
        return std::string{};
    const std::size_t value = at + keyEq.size();
    const std::size_t end = text.find_first_of("\r;", value); // bodyEnd is a CR
    return text.substr(value, end - value);
}

std::string ReadIniValue(const std::string& text, const std::string& section,
                         const std::string& key) {
    return TryReadIniValue(text, section, key).value_or(std::string{});
}

std::optional<std::string> TryWriteIniValue(const std::string& text, const std::string& section,
                                            const std::string& key, const std::string& value) {
    const std::string header = "[" + section + "]";
    const std::string line = key + "=" + value + "\r\n";
    const std::size_t limit = PositionLimit(text);
    std::string out = text;

    const std::size_t h = text.find(header);
    if (h == npos) {
        std::size_t eof = out.find("\r\n[EOF]");
        if (eof == npos) {
            eof = out.size();
            out += "\r\n[EOF]";
        }
        if (eof >= PositionLimit(out))
            return std::nullopt;
        out.insert(eof + 2, header + "\r\n" + line);
        return out;
    }

    const std::size_t bodyStart = h + header.size();
    const std::size_t bodyEnd = text.find("\r\n[", bodyStart);
    // Without a following header line the section runs to "[EOF]" wherever it
    // stands, or to the end of the text.
    std::size_t sectionEnd = bodyEnd;
    if (sectionEnd == npos) {
        sectionEnd = text.find("[EOF]", bodyStart);
        if (sectionEnd == npos)
            sectionEnd = text.size();
    }
    if (limit < text.size() && sectionEnd >= limit)
        return std::nullopt;

    const std::size_t m = text.find("\r\n" + key + "=", bodyStart);
    if (m < sectionEnd) {
        // The reader's key line ends at the first CR, lone or not; only that
        // much is replaced, so a lone CR and whatever follows it (a header
        // line glued to it, say) stay as they were.
        const std::size_t start = m + 2;
        const std::size_t cr = text.find('\r', start);
        if (bodyEnd != npos || cr < sectionEnd) {
            // A comment ended by a bare LF (older files have one before a
            // header): the LF is no line end to the reader, but what follows
            // it is another line to the user. It stays, and a ";" keeps it
            // out of the new value.
            const std::size_t semicolon = text.find(';', start);
            const std::size_t lf = semicolon < cr ? text.find('\n', semicolon) : npos;
            if (lf < cr) {
                out.replace(start, lf - start, key + "=" + value + ";");
                return out;
            }
            out.replace(start, cr - start, key + "=" + value);
            return out;
        }
        // A damaged section that no header line follows: an "[EOF]" on the
        // key's own line stays, on a line of its own, and a last line gets
        // its line end.
        out.replace(start, sectionEnd - start, line);
        return out;
    }
    if (bodyEnd != npos) {
        out.insert(bodyEnd + 2, line);
        return out;
    }
    // Keep the new line on a line of its own so that no other line is changed.
    out.insert(sectionEnd, EndsWithCrLfAt(text, sectionEnd) ? line : "\r\n" + line);
    return out;
}

std::string WriteIniValue(const std::string& text, const std::string& section,
                          const std::string& key, const std::string& value) {
    return TryWriteIniValue(text, section, key, value).value_or(text);
}

bool LoadSettings(const std::string& path, AppSettings& s, SettingsFault& fault) {
    using Kind = SettingsFault::Kind;
    fault = {};
    auto bytes = textfile::ReadBytes(path);
    // An empty file is broken; leave the record as it is.
    if (!bytes || bytes->empty()) {
        fault.kind = bytes                    ? Kind::Empty
                     : textfile::Exists(path) ? Kind::Unreadable
                                              : Kind::Missing;
        return false;
    }
    auto decoded = DecodeSettingsBytes(*bytes, fault);
    if (!decoded)
        return false;
    const std::string& text = decoded->text;

    auto failed = [&](Kind kind, const char* section, const char* key) {
        fault = {kind, section, key, IniKeyLine(text, section, key), {}, 0, 0, false};
        return false;
    };
    auto text_ = [&](const char* section, const char* key, std::string& field) {
        auto v = TryReadIniValue(text, section, key);
        if (!v)
            return failed(Kind::SectionUnreadable, section, key);
        field = std::move(*v);
        return true;
    };
    auto number = [&](const char* section, const char* key, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        auto v = TryReadIniValue(text, section, key);
        if (!v)
            return failed(Kind::SectionUnreadable, section, key);
        auto n = ParseWholeNumberAs<T>(*v);
        if (!n)
            return failed(IniKeyLine(text, section, key) == 0 ? Kind::KeyMissing : Kind::BadValue,
                          section, key);
        field = *n;
        return true;
    };
    // Each field is stored as soon as it is read; the first failure stops.
    // The keys a file of an older version lacks come last.
    return text_("DATAFILE", "FILENAME", s.FILENAME) &&
           number("DEFAULT", "STTSELECT", s.STTSELECT) &&
           number("DEFAULT", "WINDOWTOP", s.WINDOWTOP) &&
           number("DEFAULT", "WINDOWLEFT", s.WINDOWLEFT) &&
           number("DEFAULT", "FSSETFOCUS", s.FSSETFOCUS) &&
           number("DEFAULT", "WINDOWMODE", s.WINDOWMODE) &&
           number("DEBUG", "DEBUGMODE", s.DEBUGMODE) &&
           number("ORVANECHANGE", "VIEWINT", s.VIEWINT) &&
           number("ORVANECHANGE", "VIEWCUTDIST", s.VIEWCUTDIST) &&
           number("ORVANECHANGE", "VIEWCUTALT", s.VIEWCUTALT) &&
           number("ORVANECHANGE", "VIEWMINDIST", s.VIEWMINDIST) &&
           number("ORVANECHANGE", "GNDMINALT", s.GNDMINALT) &&
           number("ORVANECHANGE", "GNDPLUSALT", s.GNDPLUSALT) &&
           number("ORVANECHANGE", "OFFSETDIST", s.OFFSETDIST) &&
           number("ORVANECHANGE", "LONGVIEWRATE", s.LONGVIEWRATE) &&
           number("ORVANECHANGE", "LONGVIEWINT", s.LONGVIEWINT) &&
           text_("DATAFILE", "IMPEXT", s.IMPEXT) && LoadOptionalKeys(text, s, fault);
}

bool LoadSettings(const std::string& path, AppSettings& s) {
    SettingsFault ignored;
    return LoadSettings(path, s, ignored);
}

void SaveSettings(const std::string& path, const AppSettings& settings) {
    // The caller shows nothing either way: a file that cannot be read,
    // encoded or replaced is simply left as it was.
    (void)SaveInto(path, settings);
}

} // namespace tessarin
