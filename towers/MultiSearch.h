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

// The same answer for patterns that each hold exactly two commas, as the
// import's position texts do: where such a pattern occurs, its middle part is
// a whole field of the text between two neighbouring commas, so each field is
// looked up once and only the patterns around it are compared. Other patterns
// (or very many around one middle part) are left to FindOccurring.
std::vector<bool> FindOccurringTwoCommaPatterns(const std::vector<std::string_view>& patterns,
                                                std::string_view text);

} // namespace tessarin
