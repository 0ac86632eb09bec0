#include "demosim/Options.h"

#include <gtest/gtest.h>

using namespace tessarin::demosim;

namespace {

struct OptionsCase {
    std::vector<std::string> args;
    int port;
    int frameMs;
    bool help;
    bool ok;
};

class OptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, ParsesTheCommandLine) {
    OptionsResult r = ParseOptions(GetParam().args);
    EXPECT_EQ(r.error.empty(), GetParam().ok) << r.error;
    if (GetParam().ok) {
        EXPECT_EQ(r.options.port, GetParam().port);
        EXPECT_EQ(r.options.frameMs, GetParam().frameMs);
        EXPECT_EQ(r.options.help, GetParam().help);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OptionsTest,
    ::testing::Values(OptionsCase{{}, 5401, 0, false, true},
                      OptionsCase{{"--port", "6000"}, 6000, 0, false, true},
                      OptionsCase{{"--port=0"}, 0, 0, false, true},
                      OptionsCase{{"--frame-ms", "1000", "--port", "7"}, 7, 1000, false, true},
                      OptionsCase{{"--frame-ms=16"}, 5401, 16, false, true},
                      OptionsCase{{"--help"}, 5401, 0, true, true},
                      OptionsCase{{"-h"}, 5401, 0, true, true},
                      OptionsCase{{"--port"}, 0, 0, false, false},
                      OptionsCase{{"--port", "65536"}, 0, 0, false, false},
                      OptionsCase{{"--port", "-1"}, 0, 0, false, false},
                      OptionsCase{{"--port", "12ab"}, 0, 0, false, false},
                      OptionsCase{{"--frame-ms", ""}, 0, 0, false, false},
                      OptionsCase{{"--fast"}, 0, 0, false, false},
                      OptionsCase{{"5401"}, 0, 0, false, false}));

TEST(OptionsHelpTest, ListsEveryOption) {
    std::string help = HelpText();
    for (const char* option : {"--port N", "--frame-ms N", "--help", "5401", "127.0.0.1"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

} // namespace
