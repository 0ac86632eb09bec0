#include "sim/SimLinkConfig.h"

#include "textfile/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace tessarin;

namespace {

std::string Ini(const std::string& simulatorBody) {
    return "[DATAFILE]\r\nFILENAME=tower.dat\r\n[SIMULATOR]\r\n" + simulatorBody + "[EOF]\r\n";
}

} // namespace

TEST(SimLinkConfig, DefaultsWhenTheSectionIsMissing) {
    const SimLinkConfig c = SimLinkConfigFromText("[DATAFILE]\r\nFILENAME=x\r\n[EOF]\r\n");
    EXPECT_EQ(c.host, "127.0.0.1");
    EXPECT_EQ(c.port, 5401);
    EXPECT_EQ(c.timeoutMs, 30000);
    EXPECT_EQ(c.windowClass, "tessarin-demosim");
}

TEST(SimLinkConfig, ReadsEveryKeyAndDropsSpacesBeforeComments) {
    const SimLinkConfig c = SimLinkConfigFromText(
        Ini("; FlightGear started with --telnet=5500\r\nHOST=sim.local ; the machine\r\n"
            "PORT= 5500 \r\nTIMEOUT=8000;slow machine\r\nWINDOWCLASS=osgViewer\r\n"));
    EXPECT_EQ(c.host, "sim.local");
    EXPECT_EQ(c.port, 5500);
    EXPECT_EQ(c.timeoutMs, 8000);
    EXPECT_EQ(c.windowClass, "osgViewer");
}

struct BadCase {
    const char* body;
};
class SimLinkConfigBad : public ::testing::TestWithParam<BadCase> {};
TEST_P(SimLinkConfigBad, KeepsTheDefault) {
    const SimLinkConfig c = SimLinkConfigFromText(Ini(GetParam().body));
    EXPECT_EQ(c.host, "127.0.0.1");
    EXPECT_EQ(c.port, 5401);
    EXPECT_EQ(c.timeoutMs, 30000);
    EXPECT_EQ(c.windowClass, "tessarin-demosim");
}
INSTANTIATE_TEST_SUITE_P(
    Values, SimLinkConfigBad,
    ::testing::Values(BadCase{"HOST=\r\nPORT=\r\nTIMEOUT=\r\nWINDOWCLASS=\r\n"},
                      BadCase{"HOST=  ;none\r\nPORT=0\r\nTIMEOUT=0\r\nWINDOWCLASS= \r\n"},
                      BadCase{"PORT=65536\r\nTIMEOUT=-5\r\n"},
                      BadCase{"PORT=54x1\r\nTIMEOUT=3.5\r\n"},
                      BadCase{"port=5500\r\nhost=10.0.0.1\r\ntimeout=100\r\n"},
                      BadCase{"PORT=99999999999999\r\nTIMEOUT=600001\r\n"}));

TEST(SimLinkConfig, LoadsFromTheFileOrFallsBackToDefaults) {
    const auto dir = std::filesystem::temp_directory_path() / "tessarin-simlinkconfig-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "merrowe.ini").string();
    ASSERT_TRUE(textfile::WriteTextAtomic(path, Ini("PORT=6000\r\n")));
    EXPECT_EQ(LoadSimLinkConfig(path).port, 6000);
    EXPECT_EQ(LoadSimLinkConfig(path).host, "127.0.0.1");
    EXPECT_EQ(LoadSimLinkConfig((dir / "missing.ini").string()).port, 5401);
    std::filesystem::remove_all(dir);
}

TEST(SimLinkConfig, SelectViewIsOnUnlessTheKeySaysZero) {
    struct Case {
        const char* body;
        bool selectView;
    };
    const Case cases[] = {
        {"", true},
        {"SELECTVIEW=1\r\n", true},
        {"SELECTVIEW=0\r\n", false},
        {"SELECTVIEW=0 ; leave FlightGear's view alone\r\n", false},
        {"SELECTVIEW=\r\n", true},
        {"SELECTVIEW=2\r\n", true},
        {"SELECTVIEW=no\r\n", true},
        {"selectview=0\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(SimLinkConfigFromText(Ini(c.body)).selectView, c.selectView);
    }
}
