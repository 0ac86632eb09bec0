#pragma once

#include <string_view>
#include <vector>

namespace tessarin {

// Which of the patterns occur in the text, as a plain case-sensitive byte
// substring search would find them one by one: found[i] is true when
// text.find(patterns[i]) would succeed. Reads the text once for all patterns
// (Aho–Corasick). An empty pattern occurs in every text.
std::vector<bool> FindOccurring(const std::vector<std::string_view>& patterns,
                                std::string_view text);

} // namespace tessarin
