#include "towers/MultiSearch.h"

#include <array>
#include <cstdint>

namespace tessarin {
namespace {

constexpr std::uint32_t kNoNode = 0;
constexpr std::uint32_t kRoot = 0; // the root is never anybody's child

// The keyword trie with failure links. Children are kept as sibling lists
// (most nodes of position texts have one child); the root's children are a
// direct table, since every mismatch comes back to it.
class Automaton {
public:
    explicit Automaton(const std::vector<std::string_view>& patterns) {
        std::size_t total = 1;
        for (auto p : patterns)
            total += p.size();
        nodes_.reserve(total);
        nodes_.push_back({});
        rootChild_.fill(kNoNode);
        terminal_.reserve(patterns.size());
        for (auto p : patterns)
            terminal_.push_back(Insert(p));
        Link();
    }

    std::vector<bool> Run(std::string_view text) {
        std::vector<bool> seen(nodes_.size(), false);
        std::uint32_t s = kRoot;
        for (char ch : text) {
            unsigned char c = static_cast<unsigned char>(ch);
            if (!used_[c]) {
                s = kRoot;
                continue;
            }
            std::uint32_t next = kNoNode;
            while (s != kRoot && (next = Child(s, c)) == kNoNode)
                s = nodes_[s].fail;
            if (s == kRoot)
                next = rootChild_[c];
            s = next; // kNoNode is the root
            seen[s] = true;
        }
        // A node reached means every keyword on its failure chain ended there
        // too; deeper nodes come later in breadth-first order.
        for (std::size_t k = order_.size(); k-- > 0;) {
            std::uint32_t v = order_[k];
            if (seen[v])
                seen[nodes_[v].fail] = true;
        }
        std::vector<bool> found(terminal_.size());
        for (std::size_t i = 0; i < terminal_.size(); ++i)
            found[i] = terminal_[i] == kRoot || seen[terminal_[i]];
        return found;
    }

private:
    struct Node {
        std::uint32_t firstChild = kNoNode;
        std::uint32_t nextSibling = kNoNode;
        std::uint32_t fail = kRoot;
        unsigned char label = 0;
    };

    std::uint32_t Child(std::uint32_t s, unsigned char c) const {
        if (s == kRoot)
            return rootChild_[c];
        for (std::uint32_t v = nodes_[s].firstChild; v != kNoNode; v = nodes_[v].nextSibling) {
            if (nodes_[v].label == c)
                return v;
        }
        return kNoNode;
    }

    std::uint32_t Insert(std::string_view p) {
        std::uint32_t s = kRoot;
        for (char ch : p) {
            unsigned char c = static_cast<unsigned char>(ch);
            used_[c] = true;
            std::uint32_t v = Child(s, c);
            if (v == kNoNode) {
                v = static_cast<std::uint32_t>(nodes_.size());
                Node n;
                n.label = c;
                if (s == kRoot) {
                    rootChild_[c] = v;
                } else {
                    n.nextSibling = nodes_[s].firstChild;
                    nodes_[s].firstChild = v;
                }
                nodes_.push_back(n);
            }
            s = v;
        }
        return s;
    }

    void ForEachChild(std::uint32_t s, auto&& f) const {
        if (s == kRoot) {
            for (std::uint32_t v : rootChild_) {
                if (v != kNoNode)
                    f(v);
            }
            return;
        }
        for (std::uint32_t v = nodes_[s].firstChild; v != kNoNode; v = nodes_[v].nextSibling)
            f(v);
    }

    void Link() {
        order_.reserve(nodes_.size());
        ForEachChild(kRoot, [&](std::uint32_t v) {
            nodes_[v].fail = kRoot;
            order_.push_back(v);
        });
        for (std::size_t head = 0; head < order_.size(); ++head) {
            std::uint32_t u = order_[head];
            ForEachChild(u, [&](std::uint32_t v) {
                unsigned char c = nodes_[v].label;
                std::uint32_t f = nodes_[u].fail;
                std::uint32_t target;
                while ((target = Child(f, c)) == kNoNode && f != kRoot)
                    f = nodes_[f].fail;
                nodes_[v].fail = target; // kNoNode is the root
                order_.push_back(v);
            });
        }
    }

    std::vector<Node> nodes_;
    std::array<std::uint32_t, 256> rootChild_{};
    std::array<bool, 256> used_{};
    std::vector<std::uint32_t> terminal_;
    std::vector<std::uint32_t> order_; // breadth-first, root excluded
};

} // namespace

std::vector<bool> FindOccurring(const std::vector<std::string_view>& patterns,
                                std::string_view text) {
    Automaton automaton(patterns);
    return automaton.Run(text);
}

} // namespace tessarin
