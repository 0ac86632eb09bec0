#include "settings/ConfigRules.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace tessarin;
using namespace tessarin::config;

namespace {

// ---- Shown values ------------------------------------------------------

struct SecondsCase {
    std::int32_t ms;
    const char* text;
};

class Seconds : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(Seconds, PlainDecimalWithoutTrailingZeros) {
    EXPECT_EQ(SecondsText(GetParam().ms), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Seconds,
                         ::testing::Values(SecondsCase{14000, "14"}, SecondsCase{14500, "14.5"},
                                           SecondsCase{14050, "14.05"}, SecondsCase{1, "0.001"},
                                           SecondsCase{10, "0.01"}, SecondsCase{3000, "3"},
                                           SecondsCase{0, "0"}, SecondsCase{-5000, "-5"},
                                           SecondsCase{-1, "-0.001"},
                                           SecondsCase{INT32_MAX, "2147483.647"},
                                           SecondsCase{INT32_MIN, "-2147483.648"}));

TEST(Choices, EntriesAndItemDataInListOrder) {
    const std::pair<const char*, int> angle[] = {
        {"40feet", 40},
        {"60feet", 60},
        {"100feet\xEF\xBC\x88\xE5\xB0\x8F\xE5\x9E\x8B\xE6\xA9\x9F\xEF\xBC\x89", 100},
        {"150feet ", 150},
        {"200feet (\xE4\xB8\xAD\xE5\x9E\x8B\xE6\xA9\x9F\xEF\xBC\x89", 200},
        {"250feet", 250},
        {"300feet\xEF\xBC\x88\xE5\xA4\xA7\xE5\x9E\x8B\xE6\xA9\x9F\xEF\xBC\x89", 300},
        {"400feet ", 400},
        {"500feet ", 500}};
    ASSERT_EQ(kAngleChoices.size(), std::size(angle));
    for (std::size_t i = 0; i < kAngleChoices.size(); ++i) {
        EXPECT_STREQ(kAngleChoices[i].text.source, angle[i].first) << i;
        EXPECT_EQ(kAngleChoices[i].data, angle[i].second) << i;
    }
    const std::pair<const char*, int> longView[] = {{"使用しない", 0},
                                                    {"ときどき", 2},
                                                    {"50\xEF\xBC\x85の確率で", 4},
                                                    {"頻繁に", 6},
                                                    {"すべて長距離ビューとする", 8}};
    ASSERT_EQ(kLongViewChoices.size(), std::size(longView));
    for (std::size_t i = 0; i < kLongViewChoices.size(); ++i) {
        EXPECT_STREQ(kLongViewChoices[i].text.source, longView[i].first) << i;
        EXPECT_EQ(kLongViewChoices[i].data, longView[i].second) << i;
    }
}

AppSettings Record() {
    AppSettings s;
    s.FILENAME = "towers.dat";
    s.VIEWINT = 14000;
    s.OFFSETDIST = 200;
    s.VIEWCUTDIST = 3;
    s.VIEWCUTALT = 1500;
    s.LONGVIEWRATE = 2;
    s.LONGVIEWINT = 30000;
    s.FSSETFOCUS = 1;
    s.VIEWMINDIST = 100;
    return s;
}

struct ShownCase {
    const char* name;
    void (*change)(AppSettings&);
    void (*check)(const ConfigForm&);
};

class Shown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(Shown, FromTheRecord) {
    AppSettings s = Record();
    GetParam().change(s);
    GetParam().check(FormFromSettings(s));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shown,
    ::testing::Values(
        ShownCase{"Plain", [](AppSettings&) {},
                  [](const ConfigForm& f) {
                      EXPECT_EQ(f, (ConfigForm{true, "14", 4, "3", "1500", 1, "30"}));
                  }},
        ShownCase{"ZeroIntervalShowsTen", [](AppSettings& s) { s.VIEWINT = 0; },
                  [](const ConfigForm& f) { EXPECT_EQ(f.interval, "10"); }},
        ShownCase{"ZeroLongIntervalShowsThirty", [](AppSettings& s) { s.LONGVIEWINT = 0; },
                  [](const ConfigForm& f) { EXPECT_EQ(f.longInterval, "30"); }},
        ShownCase{"HalfSecond", [](AppSettings& s) { s.VIEWINT = 14500; },
                  [](const ConfigForm& f) { EXPECT_EQ(f.interval, "14.5"); }},
        ShownCase{"UnlistedDistanceFallsBack", [](AppSettings& s) { s.OFFSETDIST = 120; },
                  [](const ConfigForm& f) { EXPECT_EQ(f.angleIndex, 4); }},
        ShownCase{"ListedDistance", [](AppSettings& s) { s.OFFSETDIST = 40; },
                  [](const ConfigForm& f) { EXPECT_EQ(f.angleIndex, 0); }},
        ShownCase{"LastDistance", [](AppSettings& s) { s.OFFSETDIST = 500; },
                  [](const ConfigForm& f) { EXPECT_EQ(f.angleIndex, 8); }},
        ShownCase{"UnlistedRateFallsBack", [](AppSettings& s) { s.LONGVIEWRATE = 3; },
                  [](const ConfigForm& f) { EXPECT_EQ(f.longViewIndex, 1); }},
        ShownCase{"RateNever", [](AppSettings& s) { s.LONGVIEWRATE = 0; },
                  [](const ConfigForm& f) { EXPECT_EQ(f.longViewIndex, 0); }},
        ShownCase{"RateAlways", [](AppSettings& s) { s.LONGVIEWRATE = 8; },
                  [](const ConfigForm& f) { EXPECT_EQ(f.longViewIndex, 4); }},
        ShownCase{"FocusFlagTwoIsUnchecked", [](AppSettings& s) { s.FSSETFOCUS = 2; },
                  [](const ConfigForm& f) { EXPECT_FALSE(f.fsActive); }},
        ShownCase{"FocusFlagZeroIsUnchecked", [](AppSettings& s) { s.FSSETFOCUS = 0; },
                  [](const ConfigForm& f) { EXPECT_FALSE(f.fsActive); }},
        ShownCase{"NegativeDistance", [](AppSettings& s) { s.VIEWCUTDIST = -3; },
                  [](const ConfigForm& f) { EXPECT_EQ(f.minDist, "-3"); }}),
    testsupport::CaseName());

TEST(Defaults, AreTheDialogDefaults) {
    EXPECT_EQ(DefaultForm(), (ConfigForm{true, "14", 4, "0", "0", 1, "30"}));
}

// ---- Typing ----------------------------------------------------------------

TEST(KeyFilter, OnlyDigitsAndBackspace) {
    for (char32_t c = U'0'; c <= U'9'; ++c)
        EXPECT_TRUE(KeyPasses(c));
    EXPECT_TRUE(KeyPasses(8));
    for (char32_t c : {U'/', U':', U'a', U' ', U'.', U'-', U'+', U'\r', U'\t', char32_t{127},
                       char32_t{0xFF11} /* "１" */}) {
        EXPECT_FALSE(KeyPasses(c)) << static_cast<unsigned>(c);
    }
}

TEST(KeyFilter, TypedLengthLimit) {
    EXPECT_TRUE(TypedCharacterFits(0, 0, 2));
    EXPECT_TRUE(TypedCharacterFits(1, 0, 2));
    EXPECT_FALSE(TypedCharacterFits(2, 0, 2));
    EXPECT_TRUE(TypedCharacterFits(2, 1, 2));
    EXPECT_TRUE(TypedCharacterFits(2, 2, 2));
    // "14.5" set from the record is longer than two: no more typing into it.
    EXPECT_FALSE(TypedCharacterFits(4, 0, 2));
    EXPECT_FALSE(TypedCharacterFits(4, 2, 2));
    EXPECT_TRUE(TypedCharacterFits(4, 4, 2));
    EXPECT_TRUE(TypedCharacterFits(3, 0, 4));
    EXPECT_FALSE(TypedCharacterFits(4, 0, 4));
    EXPECT_FALSE(TypedCharacterFits(5, 0, 5));
}

// ---- Focus loss --------------------------------------------------------------

struct LossCase {
    const char* before;
    const char* after;
    bool invalid;
};

class IntervalLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(IntervalLoss, FillsChecksAndClamps) {
    FocusLoss r = IntervalLostFocus(GetParam().before);
    EXPECT_EQ(r.text, GetParam().after) << GetParam().before;
    EXPECT_EQ(r.invalid, GetParam().invalid) << GetParam().before;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalLoss,
    ::testing::Values(
        LossCase{"", "5", false}, LossCase{"99", "60", false}, LossCase{"61", "60", false},
        LossCase{"60", "60", false}, LossCase{"14", "14", false}, LossCase{"5", "5", false},
        LossCase{"4", "5", false}, LossCase{"3", "5", false}, LossCase{"0", "5", false},
        LossCase{"00", "5", false}, LossCase{"07", "07", false}, LossCase{"14.5", "14.5", true},
        LossCase{"4.5", "5", true}, LossCase{"60.5", "60.5", true}, LossCase{"60.6", "60", true},
        LossCase{"-3", "5", true}, LossCase{"abc", "abc", true}, LossCase{"1a", "1a", true},
        LossCase{"3 ", "5", true}, LossCase{"99999999999999999999", "60", false}));

class AmountLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(AmountLoss, FillsAndChecksWithoutRange) {
    FocusLoss r = AmountLostFocus(GetParam().before);
    EXPECT_EQ(r.text, GetParam().after) << GetParam().before;
    EXPECT_EQ(r.invalid, GetParam().invalid) << GetParam().before;
}

INSTANTIATE_TEST_SUITE_P(Cases, AmountLoss,
                         ::testing::Values(LossCase{"", "0", false}, LossCase{"0", "0", false},
                                           LossCase{"9999", "9999", false},
                                           LossCase{"99999", "99999", false},
                                           LossCase{"1.5", "1.5", true}, LossCase{"-1", "-1", true},
                                           LossCase{"x", "x", true}));

// ---- Step buttons --------------------------------------------------------------

struct StepCase {
    const char* before;
    const char* up;
    const char* down;
};

class Step : public ::testing::TestWithParam<StepCase> {};

TEST_P(Step, StaysWithinFiveToSixty) {
    EXPECT_EQ(StepUp(GetParam().before), GetParam().up) << GetParam().before;
    EXPECT_EQ(StepDown(GetParam().before), GetParam().down) << GetParam().before;
}

INSTANTIATE_TEST_SUITE_P(Cases, Step,
                         ::testing::Values(StepCase{"14", "15", "13"}, StepCase{"59", "60", "58"},
                                           StepCase{"60", "60", "59"}, StepCase{"6", "7", "5"},
                                           StepCase{"5", "6", "5"}, StepCase{"14.5", "15", "13"},
                                           StepCase{"5.4", "6", "5.4"},
                                           StepCase{"59.7", "59.7", "59"}, StepCase{"3", "4", "3"},
                                           StepCase{"100", "100", "99"}, StepCase{"", "", ""},
                                           StepCase{"abc", "abc", "abc"},
                                           StepCase{"1a", "1a", "1a"}));

// ---- OK ------------------------------------------------------------------------

struct ValidCase {
    const char* name;
    void (*change)(ConfigForm&);
    bool valid;
};

class Valid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(Valid, ChecksEveryField) {
    ConfigForm f = DefaultForm();
    GetParam().change(f);
    EXPECT_EQ(InputsAreValid(f), GetParam().valid);
    AppSettings s = Record();
    s.VIEWINT = 1234;
    EXPECT_EQ(StoreForm(f, s), GetParam().valid);
    if (!GetParam().valid) {
        EXPECT_EQ(s.VIEWINT, 1234);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Valid,
    ::testing::Values(
        ValidCase{"Defaults", [](ConfigForm&) {}, true},
        ValidCase{"IntervalEmpty", [](ConfigForm& f) { f.interval = ""; }, false},
        ValidCase{"IntervalZero", [](ConfigForm& f) { f.interval = "0"; }, false},
        ValidCase{"IntervalDoubleZero", [](ConfigForm& f) { f.interval = "00"; }, true},
        ValidCase{"IntervalFraction", [](ConfigForm& f) { f.interval = "14.5"; }, false},
        ValidCase{"IntervalLetters", [](ConfigForm& f) { f.interval = "1a"; }, false},
        ValidCase{"IntervalOutOfRangeStillValid", [](ConfigForm& f) { f.interval = "3"; }, true},
        ValidCase{"IntervalLargestThatFits", [](ConfigForm& f) { f.interval = "2147483"; }, true},
        ValidCase{"IntervalTooLargeForMilliseconds", [](ConfigForm& f) { f.interval = "2147484"; },
                  false},
        ValidCase{"NoDistanceSelected", [](ConfigForm& f) { f.angleIndex = -1; }, false},
        ValidCase{"DistanceIndexBeyondList", [](ConfigForm& f) { f.angleIndex = 9; }, false},
        ValidCase{"NoRateSelected", [](ConfigForm& f) { f.longViewIndex = -1; }, false},
        ValidCase{"LongIntervalEmpty", [](ConfigForm& f) { f.longInterval = ""; }, false},
        ValidCase{"LongIntervalZero", [](ConfigForm& f) { f.longInterval = "0"; }, true},
        ValidCase{"LongIntervalSpace", [](ConfigForm& f) { f.longInterval = "30 "; }, false},
        ValidCase{"LongIntervalTooLarge", [](ConfigForm& f) { f.longInterval = "9999999"; }, false},
        ValidCase{"MinDistEmpty", [](ConfigForm& f) { f.minDist = ""; }, false},
        ValidCase{"MinDistNegative", [](ConfigForm& f) { f.minDist = "-3"; }, false},
        ValidCase{"MinDistLargest", [](ConfigForm& f) { f.minDist = "32767"; }, true},
        ValidCase{"MinDistBeyondSixteenBits", [](ConfigForm& f) { f.minDist = "40000"; }, false},
        ValidCase{"MinAltEmpty", [](ConfigForm& f) { f.minAlt = ""; }, false},
        ValidCase{"MinAltFraction", [](ConfigForm& f) { f.minAlt = "1.5"; }, false},
        ValidCase{"MinAltFiveDigits", [](ConfigForm& f) { f.minAlt = "99999"; }, true},
        ValidCase{"MinAltBeyondThirtyTwoBits", [](ConfigForm& f) { f.minAlt = "2147483648"; },
                  false}),
    testsupport::CaseName());

TEST(Store, DefaultsStoreTheDefaultValuesAndNothingElse) {
    AppSettings s = Record();
    s.VIEWINT = 5000;
    s.OFFSETDIST = 40;
    s.VIEWCUTDIST = 9;
    s.VIEWCUTALT = 9;
    s.LONGVIEWRATE = 8;
    s.LONGVIEWINT = 60000;
    s.FSSETFOCUS = 0;
    ASSERT_TRUE(StoreForm(DefaultForm(), s));
    AppSettings expected = Record();
    expected.VIEWINT = 14000;
    expected.OFFSETDIST = 200;
    expected.VIEWCUTDIST = 0;
    expected.VIEWCUTALT = 0;
    expected.LONGVIEWRATE = 2;
    expected.LONGVIEWINT = 30000;
    expected.FSSETFOCUS = 1;
    EXPECT_EQ(s.VIEWINT, expected.VIEWINT);
    EXPECT_EQ(s.OFFSETDIST, expected.OFFSETDIST);
    EXPECT_EQ(s.VIEWCUTDIST, expected.VIEWCUTDIST);
    EXPECT_EQ(s.VIEWCUTALT, expected.VIEWCUTALT);
    EXPECT_EQ(s.LONGVIEWRATE, expected.LONGVIEWRATE);
    EXPECT_EQ(s.LONGVIEWINT, expected.LONGVIEWINT);
    EXPECT_EQ(s.FSSETFOCUS, expected.FSSETFOCUS);
    EXPECT_EQ(s.FILENAME, "towers.dat");
    EXPECT_EQ(s.VIEWMINDIST, 100);
}

TEST(Store, ShownValuesComeBackAsTheyWere) {
    // A record value outside 5..60 s, an unlisted distance and rate, large
    // amounts: what the dialog shows stores back unchanged or as its entry.
    AppSettings s = Record();
    s.VIEWINT = 3000;
    s.LONGVIEWINT = 90000;
    s.OFFSETDIST = 120;
    s.LONGVIEWRATE = 3;
    s.VIEWCUTDIST = 9999;
    s.VIEWCUTALT = 99999;
    s.FSSETFOCUS = 2;
    ASSERT_TRUE(StoreForm(FormFromSettings(s), s));
    EXPECT_EQ(s.VIEWINT, 3000);
    EXPECT_EQ(s.LONGVIEWINT, 90000);
    EXPECT_EQ(s.OFFSETDIST, 200);
    EXPECT_EQ(s.LONGVIEWRATE, 2);
    EXPECT_EQ(s.VIEWCUTDIST, 9999);
    EXPECT_EQ(s.VIEWCUTALT, 99999);
    EXPECT_EQ(s.FSSETFOCUS, 0);
}

TEST(Store, EveryEntryStoresItsItemData) {
    for (std::size_t i = 0; i < kAngleChoices.size(); ++i) {
        ConfigForm f = DefaultForm();
        f.angleIndex = static_cast<int>(i);
        f.longViewIndex = static_cast<int>(i % kLongViewChoices.size());
        AppSettings s;
        ASSERT_TRUE(StoreForm(f, s));
        EXPECT_EQ(s.OFFSETDIST, kAngleChoices[i].data);
        EXPECT_EQ(s.LONGVIEWRATE, kLongViewChoices[i % kLongViewChoices.size()].data);
    }
}

} // namespace

namespace {

TEST(AutoZoomBox, ShowsAndStoresTheKey) {
    tessarin::AppSettings s;
    s.VIEWINT = 14000;
    s.LONGVIEWINT = 30000;
    s.OFFSETDIST = 200;
    s.LONGVIEWRATE = 2;
    s.AUTOZOOM = 0;
    tessarin::config::ConfigForm f = tessarin::config::FormFromSettings(s);
    EXPECT_FALSE(f.autoZoom);
    s.AUTOZOOM = 1;
    EXPECT_TRUE(tessarin::config::FormFromSettings(s).autoZoom);
    EXPECT_TRUE(tessarin::config::DefaultForm().autoZoom) << "on by default";
    f.autoZoom = false;
    ASSERT_TRUE(tessarin::config::StoreForm(f, s));
    EXPECT_EQ(s.AUTOZOOM, 0);
    f.autoZoom = true;
    ASSERT_TRUE(tessarin::config::StoreForm(f, s));
    EXPECT_EQ(s.AUTOZOOM, 1);
}

} // namespace
