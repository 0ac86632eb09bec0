// The add-on that runs inside FlightGear keeps its own copy of the limits the
// link works to: read from the shipped file, they must let through all the
// link ever asks at once.
#include "sim/AddonLimits.h"
#include "sim/AddonProtocol.h"
#include "sim/FSLink.h"
#include "sim/FieldOfViewRange.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string AddonFile(const std::string& name) {
    std::ifstream in(std::string(TESSARIN_ADDON_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AddonMain() {
    return AddonFile("addon-main.nas");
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

// The copy in Nasal is the one FlightGear runs; the demo simulator plays the
// add-on with the values it is compared with here.
TEST(AddonLimits, TheAddonsCopyIsTheOneHome) {
    const std::string text = AddonMain();
    ASSERT_FALSE(text.empty()) << TESSARIN_ADDON_DIR;
    const struct {
        const char* name;
        double home;
    } limits[] = {
        {"MAX_TERRAIN_PER_FRAME", tessarin::addon::kMaxTerrainPerFrame},
        {"MAX_ZOOM_PER_FRAME", tessarin::addon::kMaxZoomPerFrame},
        {"MAX_ZOOM_SECONDS", tessarin::addon::kMaxZoomSeconds},
        {"MAX_ID", tessarin::addon::kMaxId},
        {"MAX_FOLLOW_LENGTH_M", tessarin::addon::kMaxFollowLengthMetres},
        {"MAX_FOLLOW_SHARE", tessarin::addon::kMaxFollowShare},
        {"MIN_FOV", tessarin::kNarrowestFieldOfViewDeg},
        {"MAX_FOV", tessarin::kWidestFieldOfViewDeg},
    };
    for (const auto& l : limits) {
        SCOPED_TRACE(l.name);
        const auto nasal = NasalNumber(text, l.name);
        ASSERT_TRUE(nasal.has_value());
        EXPECT_EQ(*nasal, l.home);
    }
}

// FlightGear's own view controls keep a view between 1 and 120 degrees
// (view.nas); every id up to 2^53 - 1 is exact in a Nasal number.
TEST(AddonLimits, AreFlightGearsOwn) {
    EXPECT_EQ(tessarin::kNarrowestFieldOfViewDeg, 1.0);
    EXPECT_EQ(tessarin::kWidestFieldOfViewDeg, 120.0);
    EXPECT_EQ(tessarin::addon::kMaxId, 9007199254740991.0);
}

} // namespace

// FlightGear refuses to register an add-on whose metadata names a licence
// file that is not there.
TEST(AddonMetadata, NamesTheProjectsLicenceAndItsFileIsThere) {
    const std::string metadata = AddonFile("addon-metadata.xml");
    ASSERT_FALSE(metadata.empty()) << TESSARIN_ADDON_DIR;
    std::smatch designation, file;
    ASSERT_TRUE(std::regex_search(
        metadata, designation, std::regex("<designation type=\"string\">([^<]*)</designation>")));
    EXPECT_EQ(designation[1].str(), "GPL-3.0-or-later");
    ASSERT_TRUE(
        std::regex_search(metadata, file, std::regex("<file type=\"string\">([^<]*)</file>")));
    const std::string licence = AddonFile(file[1].str());
    std::ifstream project(std::string(TESSARIN_ADDON_DIR) + "/../../LICENSE", std::ios::binary);
    std::ostringstream want;
    want << project.rdbuf();
    ASSERT_FALSE(want.str().empty());
    EXPECT_EQ(licence, want.str()) << file[1].str();
}
