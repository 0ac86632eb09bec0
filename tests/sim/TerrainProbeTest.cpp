#include "sim/TerrainProbe.h"
#include "sim/ViewSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tessarin::props;

namespace {

TEST(TerrainProbe, OneNasalRunThenTheGetOfItsAnswer) {
    EXPECT_EQ(TerrainProbeCommands(63.985, -22.605),
              "nasal\r\n"
              "var g = geodinfo(63.985000000, -22.605000000); setprop(\"/tessarin/terrain-probe\", "
              "g == nil ? \"terrain nil\" : sprintf(\"terrain %.3f\", g[0]));\r\n"
              "##EOF##\r\n"
              "get /tessarin/terrain-probe\r\n");
}

TEST(TerrainProbe, RepliesAsFlightGearWritesThem) {
    using Kind = TerrainReply::Kind;
    struct Case {
        const char* line;
        Kind kind;
        double metres;
    };
    // Measured on FlightGear 2020.3 at BIKF: "1" without a line end, then the value.
    const Case cases[] = {
        {"1terrain 43.224", Kind::Height, 43.224},
        {"1terrain -0.728", Kind::Height, -0.728},
        {"terrain 43.224", Kind::Height, 43.224},
        {"1terrain nil", Kind::NoHeight, 0},
        {"Simulator running in secure mode, Nasal execution blocked.", Kind::Refused, 0},
        {"Nasal errorNasal parse error: parse error in FGNasalSys::parseAndRun(), line 1",
         Kind::Refused, 0},
        {"", Kind::Unknown, 0},
        {"143.224", Kind::Unknown, 0},
        {"1terrain ", Kind::Unknown, 0},
        {"1terrain 43.2x", Kind::Unknown, 0},
        {"11terrain 43.224", Kind::Unknown, 0},
        // Not heights, though from_chars reads them as numbers.
        {"1terrain nan", Kind::Unknown, 0},
        {"1terrain inf", Kind::Unknown, 0},
        {"1terrain -inf", Kind::Unknown, 0},
        {"terrain infinity", Kind::Unknown, 0},
        {"1terrain 1e300", Kind::Unknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TerrainReply r = ParseTerrainReply(c.line);
        EXPECT_EQ(r.kind, c.kind);
        if (c.kind == Kind::Height) {
            EXPECT_DOUBLE_EQ(r.metres, c.metres);
        }
    }
}

TEST(TerrainProbe, PointOffTheGlobeMakesNoRequest) {
    EXPECT_FALSE(TerrainProbeCommands(1e60, 0.0).has_value());
    EXPECT_FALSE(TerrainProbeCommands(0.0, -1e60).has_value());
    EXPECT_FALSE(TerrainProbeCommands(90.5, 0.0).has_value());
    EXPECT_FALSE(TerrainProbeCommands(0.0, 180.5).has_value());
    EXPECT_FALSE(TerrainProbeCommands(std::nan(""), 0.0).has_value());
    // The edges of the globe are on it.
    const auto edge = TerrainProbeCommands(-90.0, 180.0);
    ASSERT_TRUE(edge.has_value());
    EXPECT_NE(edge->find("geodinfo(-90.000000000, 180.000000000)"), std::string::npos);
}

TEST(ViewSelection, AsksForEveryViewName) {
    const std::string batch = ViewNameBatch();
    EXPECT_EQ(batch.rfind("get /sim/view[0]/name\r\nget /sim/view[1]/name\r\n", 0), 0u);
    EXPECT_NE(batch.find("get /sim/view[100]/name\r\n"), std::string::npos);
    std::size_t lines = 0;
    for (char c : batch)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, ViewIndices().size());
}

TEST(ViewSelection, TheNumberCountsTheViewsThatExist) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> views; // n and name
        std::optional<int> number;
    };
    // FlightGear 2020.3's own views, as the ufo has them.
    const std::vector<std::pair<int, std::string>> defaults = {
        {0, "Cockpit View"}, {1, "Helicopter View"},      {2, "Chase View"},
        {3, "Tower View"},   {4, "Tower View Look From"}, {5, "Chase View Without Yaw"},
        {6, "Fly-By View"},  {7, "Tower View AGL"},       {100, "Camera View"}};
    const Case cases[] = {
        {"the default views", defaults, 3},
        {"an aircraft with views of its own first",
         {{0, "Cockpit View"},
          {1, "Copilot View"},
          {2, "Cabin View"},
          {4, "Helicopter View"},
          {6, "Tower View Look From"},
          {7, "Tower View"}},
         5},
        {"only at view[101]",
         {{0, "Cockpit View"}, {1, "Chase View"}, {100, "Camera View"}, {101, "Tower View"}},
         3},
        {"no tower view", {{0, "Cockpit View"}, {7, "Tower View AGL"}}, std::nullopt},
        {"the first of two", {{2, "Tower View"}, {5, "Tower View"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        for (int n : ViewIndices()) {
            std::string name;
            for (const auto& [index, text] : c.views)
                if (index == n)
                    name = text;
            names.push_back(name);
        }
        EXPECT_EQ(TowerViewNumber(names), c.number);
    }
    EXPECT_EQ(SelectViewCommand(5), "set /sim/current-view/view-number 5\r\n");
}

} // namespace
