#include "settings/IniNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tessarin;

namespace {

struct NumberCase {
    const char* text;
    std::optional<std::int64_t> expected;
};

class WholeNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumber, ParsesAsTheSettingsFileWantsIt) {
    EXPECT_EQ(ParseWholeNumber(GetParam().text), GetParam().expected)
        << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumber,
    ::testing::Values(NumberCase{"14000", 14000}, NumberCase{"14000 ", 14000},
                      NumberCase{"  14000  ", 14000}, NumberCase{"-5", -5}, NumberCase{"+7", 7},
                      NumberCase{"007", 7}, NumberCase{"14000.5", 14000},
                      NumberCase{"14001.5", 14002}, NumberCase{"14000.50001", 14001},
                      NumberCase{"14000.4999", 14000}, NumberCase{"0.5", 0}, NumberCase{"1.5", 2},
                      NumberCase{"2.5", 2}, NumberCase{"-0.5", 0}, NumberCase{"-1.5", -2},
                      NumberCase{"-2.5", -2}, NumberCase{"-2.51", -3}, NumberCase{".5", 0},
                      NumberCase{".6", 1}, NumberCase{"3.", 3},
                      NumberCase{"9223372036854775807", INT64_MAX},
                      NumberCase{"-9223372036854775808", INT64_MIN},
                      NumberCase{"9223372036854775808", std::nullopt},
                      NumberCase{"9223372036854775807.5", std::nullopt},
                      NumberCase{"", std::nullopt}, NumberCase{"   ", std::nullopt},
                      NumberCase{"-", std::nullopt}, NumberCase{".", std::nullopt},
                      NumberCase{"abc", std::nullopt}, NumberCase{"1 2", std::nullopt},
                      NumberCase{"1.2.3", std::nullopt}, NumberCase{"1e3", std::nullopt},
                      NumberCase{"--1", std::nullopt}, NumberCase{"\t5", std::nullopt},
                      NumberCase{"１２", std::nullopt}, NumberCase{"- 5", std::nullopt}));

TEST(WholeNumberAs, FailsOutsideTheFieldWidth) {
    EXPECT_EQ(ParseWholeNumberAs<std::int16_t>("32767"), std::int16_t{32767});
    EXPECT_EQ(ParseWholeNumberAs<std::int16_t>("-32768"), std::int16_t{-32768});
    EXPECT_EQ(ParseWholeNumberAs<std::int16_t>("-32768.5"), std::int16_t{-32768});
    EXPECT_EQ(ParseWholeNumberAs<std::int16_t>("32767.5"), std::nullopt);
    EXPECT_EQ(ParseWholeNumberAs<std::int16_t>("40000"), std::nullopt);
    EXPECT_EQ(ParseWholeNumberAs<std::int16_t>("-32769"), std::nullopt);
    EXPECT_EQ(ParseWholeNumberAs<std::int32_t>("2147483647"), 2147483647);
    EXPECT_EQ(ParseWholeNumberAs<std::int32_t>("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseWholeNumberAs<std::int32_t>("2147483648"), std::nullopt);
    EXPECT_EQ(ParseWholeNumberAs<std::int32_t>("2147483646.5"), 2147483646);
    EXPECT_EQ(ParseWholeNumberAs<std::int32_t>("2147483647.5"), std::nullopt);
}

TEST(AllDigits, AcceptsOnlyAsciiDigits) {
    EXPECT_TRUE(IsAllDigits("0"));
    EXPECT_TRUE(IsAllDigits("0123456789"));
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_FALSE(IsAllDigits("14.5"));
    EXPECT_FALSE(IsAllDigits("-5"));
    EXPECT_FALSE(IsAllDigits(" 5"));
    EXPECT_FALSE(IsAllDigits("１"));
}

} // namespace
