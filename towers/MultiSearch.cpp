#include "towers/MultiSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace tessarin {
namespace {

constexpr std::uint32_t kRoot = 0;
constexpr std::uint32_t kNone = 0; // the root is never anybody's child

// The keyword trie with failure links, laid out breadth first: node ids grow
// level by level, and the children of a node are a run of ids sorted by
// byte, found through childStart_. Built from the sorted keywords one level
// at a time, so that building, linking and searching all walk memory in
// order; a large keyword set stays fast beyond the cache.
class Automaton {
public:
    explicit Automaton(const std::vector<std::string_view>& patterns) {
        Build(patterns);
        Link();
    }

    std::vector<bool> Run(std::string_view text) const {
        std::vector<std::uint8_t> seen(label_.size(), 0);
        std::uint32_t s = kRoot;
        for (char ch : text) {
            const unsigned char c = static_cast<unsigned char>(ch);
            if (!used_[c]) {
                s = kRoot;
                continue;
            }
            std::uint32_t next = kNone;
            while (s != kRoot && (next = Child(s, c)) == kNone)
                s = fail_[s];
            if (s == kRoot)
                next = rootChild_[c];
            s = next;
            seen[s] = 1;
        }
        // A node reached means every keyword on its failure chain ended there
        // too; failure targets are shallower, so have smaller ids.
        for (std::size_t v = label_.size(); v-- > 1;) {
            if (seen[v])
                seen[fail_[v]] = 1;
        }
        std::vector<bool> found(terminal_.size());
        for (std::size_t i = 0; i < terminal_.size(); ++i) {
            found[i] = terminal_[i] == kRoot || seen[terminal_[i]];
        }
        return found;
    }

private:
    std::uint32_t Child(std::uint32_t s, unsigned char c) const {
        for (std::uint32_t v = childStart_[s], end = childStart_[s + 1]; v < end; ++v) {
            if (label_[v] == c)
                return v;
            if (label_[v] > c)
                break;
        }
        return kNone;
    }

    void Build(const std::vector<std::string_view>& patterns) {
        struct Keyword {
            std::uint64_t head; // the first eight bytes, big-endian, zero-padded
            std::string_view text;
            std::uint32_t index;
        };
        std::vector<Keyword> sorted;
        sorted.reserve(patterns.size());
        std::size_t total = 0;
        for (std::uint32_t i = 0; i < patterns.size(); ++i) {
            std::uint64_t head = 0;
            for (std::size_t k = 0; k < 8; ++k) {
                head = head << 8 |
                       (k < patterns[i].size() ? static_cast<unsigned char>(patterns[i][k]) : 0u);
            }
            sorted.push_back({head, patterns[i], i});
            total += patterns[i].size();
        }
        std::sort(sorted.begin(), sorted.end(), [](const Keyword& a, const Keyword& b) {
            return a.head != b.head ? a.head < b.head : a.text < b.text;
        });
        // The keywords side by side in sorted order: each level below reads
        // them front to back.
        std::string bytes;
        bytes.reserve(total);
        std::vector<std::uint32_t> start(sorted.size() + 1);
        for (std::size_t r = 0; r < sorted.size(); ++r) {
            start[r] = static_cast<std::uint32_t>(bytes.size());
            bytes += sorted[r].text;
        }
        start[sorted.size()] = static_cast<std::uint32_t>(bytes.size());

        terminal_.assign(patterns.size(), kRoot);
        label_.reserve(total + 1);
        parent_.reserve(total + 1);
        label_.push_back(0);
        parent_.push_back(kRoot);
        std::vector<std::uint32_t> nodeOf(sorted.size(), kRoot);
        std::vector<std::uint32_t> active; // ranks in sorted order
        for (std::uint32_t r = 0; r < sorted.size(); ++r) {
            if (start[r + 1] > start[r])
                active.push_back(r);
        }
        // Level d: keywords longer than d, in sorted order, so that those
        // sharing a prefix are neighbours and a node's children come out
        // together and in byte order.
        std::vector<std::uint32_t> longer;
        for (std::uint32_t d = 0; !active.empty(); ++d) {
            longer.clear();
            std::uint32_t lastParent = kNone, last = kNone;
            int lastLabel = -1;
            for (std::uint32_t r : active) {
                const std::uint32_t u = nodeOf[r];
                const unsigned char c = static_cast<unsigned char>(bytes[start[r] + d]);
                if (last == kNone || u != lastParent || c != lastLabel) {
                    last = static_cast<std::uint32_t>(label_.size());
                    label_.push_back(c);
                    parent_.push_back(u);
                    used_[c] = true;
                    lastParent = u;
                    lastLabel = c;
                }
                nodeOf[r] = last;
                if (start[r] + d + 1 == start[r + 1]) {
                    terminal_[sorted[r].index] = last;
                } else {
                    longer.push_back(r);
                }
            }
            active.swap(longer);
        }
        // Children of node k are the ids childStart_[k] .. childStart_[k+1]-1.
        const std::size_t n = label_.size();
        childStart_.assign(n + 1, 0);
        for (std::size_t v = 1; v < n; ++v)
            ++childStart_[parent_[v] + 1];
        childStart_[0] = 1;
        for (std::size_t k = 0; k < n; ++k)
            childStart_[k + 1] += childStart_[k];
        rootChild_.fill(kNone);
        for (std::uint32_t v = childStart_[0]; v < childStart_[1]; ++v)
            rootChild_[label_[v]] = v;
    }

    void Link() {
        fail_.assign(label_.size(), kRoot);
        for (std::size_t v = 1; v < label_.size(); ++v) {
            const std::uint32_t u = parent_[v];
            if (u == kRoot)
                continue;
            const unsigned char c = label_[v];
            std::uint32_t f = fail_[u];
            std::uint32_t target;
            while ((target = f == kRoot ? rootChild_[c] : Child(f, c)) == kNone && f != kRoot) {
                f = fail_[f];
            }
            fail_[v] = target; // kNone is the root
        }
        parent_.clear();
        parent_.shrink_to_fit();
    }

    std::vector<unsigned char> label_;
    std::vector<std::uint32_t> parent_;
    std::vector<std::uint32_t> childStart_;
    std::vector<std::uint32_t> fail_;
    std::vector<std::uint32_t> terminal_;
    std::array<std::uint32_t, 256> rootChild_{};
    std::array<bool, 256> used_{};
};

} // namespace

std::vector<bool> FindOccurring(const std::vector<std::string_view>& patterns,
                                std::string_view text) {
    return Automaton(patterns).Run(text);
}

} // namespace tessarin

namespace tessarin {
namespace {

constexpr std::size_t kMaxSharedMiddles = 64;

std::uint64_t Hash(std::string_view s) {
    std::uint64_t h = 1469598103934665603ULL; // FNV-1a
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// A pattern as its text and the places of its two commas, with the next
// pattern of the same middle part: what a look at one candidate needs, in
// one place.
struct Candidate {
    const char* text;
    std::uint32_t firstComma, secondComma, size;
    std::uint32_t next;

    std::string_view Before() const { return {text, firstComma}; }
    std::string_view Middle() const {
        return {text + firstComma + 1, secondComma - firstComma - 1};
    }
    std::string_view After() const { return {text + secondComma + 1, size - secondComma - 1}; }
};

// The pattern with the places of its two commas; false when there are not
// exactly two (or the pattern is too long to be described so).
bool SplitAtTwoCommas(std::string_view p, Candidate& c) {
    if (p.size() >= 0xFFFFFFFFu)
        return false;
    const std::size_t first = p.find(',');
    if (first == std::string_view::npos)
        return false;
    const std::size_t second = p.find(',', first + 1);
    if (second == std::string_view::npos || p.find(',', second + 1) != std::string_view::npos)
        return false;
    c = {p.data(), static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second),
         static_cast<std::uint32_t>(p.size()), 0};
    return true;
}

} // namespace

std::vector<bool> FindOccurringTwoCommaPatterns(const std::vector<std::string_view>& patterns,
                                                std::string_view text) {
    constexpr std::uint32_t kEnd = 0xFFFFFFFFu;
    std::vector<Candidate> candidates(patterns.size());
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (!SplitAtTwoCommas(patterns[i], candidates[i]) || patterns.size() >= kEnd)
            return FindOccurring(patterns, text);
        candidates[i].next = kEnd;
    }
    // Patterns grouped by their middle part in a compact hash table (that
    // stays in the cache as far as it can): each entry holds the upper half
    // of a middle part's hash and the number of the group's first pattern;
    // the others follow through `next`.
    struct Entry {
        std::uint32_t tag;
        std::uint32_t first; // kEnd: a free entry
    };
    std::size_t capacity = 16;
    while (capacity < 2 * patterns.size())
        capacity *= 2;
    std::vector<Entry> table(capacity, Entry{0, kEnd});
    // One bit per hash value (eight per pattern), far smaller than the
    // table: most fields of the text are no middle part, and this says so
    // without a look into the table.
    const std::size_t filterBits = capacity * 4;
    std::vector<std::uint64_t> filter(filterBits / 64, 0);
    auto filterBit = [&](std::uint64_t h) { return (h >> 20) & (filterBits - 1); };
    // The table entry of a middle part, or the free entry where it would go.
    auto entryOf = [&](std::string_view middle, std::uint64_t h) -> Entry& {
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        std::size_t slot = h & (capacity - 1);
        while (table[slot].first != kEnd &&
               (table[slot].tag != tag || candidates[table[slot].first].Middle() != middle)) {
            slot = (slot + 1) & (capacity - 1);
        }
        return table[slot];
    };
    std::vector<std::uint32_t> groupSize(patterns.size(), 0); // by first pattern
    for (std::uint32_t i = 0; i < patterns.size(); ++i) {
        const std::string_view middle = candidates[i].Middle();
        const std::uint64_t h = Hash(middle);
        Entry& e = entryOf(middle, h);
        if (e.first == kEnd) {
            e = {static_cast<std::uint32_t>(h >> 32), i};
            filter[filterBit(h) / 64] |= std::uint64_t{1} << (filterBit(h) % 64);
            groupSize[i] = 1;
            continue;
        }
        // Many patterns around one middle would make every such field of
        // the text a long comparison: the automaton has no such weakness.
        if (++groupSize[e.first] > kMaxSharedMiddles)
            return FindOccurring(patterns, text);
        candidates[i].next = candidates[e.first].next;
        candidates[e.first].next = i;
    }
    groupSize = {};

    // Where a pattern occurs, its middle part is the whole field between two
    // neighbouring commas of the text, with its outer parts right around.
    std::vector<bool> found(patterns.size(), false);
    std::size_t left = text.find(',');
    while (left != std::string_view::npos) {
        const std::size_t right = text.find(',', left + 1);
        if (right == std::string_view::npos)
            break;
        const std::string_view field = text.substr(left + 1, right - left - 1);
        const std::uint64_t h = Hash(field);
        if ((filter[filterBit(h) / 64] >> (filterBit(h) % 64) & 1) != 0) {
            for (std::uint32_t i = entryOf(field, h).first; i != kEnd; i = candidates[i].next) {
                if (found[i])
                    continue;
                const Candidate& c = candidates[i];
                found[i] = c.firstComma <= left &&
                           text.substr(left - c.firstComma, c.firstComma) == c.Before() &&
                           text.substr(right + 1, c.After().size()) == c.After();
            }
        }
        left = right;
    }
    return found;
}

} // namespace tessarin
