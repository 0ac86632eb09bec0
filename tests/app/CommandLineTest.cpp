#include "app/CommandLine.h"

#include "i18n/Translations.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace tessarin;

namespace {

struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    CommandLineAction action;
    CommandLineProblem problem;
    const char* argument; // the one the problem names
};

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, TellsWhatToDoAndWhatIsWrong) {
    const CommandLine line = ParseCommandLine(GetParam().args);
    EXPECT_EQ(line.action, GetParam().action);
    EXPECT_EQ(line.problem, GetParam().problem);
    EXPECT_EQ(line.argument, GetParam().argument);
}

constexpr auto kNone = CommandLineProblem::None;

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    ::testing::Values(
        ParseCase{"NoArguments", {}, CommandLineAction::Start, kNone, ""},
        ParseCase{"Help", {"--help"}, CommandLineAction::Help, kNone, ""},
        ParseCase{"ShortHelp", {"-h"}, CommandLineAction::Help, kNone, ""},
        ParseCase{"Version", {"--version"}, CommandLineAction::Version, kNone, ""},
        ParseCase{
            "VersionBeforeHelp", {"--version", "--help"}, CommandLineAction::Version, kNone, ""},
        ParseCase{"HelpAfterQtOption",
                  {"-platform", "xcb", "--help"},
                  CommandLineAction::Help,
                  kNone,
                  ""},
        // Asked for help, the user gets it, mistakes or not.
        ParseCase{"HelpAfterAMistake", {"--bogus", "--help"}, CommandLineAction::Help, kNone, ""},
        // Qt's own options pass through, with one dash or two, a value apart or joined.
        ParseCase{"QtOption", {"-platform", "offscreen"}, CommandLineAction::Start, kNone, ""},
        ParseCase{
            "QtOptionTwoDashes", {"--platform", "offscreen"}, CommandLineAction::Start, kNone, ""},
        ParseCase{"QtOptions",
                  {"-style=Fusion", "-reverse", "-display", ":1", "-qwindowgeometry", "10x10"},
                  CommandLineAction::Start,
                  kNone,
                  ""},
        // A value that looks like an option is still the value.
        ParseCase{"QtValueWithADash", {"-name", "-x"}, CommandLineAction::Start, kNone, ""},
        // The import checks its own arguments.
        ParseCase{"Import", {"--import", "a.dat"}, CommandLineAction::Import, kNone, ""},
        ParseCase{"ImportWithoutFile", {"--import"}, CommandLineAction::Import, kNone, ""},
        ParseCase{"UnknownOption",
                  {"--bogus"},
                  CommandLineAction::Wrong,
                  CommandLineProblem::UnknownOption,
                  "--bogus"},
        ParseCase{"UnknownShortOption",
                  {"-x"},
                  CommandLineAction::Wrong,
                  CommandLineProblem::UnknownOption,
                  "-x"},
        ParseCase{"UnknownAfterQtOption",
                  {"-platform", "xcb", "--versio"},
                  CommandLineAction::Wrong,
                  CommandLineProblem::UnknownOption,
                  "--versio"},
        // Qt's option and a value glued with "=" is not one Qt reads.
        ParseCase{"QtOptionWithEquals",
                  {"-platform=xcb"},
                  CommandLineAction::Wrong,
                  CommandLineProblem::UnknownOption,
                  "-platform=xcb"},
        ParseCase{"QtOptionWithoutValue",
                  {"-platform"},
                  CommandLineAction::Wrong,
                  CommandLineProblem::MissingValue,
                  "-platform"},
        ParseCase{"StrayWord",
                  {"towers.dat"},
                  CommandLineAction::Wrong,
                  CommandLineProblem::StrayArgument,
                  "towers.dat"},
        ParseCase{
            "LoneDash", {"-"}, CommandLineAction::Wrong, CommandLineProblem::StrayArgument, "-"},
        ParseCase{"ImportNotFirst",
                  {"-platform", "offscreen", "--import", "a.dat"},
                  CommandLineAction::Wrong,
                  CommandLineProblem::ImportNotFirst,
                  "--import"}),
    testsupport::CaseName{});

TEST(CommandLineTexts, VersionIsTheProgramsVersion) {
    EXPECT_EQ(VersionText(), "Tessarin 1.01.0004\n");
}

struct HelpCase {
    const char* name;
    FolderReason reason;
    const char* why;  // a word of the explanation that only this reason gives
    const char* naze; // the same in Japanese
};

// The help in both languages; the texts it is made of are translated when
// it is asked for.
class HelpTextTest : public ::testing::TestWithParam<HelpCase> {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "app_folder_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void TearDownTestSuite() {
        InstallTranslations(Language::Japanese);
        app_.reset();
    }

    static inline std::unique_ptr<QCoreApplication> app_;
};

TEST_P(HelpTextTest, NamesTheFolderAndWhy) {
    ASSERT_TRUE(InstallTranslations(Language::English).empty());
    const std::string help = HelpText({"/some/where/tessarin", GetParam().reason});
    EXPECT_EQ(help.rfind("Usage: tessarin", 0), 0u) << help;
    for (const char* word : {"--help", "--version", "--import FILE", "TESSARIN_HOME",
                             "XDG_DATA_HOME", "~/.local/share/tessarin", "merrowe.ini"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    const std::string tail = help.substr(help.find("/some/where/tessarin"));
    EXPECT_NE(tail.find(GetParam().why), std::string::npos) << tail;
}

TEST_P(HelpTextTest, NamesTheFolderAndWhyInJapanese) {
    ASSERT_TRUE(InstallTranslations(Language::Japanese).empty());
    const std::string help = HelpText({"/some/where/tessarin", GetParam().reason});
    EXPECT_EQ(help.rfind("使い方: tessarin", 0), 0u) << help;
    for (const char* word : {"--help", "--version", "--import ﾌｧｲﾙ", "TESSARIN_HOME",
                             "XDG_DATA_HOME", "~/.local/share/tessarin", "merrowe.ini"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    const std::string tail = help.substr(help.find("/some/where/tessarin"));
    EXPECT_NE(tail.find(GetParam().naze), std::string::npos) << tail;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpTextTest,
    ::testing::Values(
        HelpCase{"CurrentFolder", FolderReason::CurrentFolder, "holds merrowe.ini",
                 "merrowe.ini があります"},
        HelpCase{"TessarinHome", FolderReason::TessarinHome, "TESSARIN_HOME", "TESSARIN_HOME"},
        HelpCase{"XdgDataHome", FolderReason::XdgDataHome, "$XDG_DATA_HOME", "$XDG_DATA_HOME"},
        HelpCase{"HomeDefault", FolderReason::HomeDefault, "default", "既定"},
        HelpCase{"NoHome", FolderReason::NoHome, "HOME is not set", "HOME がない"}),
    testsupport::CaseName{});

// Before the work folder is entered, its own settings decide the language;
// a folder without them gets the installed ones at the first start, so those.
TEST(LanguageSettingsPath, TheFoldersOwnElseTheInstalledOnes) {
    testsupport::TempFolder temp("tessarin-language");
    const std::string work = temp.Path("work");
    const std::string defaults = temp.Path("defaults");
    std::filesystem::create_directories(work);
    const WorkFolderChoice choice{work, FolderReason::HomeDefault};
    EXPECT_EQ(LanguageSettingsPath(choice, defaults), defaults + "/merrowe.ini");
    std::ofstream(work + "/merrowe.ini") << "[EOF]\r\n";
    EXPECT_EQ(LanguageSettingsPath(choice, defaults), work + "/merrowe.ini");
    // A folder not made yet.
    EXPECT_EQ(LanguageSettingsPath({temp.Path("none"), FolderReason::TessarinHome}, defaults),
              defaults + "/merrowe.ini");
}

} // namespace
