#include "towers/TowerSort.h"

#include "textfile/Cp932.h"

#include <algorithm>
#include <cstdint>

namespace tessarin {
namespace {

constexpr std::uint16_t kNone = 0xFFFF;

// Code page 932 form of every character of the Basic Multilingual Plane:
// below 0x100 one byte, otherwise lead byte * 256 + trail byte, kNone when
// there is none. Built once from the same converter the files use, so keys
// order texts exactly by the bytes a save would write.
class Cp932Table {
public:
    Cp932Table() : code_(0x10000, kNone) {
        std::vector<char32_t> duplicates;
        auto add = [&](std::string_view bytes, std::uint16_t code) {
            auto text = cp932::Decode(bytes);
            if (!text)
                return;
            char32_t cp = 0;
            if (!SingleCodePoint(*text, cp) || cp > 0xFFFF)
                return;
            if (code_[cp] == kNone) {
                code_[cp] = code;
            } else {
                duplicates.push_back(cp);
            }
        };
        for (int b = 0; b < 0x100; ++b) {
            char c = static_cast<char>(b);
            add(std::string_view(&c, 1), static_cast<std::uint16_t>(b));
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                add(std::string_view(pair, 2), static_cast<std::uint16_t>(lead << 8 | trail));
            }
        }
        // Characters with several byte forms take the one the encoder writes.
        for (char32_t cp : duplicates) {
            auto bytes = cp932::Encode(Utf8(cp));
            if (!bytes)
                continue;
            if (bytes->size() == 1) {
                code_[cp] = static_cast<unsigned char>((*bytes)[0]);
            } else if (bytes->size() == 2) {
                code_[cp] =
                    static_cast<std::uint16_t>(static_cast<unsigned char>((*bytes)[0]) << 8 |
                                               static_cast<unsigned char>((*bytes)[1]));
            }
        }
    }

    std::uint16_t operator[](char32_t cp) const { return cp <= 0xFFFF ? code_[cp] : kNone; }

    static std::string Utf8(char32_t cp) {
        std::string s;
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
        return s;
    }

    // Decodes one UTF-8 sequence at s[i]; returns its length, 0 when invalid.
    static std::size_t Next(std::string_view s, std::size_t i, char32_t& cp) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len;
        if (c < 0x80) {
            cp = c;
            return 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return 0;
        }
        if (i + len > s.size())
            return 0;
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return 0;
            cp = cp << 6 | (t & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return 0;
        }
        return len;
    }

private:
    static bool SingleCodePoint(std::string_view s, char32_t& cp) {
        return !s.empty() && Next(s, 0, cp) == s.size();
    }

    std::vector<std::uint16_t> code_;
};

const Cp932Table& Table() {
    static const Cp932Table table;
    return table;
}

// Bytes that never occur in code page 932: keys of characters it cannot
// hold start with this, so that they sort after every encodable character,
// among themselves in code point order (their UTF-8 bytes follow).
constexpr char kForeign = static_cast<char>(0xFF);

} // namespace

std::string TowerSortKey(const std::string& utf8) {
    const Cp932Table& table = Table();
    std::string key;
    key.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t len = Cp932Table::Next(utf8, i, cp);
        if (len == 0) {
            // A stray byte that is not UTF-8.
            key += kForeign;
            key += utf8[i];
            ++i;
            continue;
        }
        std::uint16_t code = table[cp];
        if (code == kNone) {
            // Characters only the encoder knows (one-way mappings).
            auto bytes = cp932::Encode(std::string_view(utf8).substr(i, len));
            if (bytes) {
                code =
                    bytes->size() == 1 ? static_cast<unsigned char>((*bytes)[0])
                    : bytes->size() == 2
                        ? static_cast<std::uint16_t>(static_cast<unsigned char>((*bytes)[0]) << 8 |
                                                     static_cast<unsigned char>((*bytes)[1]))
                        : kNone;
            }
        }
        if (code == kNone) {
            key += kForeign;
            key.append(utf8, i, len);
        } else if (code < 0x100) {
            // Case-insensitive: ASCII letters fold to lower case, as the
            // Windows runtime's _stricmp does. Trail bytes are never folded.
            char c = static_cast<char>(code);
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            key += c;
        } else {
            key += static_cast<char>(code >> 8);
            key += static_cast<char>(code & 0xFF);
        }
        i += len;
    }
    return key;
}

std::vector<std::size_t> StableSortedOrder(const std::vector<std::string>& texts) {
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const std::string& t : texts)
        keys.push_back(TowerSortKey(t));
    std::vector<std::size_t> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

} // namespace tessarin
