#include "towers/MultiSearch.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <random>

using namespace tessarin;

namespace {

std::vector<bool> Plain(const std::vector<std::string_view>& patterns, std::string_view text) {
    std::vector<bool> found;
    for (auto p : patterns)
        found.push_back(text.find(p) != std::string_view::npos);
    return found;
}

struct SearchCase {
    const char* name;
    std::vector<std::string_view> patterns;
    std::string_view text;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class FindOccurringTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindOccurringTest, AgreesWithThePlainSearch) {
    const auto& c = GetParam();
    EXPECT_EQ(FindOccurring(c.patterns, c.text), Plain(c.patterns, c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindOccurringTest,
    ::testing::Values(SearchCase{"NoPatterns", {}, "abc"}, SearchCase{"EmptyText", {"a", ""}, ""},
                      SearchCase{"EmptyPattern", {""}, "abc"},
                      SearchCase{
                          "ShorterInsideLonger", {"1,2,12", "1,2,120", "1,2,1200"}, "x1,2,120y"},
                      SearchCase{"SuffixOfAnother", {"abcd", "bcd", "cd", "d", "e"}, "zabcdz"},
                      SearchCase{"OnlyThroughFailureLinks", {"he", "she", "his", "hers"}, "ushers"},
                      SearchCase{"Overlapping", {"aaa", "aab", "ab"}, "aaab"},
                      SearchCase{"Duplicates", {"xy", "xy", "q"}, "axyb"},
                      SearchCase{"CaseMatters", {"ABC", "abc"}, "abc"},
                      SearchCase{"AtTheEnds", {"st", "nd", "star"}, "start end"},
                      SearchCase{"Utf8", {"東京", "京都", "ﾀﾜｰ"}, "東京ﾀﾜｰ"},
                      SearchCase{"HighBytes", {"\xFF\x01", "\x80"}, "a\xFF\x01"}),
    testsupport::CaseName());

TEST(FindOccurringRandom, AgreesWithThePlainSearchOnRandomInputs) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 400; ++round) {
        // Small alphabets make many partial matches and failure-link walks.
        const std::string alphabet = round % 2 ? "ab" : "01:,a\xE3\x81";
        auto pick = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += alphabet[rng() % alphabet.size()];
            return s;
        };
        std::string text = pick(static_cast<int>(rng() % 200));
        std::vector<std::string> owned;
        int count = static_cast<int>(rng() % 30);
        for (int i = 0; i < count; ++i) {
            if (rng() % 3 == 0 && !text.empty()) {
                std::size_t at = rng() % text.size();
                owned.push_back(text.substr(at, 1 + rng() % 8)); // certainly in the text
            } else {
                owned.push_back(pick(static_cast<int>(rng() % 9)));
            }
        }
        std::vector<std::string_view> patterns(owned.begin(), owned.end());
        ASSERT_EQ(FindOccurring(patterns, text), Plain(patterns, text)) << "round " << round;
    }
}

TEST_P(FindOccurringTest, TwoCommaSearchAgreesWithThePlainSearch) {
    const auto& c = GetParam();
    EXPECT_EQ(FindOccurringTwoCommaPatterns(c.patterns, c.text), Plain(c.patterns, c.text));
}

// Position-like patterns (two commas each, often sharing their middle part)
// in texts of few characters, so that fields, partial matches and patterns
// at the very ends of the text are common; now and then a pattern with
// another number of commas, or very many around one middle part.
TEST(FindOccurringRandom, TwoCommaSearchAgreesWithThePlainSearchOnRandomInputs) {
    std::mt19937 rng(4711);
    const std::string alphabet = "12,:,\r\n ";
    for (int round = 0; round < 1500; ++round) {
        auto pick = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += alphabet[rng() % alphabet.size()];
            return s;
        };
        auto commaFree = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += "12:\r "[rng() % 5];
            return s;
        };
        const std::string text = pick(static_cast<int>(rng() % 120));
        std::vector<std::string> owned;
        const int count = round % 50 == 0 ? 70 : static_cast<int>(rng() % 30);
        const std::string shared = commaFree(static_cast<int>(rng() % 3));
        for (int i = 0; i < count; ++i) {
            if (round % 50 == 0) {
                owned.push_back(commaFree(1) + "," + shared + "," + commaFree(2));
            } else if (rng() % 4 == 0 && !text.empty()) {
                const std::size_t at = rng() % text.size();
                owned.push_back(text.substr(at, rng() % 12)); // maybe two commas, in the text
            } else if (rng() % 10 == 0) {
                owned.push_back(pick(static_cast<int>(rng() % 6))); // any number of commas
            } else {
                owned.push_back(commaFree(static_cast<int>(rng() % 3)) + "," +
                                (rng() % 2 ? shared : commaFree(static_cast<int>(rng() % 3))) +
                                "," + commaFree(static_cast<int>(rng() % 3)));
            }
        }
        std::vector<std::string_view> patterns(owned.begin(), owned.end());
        ASSERT_EQ(FindOccurringTwoCommaPatterns(patterns, text), Plain(patterns, text))
            << "round " << round;
    }
}

} // namespace
