#include "picker/Places.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tessarin;

namespace {

struct PlacesCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::set<std::string> folders; // the folders that exist
    std::vector<std::string> expected;
};

// A Debian user with FlightGear from the package and TerraSync on.
const std::set<std::string> kDebianUser = {"/home/taro", "/home/taro/.fgfs/TerraSync",
                                           "/usr/share/games/flightgear/Airports",
                                           "/usr/share/games/flightgear/Scenery"};

const PlacesCase kCases[] = {
    {"nothing_set_gives_home_terrasync_and_the_debian_data",
     {{"HOME", "/home/taro"}},
     kDebianUser,
     {"/home/taro", "/home/taro/.fgfs/TerraSync", "/usr/share/games/flightgear/Airports",
      "/usr/share/games/flightgear/Scenery"}},
    {"only_existing_folders_are_listed",
     {{"HOME", "/home/taro"}},
     {"/home/taro", "/usr/share/games/flightgear/Scenery"},
     {"/home/taro", "/usr/share/games/flightgear/Scenery"}},
    {"fg_home_replaces_the_default_terrasync",
     {{"HOME", "/home/taro"}, {"FG_HOME", "/data/fg/"}},
     {"/home/taro", "/home/taro/.fgfs/TerraSync", "/data/fg/TerraSync"},
     {"/home/taro", "/data/fg/TerraSync"}},
    {"every_scenery_folder_in_order_after_terrasync",
     {{"HOME", "/home/taro"}, {"FG_SCENERY", "/srv/scenery/b::/srv/scenery/a:rel/x"}},
     {"/home/taro", "/home/taro/.fgfs/TerraSync", "/srv/scenery/a", "/srv/scenery/b",
      "/usr/share/games/flightgear/Airports"},
     {"/home/taro", "/home/taro/.fgfs/TerraSync", "/srv/scenery/b", "/srv/scenery/a",
      "/usr/share/games/flightgear/Airports"}},
    {"fg_root_replaces_the_debian_data_folder",
     {{"HOME", "/home/taro"}, {"FG_ROOT", "/opt/fgdata"}},
     {"/home/taro", "/opt/fgdata/Airports", "/opt/fgdata/Scenery",
      "/usr/share/games/flightgear/Airports"},
     {"/home/taro", "/opt/fgdata/Airports", "/opt/fgdata/Scenery"}},
    {"a_place_named_twice_is_listed_once",
     {{"HOME", "/home/taro"}, {"FG_SCENERY", "/home/taro/.fgfs/TerraSync/:/home/taro"}},
     kDebianUser,
     {"/home/taro", "/home/taro/.fgfs/TerraSync", "/usr/share/games/flightgear/Airports",
      "/usr/share/games/flightgear/Scenery"}},
    {"no_home_no_home_places",
     {},
     {"/usr/share/games/flightgear/Scenery", "/.fgfs/TerraSync"},
     {"/usr/share/games/flightgear/Scenery"}},
};

class PlacesTest : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(PlacesTest, ListsTheFlightGearPlacesThatExist) {
    const PlacesCase& c = GetParam();
    const EnvLookup env = [&c](const char* name) -> const char* {
        const auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    const FolderTest exists = [&c](const std::string& folder) {
        return c.folders.count(folder) > 0;
    };
    EXPECT_EQ(PickerPlaces(env, exists), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Env, PlacesTest, ::testing::ValuesIn(kCases), testsupport::CaseName());

} // namespace
