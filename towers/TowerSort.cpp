#include "towers/TowerSort.h"

#include "textfile/Cp932.h"

#include <algorithm>
#include <cstdint>

namespace tessarin {
namespace {

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when invalid.
std::size_t NextCodePoint(std::string_view s, std::size_t i, char32_t& cp) {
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

// Bytes that never occur in code page 932: keys of characters it cannot
// hold start with this, so that they sort after every encodable character,
// among themselves in code point order (their UTF-8 bytes follow).
constexpr char kForeign = static_cast<char>(0xFF);

} // namespace

std::string TowerSortKey(const std::string& utf8) {
    // The usual text: all of it has a code page 932 form, and the key is
    // those bytes with the single-byte letters folded.
    if (auto bytes = cp932::Encode(utf8)) {
        std::string key = std::move(*bytes);
        for (std::size_t i = 0; i < key.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(key[i]);
            if (cp932::IsLeadByte(c)) {
                ++i; // its trail byte is never folded
            } else if (c >= 'A' && c <= 'Z') {
                key[i] = static_cast<char>(c - 'A' + 'a');
            }
        }
        return key;
    }
    std::string key;
    key.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t len = NextCodePoint(utf8, i, cp);
        if (len == 0) {
            // A stray byte that is not UTF-8.
            key += kForeign;
            key += utf8[i];
            ++i;
            continue;
        }
        // The bytes a save would write for the character.
        const std::optional<std::uint16_t> code = cp932::CodeOf(cp);
        if (!code) {
            key += kForeign;
            key.append(utf8, i, len);
        } else if (*code < 0x100) {
            // Case-insensitive: ASCII letters fold to lower case, as the
            // Windows runtime's _stricmp does. Trail bytes are never folded.
            char c = static_cast<char>(*code);
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            key += c;
        } else {
            key += static_cast<char>(*code >> 8);
            key += static_cast<char>(*code & 0xFF);
        }
        i += len;
    }
    return key;
}

namespace {

// Sorting moves small entries: eight bytes of the key as a number settle
// most comparisons without touching the keys. Entries whose eight bytes
// agree and whose keys go on are sorted again by the next eight, and so on;
// the index breaks the remaining ties, which makes the order stable.
struct SortEntry {
    std::uint64_t head; // key bytes depth..depth+7, big-endian, zero-padded
    std::uint32_t rest; // key bytes from depth on, at most 9 ("goes on")
    std::uint32_t index;
};

void FillHeads(std::vector<SortEntry>::iterator first, std::vector<SortEntry>::iterator last,
               const std::vector<std::string>& keys, std::size_t depth) {
    for (auto it = first; it != last; ++it) {
        const std::string& key = keys[it->index];
        std::uint64_t head = 0;
        for (std::size_t k = depth; k < depth + 8; ++k)
            head = head << 8 | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
        it->head = head;
        it->rest = static_cast<std::uint32_t>(std::min<std::size_t>(key.size() - depth, 9));
    }
}

void SortFrom(std::vector<SortEntry>::iterator first, std::vector<SortEntry>::iterator last,
              const std::vector<std::string>& keys, std::size_t depth) {
    FillHeads(first, last, keys, depth);
    // Equal heads: a key that ends inside these eight bytes comes before
    // one that is longer there (it is padded with zero bytes).
    std::sort(first, last, [](const SortEntry& a, const SortEntry& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.rest != b.rest)
            return a.rest < b.rest;
        return a.index < b.index;
    });
    for (auto run = first; run != last;) {
        auto end = run + 1;
        while (end != last && end->head == run->head && end->rest == run->rest)
            ++end;
        // Keys that agree so far and all go on.
        if (run->rest == 9 && end - run > 1)
            SortFrom(run, end, keys, depth + 8);
        run = end;
    }
}

} // namespace

std::vector<std::size_t> StableSortedOrder(const std::vector<std::string>& texts) {
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    std::vector<SortEntry> entries;
    entries.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        keys.push_back(TowerSortKey(texts[i]));
        entries.push_back({0, 0, static_cast<std::uint32_t>(i)});
    }
    SortFrom(entries.begin(), entries.end(), keys, 0);
    std::vector<std::size_t> order;
    order.reserve(entries.size());
    for (const SortEntry& e : entries)
        order.push_back(e.index);
    return order;
}

} // namespace tessarin
