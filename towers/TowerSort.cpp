#include "towers/TowerSort.h"

#include "textfile/Cp932.h"
#include "textfile/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace tessarin {
namespace {

// Bytes that never occur in code page 932: keys of characters it cannot
// hold start with this, so that they sort after every encodable character,
// among themselves in code point order (their UTF-8 bytes follow).
constexpr char kForeign = static_cast<char>(0xFF);

} // namespace

namespace {

// Bytes that open a two-byte character: their trail bytes are never folded.
const std::array<bool, 256>& LeadBytes() {
    static const std::array<bool, 256> leads = [] {
        std::array<bool, 256> a{};
        for (int b = 0; b < 256; ++b)
            a[static_cast<std::size_t>(b)] = cp932::IsLeadByte(static_cast<unsigned char>(b));
        return a;
    }();
    return leads;
}

std::string SlowSortKey(std::string_view utf8);

// Appends the key of `utf8` to `out`.
void AppendKey(std::string_view utf8, std::string& out) {
    // The usual text: all of it has a code page 932 form, and the key is
    // those bytes with the single-byte letters folded.
    const std::size_t start = out.size();
    if (!cp932::EncodeAppend(utf8, out)) {
        out += SlowSortKey(utf8);
        return;
    }
    const std::array<bool, 256>& leads = LeadBytes();
    for (std::size_t i = start; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (leads[c]) {
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
}

// A character at a time, for texts with characters code page 932 cannot hold.
std::string SlowSortKey(std::string_view utf8) {
    std::string key;
    key.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t len = utf8::NextStrict(utf8, i, cp);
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
            key.append(utf8.substr(i, len));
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

} // namespace

std::string TowerSortKey(const std::string& utf8) {
    std::string key;
    key.reserve(utf8.size());
    AppendKey(utf8, key);
    return key;
}

void AppendTowerSortKey(std::string_view utf8, std::string& out) {
    AppendKey(utf8, out);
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

// All keys side by side in one text; key i is bytes start[i]..start[i+1].
struct Keys {
    std::string bytes;
    std::vector<std::size_t> start;
    std::string_view operator[](std::size_t i) const {
        return std::string_view(bytes).substr(start[i], start[i + 1] - start[i]);
    }
};

void FillHeads(std::vector<SortEntry>::iterator first, std::vector<SortEntry>::iterator last,
               const Keys& keys, std::size_t depth) {
    for (auto it = first; it != last; ++it) {
        const std::string_view key = keys[it->index];
        std::uint64_t head = 0;
        for (std::size_t k = depth; k < depth + 8; ++k)
            head = head << 8 | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
        it->head = head;
        it->rest = static_cast<std::uint32_t>(std::min<std::size_t>(key.size() - depth, 9));
    }
}

// A stable sort of the entries by (head, rest), one byte at a time from the
// least significant (a counting sort per byte, skipped where all entries
// have the same byte): entries that tie stay in the order they came in.
void RadixSort(std::vector<SortEntry>::iterator first, std::vector<SortEntry>::iterator last,
               std::vector<SortEntry>& scratch) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    scratch.resize(n);
    auto byteOf = [](const SortEntry& e, int pass) -> unsigned {
        return pass == 0 ? e.rest : static_cast<unsigned>(e.head >> (8 * (pass - 1))) & 0xFF;
    };
    SortEntry* from = &*first;
    SortEntry* to = scratch.data();
    for (int pass = 0; pass < 9; ++pass) {
        std::array<std::size_t, 257> count{};
        for (std::size_t i = 0; i < n; ++i)
            ++count[byteOf(from[i], pass) + 1];
        if (count[byteOf(from[0], pass) + 1] == n)
            continue; // all the same here
        for (std::size_t b = 1; b < count.size(); ++b)
            count[b] += count[b - 1];
        for (std::size_t i = 0; i < n; ++i)
            to[count[byteOf(from[i], pass)]++] = from[i];
        std::swap(from, to);
    }
    if (from != &*first)
        std::copy(from, from + n, first);
}

void SortFrom(std::vector<SortEntry>::iterator first, std::vector<SortEntry>::iterator last,
              const Keys& keys, std::size_t depth, std::vector<SortEntry>& scratch) {
    FillHeads(first, last, keys, depth);
    // Equal heads: a key that ends inside these eight bytes comes before
    // one that is longer there (it is padded with zero bytes). Entries come
    // in slot order, so that ties keep it.
    if (last - first < 64) {
        std::sort(first, last, [](const SortEntry& a, const SortEntry& b) {
            if (a.head != b.head)
                return a.head < b.head;
            if (a.rest != b.rest)
                return a.rest < b.rest;
            return a.index < b.index;
        });
    } else {
        RadixSort(first, last, scratch);
    }
    for (auto run = first; run != last;) {
        auto end = run + 1;
        while (end != last && end->head == run->head && end->rest == run->rest)
            ++end;
        // Keys that agree so far and all go on.
        if (run->rest == 9 && end - run > 1)
            SortFrom(run, end, keys, depth + 8, scratch);
        run = end;
    }
}

} // namespace

std::vector<std::size_t> StableSortedOrderOfKeys(std::string keys, std::vector<std::size_t> start) {
    Keys all{std::move(keys), std::move(start)};
    const std::size_t n = all.start.empty() ? 0 : all.start.size() - 1;
    std::vector<SortEntry> entries;
    entries.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        entries.push_back({0, 0, static_cast<std::uint32_t>(i)});
    std::vector<SortEntry> scratch;
    if (!entries.empty())
        SortFrom(entries.begin(), entries.end(), all, 0, scratch);
    std::vector<std::size_t> order;
    order.reserve(entries.size());
    for (const SortEntry& e : entries)
        order.push_back(e.index);
    return order;
}

std::vector<std::size_t> StableSortedOrder(const std::vector<std::string>& texts) {
    std::string keys;
    std::vector<std::size_t> start;
    std::size_t total = 0;
    for (const std::string& t : texts)
        total += t.size();
    keys.reserve(total + 16);
    start.reserve(texts.size() + 1);
    for (const std::string& t : texts) {
        start.push_back(keys.size());
        AppendKey(t, keys);
    }
    start.push_back(keys.size());
    return StableSortedOrderOfKeys(std::move(keys), std::move(start));
}

} // namespace tessarin
