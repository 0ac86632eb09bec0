/*
 * Checks how the interface language is chosen: from the setting in the ini file if it names a
 * language, otherwise from the locale of the desktop. The tests go from the plain choice over the
 * reading of a setting's value and of its section up to the whole path from a file on disk to a
 * language.
 */
#include "i18n/Language.h"
#include "settings/InterfaceLanguage.h"

#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace tessarin;

namespace {

struct ChoiceCase {
    const char* name;
    const char* setting;
    const char* locale;
    Language expected;
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, FollowsTheSettingThenTheDesktop) {
    EXPECT_EQ(ChooseLanguage(GetParam().setting, GetParam().locale), GetParam().expected);
}

constexpr Language ja = Language::Japanese;
constexpr Language en = Language::English;

INSTANTIATE_TEST_SUITE_P(
    Cases, Choice,
    ::testing::Values(
        // auto: the desktop's language; no locale at all keeps Japanese.
        ChoiceCase{"AutoJapaneseDesktop", "auto", "ja_JP", ja},
        ChoiceCase{"AutoEnglishDesktop", "auto", "en_US", en},
        ChoiceCase{"AutoBritishDesktop", "auto", "en_GB", en},
        ChoiceCase{"AutoGermanDesktop", "auto", "de_DE", en},
        ChoiceCase{"AutoChineseDesktop", "auto", "zh_CN", en}, ChoiceCase{"AutoC", "auto", "C", ja},
        ChoiceCase{"AutoPosix", "auto", "POSIX", ja}, ChoiceCase{"AutoNoLocale", "auto", "", ja},
        ChoiceCase{"AutoLocaleWithCodeset", "auto", "en_US.UTF-8", en},
        ChoiceCase{"AutoJapaneseWithCodeset", "auto", "ja_JP.UTF-8", ja},
        // A missing key counts as auto.
        ChoiceCase{"EmptyIsAuto", "", "en_US", en}, ChoiceCase{"EmptyOnBareMachine", "", "C", ja},
        // ja and en decide by themselves.
        ChoiceCase{"JapaneseOnEnglishDesktop", "ja", "en_US", ja},
        ChoiceCase{"EnglishOnJapaneseDesktop", "en", "ja_JP", en},
        ChoiceCase{"EnglishOnBareMachine", "en", "C", en},
        // As written by hand: spaces before a comment, capitals.
        ChoiceCase{"SpacesAround", " en ", "ja_JP", en}, ChoiceCase{"Capitals", "JA", "en_US", ja},
        ChoiceCase{"AutoCapitals", "AUTO", "en_US", en},
        // An unknown value is read as auto.
        ChoiceCase{"UnknownValue", "fr", "ja_JP", ja},
        ChoiceCase{"UnknownValueEnglishDesktop", "fr", "en_US", en}),
    testsupport::CaseName{});

// An empty value is the same as auto, but an unknown one gives nullopt, so the two can be told
// apart. Blanks and capitals do not matter, yet the rest must match as a whole: ja_JP is a locale
// and no setting.
TEST(LanguageSetting, KnownValuesAndTheRest) {
    EXPECT_EQ(LanguageSettingOf("auto"), "auto");
    EXPECT_EQ(LanguageSettingOf(""), "auto");
    EXPECT_EQ(LanguageSettingOf("ja"), "ja");
    EXPECT_EQ(LanguageSettingOf("En "), "en");
    EXPECT_EQ(LanguageSettingOf("english"), std::nullopt);
    EXPECT_EQ(LanguageSettingOf("ja_JP"), std::nullopt);
}

// The settings file as the program ships it: code page 932 text is ASCII in
// these lines, CR LF, the section before the end marker.
const char* const kSettings = "[DEFAULT]\r\nSTTSELECT=2\r\n\r\n"
                              "[INTERFACE]\r\n; auto, ja or en\r\nLANGUAGE=en ; English\r\n\r\n"
                              "[EOF]\r\n";

TEST(InterfaceSection, KeyIsReadFromItsSection) {
    // The value ends at the semicolon but keeps the blank before it; LanguageSettingOf takes such
    // a blank off, as with "En " above.
    EXPECT_EQ(InterfaceLanguageSetting(kSettings), "en ");
    // The same key in another section does not count.
    EXPECT_EQ(InterfaceLanguageSetting("[DEFAULT]\r\nLANGUAGE=en\r\n[EOF]\r\n"), "");
    EXPECT_EQ(InterfaceLanguageSetting(""), "");
}

TEST(InterfaceSection, FileDecidesAndAMissingFileIsAuto) {
    testsupport::TempFolder folder("tessarin-language");
    const std::string path = folder.Path("merrowe.ini");
    // The file does not exist yet, so the locale alone decides.
    EXPECT_EQ(LoadInterfaceLanguage(path, "ja_JP"), Language::Japanese);
    EXPECT_EQ(LoadInterfaceLanguage(path, "en_US"), Language::English);
    {
        // The block closes the stream, which writes the text out before the next load; binary mode
        // keeps the CR LF as given.
        std::ofstream out(path, std::ios::binary);
        out << kSettings;
    }
    EXPECT_EQ(LoadInterfaceLanguage(path, "ja_JP"), Language::English);
    // With auto the locale C would give Japanese, so English here can only come from the file.
    EXPECT_EQ(LoadInterfaceLanguage(path, "C"), Language::English);
}

} // namespace
