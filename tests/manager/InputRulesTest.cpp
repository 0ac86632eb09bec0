#include "manager/InputRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessarin {
namespace {

struct TypedCase {
    InputFilter filter;
    char32_t typed;
    std::optional<char32_t> kept;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << "filter " << static_cast<int>(c.filter) << " char " << static_cast<unsigned>(c.typed);
}

class FilterTypedCharTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(FilterTypedCharTest, KeepsChangesOrDiscards) {
    EXPECT_EQ(FilterTypedChar(GetParam().filter, GetParam().typed), GetParam().kept);
}

constexpr auto kNo = std::nullopt;
using F = InputFilter;

INSTANTIATE_TEST_SUITE_P(
    Identifier, FilterTypedCharTest,
    ::testing::Values(TypedCase{F::Identifier, U'a', U'A'}, TypedCase{F::Identifier, U'z', U'Z'},
                      TypedCase{F::Identifier, U'm', U'M'}, TypedCase{F::Identifier, U'A', U'A'},
                      TypedCase{F::Identifier, U'Z', U'Z'}, TypedCase{F::Identifier, U'0', U'0'},
                      TypedCase{F::Identifier, U'9', U'9'}, TypedCase{F::Identifier, 8, 8},
                      TypedCase{F::Identifier, U'-', kNo}, TypedCase{F::Identifier, U'.', kNo},
                      TypedCase{F::Identifier, U' ', kNo}, TypedCase{F::Identifier, U':', kNo},
                      TypedCase{F::Identifier, U'@', kNo}, TypedCase{F::Identifier, U'[', kNo},
                      TypedCase{F::Identifier, U'`', kNo}, TypedCase{F::Identifier, U'{', kNo},
                      TypedCase{F::Identifier, 13, kNo}, TypedCase{F::Identifier, 9, kNo},
                      TypedCase{F::Identifier, U'ａ', kNo}, TypedCase{F::Identifier, U'é', kNo}));

INSTANTIATE_TEST_SUITE_P(
    Coordinate, FilterTypedCharTest,
    ::testing::Values(TypedCase{F::Coordinate, U'0', U'0'}, TypedCase{F::Coordinate, U'9', U'9'},
                      TypedCase{F::Coordinate, U':', U':'}, TypedCase{F::Coordinate, 8, 8},
                      TypedCase{F::Coordinate, U'-', kNo}, TypedCase{F::Coordinate, U'N', kNo},
                      TypedCase{F::Coordinate, U'.', kNo}, TypedCase{F::Coordinate, U' ', kNo},
                      TypedCase{F::Coordinate, U'/', kNo}, TypedCase{F::Coordinate, U';', kNo},
                      TypedCase{F::Coordinate, U'：', kNo}));

INSTANTIATE_TEST_SUITE_P(
    Altitude, FilterTypedCharTest,
    ::testing::Values(TypedCase{F::Altitude, U'0', U'0'}, TypedCase{F::Altitude, U'9', U'9'},
                      TypedCase{F::Altitude, 8, 8}, TypedCase{F::Altitude, U':', kNo},
                      TypedCase{F::Altitude, U'-', kNo}, TypedCase{F::Altitude, U'.', kNo},
                      TypedCase{F::Altitude, U'a', kNo}));

INSTANTIATE_TEST_SUITE_P(Unfiltered, FilterTypedCharTest,
                         ::testing::Values(TypedCase{F::None, U',', U','},
                                           TypedCase{F::None, U';', U';'},
                                           TypedCase{F::None, U'あ', U'あ'},
                                           TypedCase{F::None, U' ', U' '}));

struct InsertedCase {
    InputFilter filter;
    const char* inserted;
    const char* kept;
};

void PrintTo(const InsertedCase& c, std::ostream* os) {
    *os << '"' << c.inserted << '"';
}

class FilterInsertedTextTest : public ::testing::TestWithParam<InsertedCase> {};

TEST_P(FilterInsertedTextTest, FiltersAsTypingWould) {
    EXPECT_EQ(FilterInsertedText(GetParam().filter, GetParam().inserted), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Pasted, FilterInsertedTextTest,
    ::testing::Values(
        InsertedCase{F::Identifier, "ab1x", "AB1X"}, InsertedCase{F::Identifier, "a-b.c d", "ABCD"},
        InsertedCase{F::Identifier, "東京rjtt", "RJTT"}, InsertedCase{F::Identifier, "ＲＪ\b", ""},
        InsertedCase{F::Coordinate, "-35:30:0000", "35:30:0000"},
        InsertedCase{F::Coordinate, " 38:29:9999\r\n", "38:29:9999"},
        InsertedCase{F::Coordinate, "N38.5", "385"}, InsertedCase{F::Altitude, "1,000 ft", "1000"},
        InsertedCase{F::Altitude, "-12", "12"}, InsertedCase{F::None, " a,b;c\t", " a,b;c"},
        InsertedCase{F::None, "line\r\nbreak\n", "linebreak"},
        InsertedCase{F::None, "del\x7F\x01", "del"},
        InsertedCase{F::None, "成田 ﾀｰﾐﾅﾙ", "成田 ﾀｰﾐﾅﾙ"}, InsertedCase{F::Identifier, "", ""}));

struct TrimCase {
    const char* text;
    const char* trimmed;
};

void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class TrimSpacesTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimSpacesTest, RemovesOnlyOuterSpaces) {
    EXPECT_EQ(TrimSpaces(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(Trim, TrimSpacesTest,
                         ::testing::Values(TrimCase{"  Name  ", "Name"}, TrimCase{"", ""},
                                           TrimCase{"   ", ""}, TrimCase{" a b ", "a b"},
                                           TrimCase{"\tx\t", "\tx\t"},
                                           TrimCase{"　全角　", "　全角　"}, TrimCase{"x", "x"}));

} // namespace
} // namespace tessarin
