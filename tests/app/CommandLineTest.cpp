#include "app/CommandLine.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace tessarin;

namespace {

struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    CommandLineAction action;
};

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, FirstInfoOptionDecides) {
    EXPECT_EQ(ParseCommandLine(GetParam().args), GetParam().action);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    ::testing::Values(
        ParseCase{"NoArguments", {}, CommandLineAction::Start},
        ParseCase{"Help", {"--help"}, CommandLineAction::Help},
        ParseCase{"ShortHelp", {"-h"}, CommandLineAction::Help},
        ParseCase{"Version", {"--version"}, CommandLineAction::Version},
        ParseCase{"VersionBeforeHelp", {"--version", "--help"}, CommandLineAction::Version},
        ParseCase{"HelpAfterQtOption", {"-platform", "xcb", "--help"}, CommandLineAction::Help},
        // Qt's own options and those of other parts pass through.
        ParseCase{"QtOption", {"-platform", "offscreen"}, CommandLineAction::Start},
        ParseCase{"OtherOption", {"--import", "a.dat"}, CommandLineAction::Start}),
    testsupport::CaseName{});

TEST(CommandLineTexts, VersionIsTheProgramsVersion) {
    EXPECT_EQ(VersionText(), "Tessarin 1.01.0004\n");
}

struct HelpCase {
    const char* name;
    FolderReason reason;
    const char* why; // a word of the explanation that only this reason gives
};

class HelpTextTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpTextTest, NamesTheFolderAndWhy) {
    const std::string help = HelpText({"/some/where/tessarin", GetParam().reason});
    EXPECT_EQ(help.rfind("Usage: tessarin", 0), 0u) << help;
    for (const char* word : {"--help", "--version", "--import FILE", "TESSARIN_HOME",
                             "XDG_DATA_HOME", "~/.local/share/tessarin", "merrowe.ini"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    const std::string tail = help.substr(help.find("/some/where/tessarin"));
    EXPECT_NE(tail.find(GetParam().why), std::string::npos) << tail;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpTextTest,
    ::testing::Values(HelpCase{"CurrentFolder", FolderReason::CurrentFolder, "holds merrowe.ini"},
                      HelpCase{"TessarinHome", FolderReason::TessarinHome, "TESSARIN_HOME"},
                      HelpCase{"XdgDataHome", FolderReason::XdgDataHome, "$XDG_DATA_HOME"},
                      HelpCase{"HomeDefault", FolderReason::HomeDefault, "default"},
                      HelpCase{"NoHome", FolderReason::NoHome, "HOME is not set"}),
    testsupport::CaseName{});

} // namespace
