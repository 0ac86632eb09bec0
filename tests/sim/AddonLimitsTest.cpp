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

TEST(AddonLimits, TakeEveryFollowTheLinkSends) {
    const std::string text = AddonMain();
    ASSERT_FALSE(text.empty()) << TESSARIN_ADDON_DIR;
    const struct {
        const char* name;
        double link;
    } limits[] = {
        {"MAX_FOLLOW_LENGTH_M", tessarin::addon::kMaxFollowLengthMetres},
        {"MAX_FOLLOW_SHARE", tessarin::addon::kMaxFollowShare},
        {"NARROWEST_DEG", tessarin::addon::kFollowNarrowestDeg},
        {"WIDEST_DEG", tessarin::addon::kFollowWidestDeg},
    };
    for (const auto& l : limits) {
        SCOPED_TRACE(l.name);
        const auto addon = NasalNumber(text, l.name);
        ASSERT_TRUE(addon.has_value());
        EXPECT_EQ(*addon, l.link);
    }
}

} // namespace
