/*
 * Checks how Fill puts a list of values into the numbered place holders of a text, and that a text
 * without a translation comes back as its source. The rows of the table share one list of values
 * and differ only in text and result.
 */
#include "i18n/UiText.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessarin;

namespace {

struct FillCase {
    const char* name;
    const char* text;
    const char* expected;
};

class Filling : public ::testing::TestWithParam<FillCase> {};

TEST_P(Filling, PutsTheValuesInOnePass) {
    // Three values are given, so %1 to %3 are filled, while %4 and %9 stay as written; so does %0,
    // as counting starts at 1.
    EXPECT_EQ(Fill(GetParam().text, {"ONE", "%2", "three"}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Filling,
                         ::testing::Values(FillCase{"InOrder", "%1 and %3", "ONE and three"},
                                           FillCase{"AnyOrder", "%3%1", "threeONE"},
                                           // A value that looks like a place holder stays as it is.
                                           FillCase{"ValueNotFilledAgain", "[%2]", "[%2]"},
                                           FillCase{"Repeated", "%1%1", "ONEONE"},
                                           FillCase{"NoValueForIt", "%4 %9", "%4 %9"},
                                           FillCase{"NotAPlaceHolder", "50% %0 %", "50% %0 %"},
                                           FillCase{"Japanese", "’%1’のﾃﾞｰﾀ", "’ONE’のﾃﾞｰﾀ"}),
                         testsupport::CaseName{});

TEST(Kept, UntranslatedTextIsTheSource) {
    // No application and no translation: the Japanese text itself.
    const UiText text = TrText("tessarin::frmMain", "FSが起動していません。");
    EXPECT_EQ(text.str(), "FSが起動していません。");
    EXPECT_EQ(std::string(text), "FSが起動していません。");
}

} // namespace
