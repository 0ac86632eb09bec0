// The add-on that runs inside FlightGear keeps its own copy of the limits the
// link works to: read from the shipped file, they must let through all the
// link ever asks at once.
#include "sim/AddonProtocol.h"
#include "sim/FSLink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string AddonMain() {
    std::ifstream in(std::string(TESSARIN_ADDON_DIR) + "/addon-main.nas", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number a line "var NAME = N;" gives.
std::optional<double> NasalNumber(const std::string& text, const std::string& name) {
    const std::regex line("(^|\\n)var " + name + " = ([0-9.]+);");
    std::smatch m;
    if (!std::regex_search(text, m, line))
        return std::nullopt;
    return std::stod(m[2].str());
}

TEST(AddonLimits, LetThroughAllTheLinkAsksAtOnce) {
    const std::string text = AddonMain();
    ASSERT_FALSE(text.empty()) << TESSARIN_ADDON_DIR;
    const auto terrain = NasalNumber(text, "MAX_TERRAIN_PER_FRAME");
    const auto seconds = NasalNumber(text, "MAX_ZOOM_SECONDS");
    ASSERT_TRUE(terrain.has_value());
    ASSERT_TRUE(seconds.has_value());
    // The probes of one camera move go in one write: a frame's budget below
    // them would drop some without a word.
    EXPECT_GE(*terrain, tessarin::FSLink::kMaxProbesAtOnce);
    // A zoom the link sends as the longest allowed must not be refused.
    EXPECT_EQ(*seconds, tessarin::addon::kMaxZoomSeconds);
}

} // namespace
