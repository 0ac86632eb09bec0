// What the launcher finds on the machine: scenery, renderer, programs.
#include "launcher/MachineProbe.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace tessarin::launcher;
using tessarin::testsupport::TempFolder;
using tessarin::testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

void Touch(const TempFolder& t, const std::string& name) {
    fs::create_directories(fs::path(t.Path(name)).parent_path());
    WriteFile(t.Path(name), "<PropertyList/>\n");
}

// A scenery folder with terrain and the thresholds of these airports.
void Scenery(const TempFolder& t, const std::string& folder,
             std::initializer_list<const char*> icaos, bool terrain = true) {
    if (terrain)
        fs::create_directories(t.Path(folder + "/Terrain/w160n20"));
    for (std::string icao : icaos) {
        Touch(t, folder + "/Airports/" + icao.substr(0, 1) + "/" + icao.substr(1, 1) + "/" +
                     icao.substr(2, 1) + "/" + icao + ".threshold.xml");
    }
}

TEST(InstalledAirport, PrefersHonoluluThenKeflavikThenTheFirstByName) {
    struct Case {
        const char* name;
        std::vector<std::vector<const char*>> folders;
        std::string want;
    } cases[] = {
        {"nothing", {}, ""},
        {"debian_base", {{"BIKF", "PHNG", "PHNL"}}, "PHNL"},
        {"iceland_only", {{"BIRK", "BIKF"}}, "BIKF"},
        {"first_by_name", {{"LOWI", "EDDM"}}, "EDDM"},
        {"over_all_folders", {{"LOWI"}, {"EDDM"}}, "EDDM"},
    };
    for (const Case& c : cases) {
        TempFolder t("launcher-airports");
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < c.folders.size(); ++i) {
            const std::string name = "s" + std::to_string(i);
            fs::create_directories(t.Path(name + "/Terrain"));
            for (const char* icao : c.folders[i])
                Scenery(t, name, {icao});
            paths.push_back(t.Path(name));
        }
        EXPECT_EQ(InstalledAirport(paths), c.want) << c.name;
    }
}

TEST(InstalledAirport, IgnoresFoldersWithoutTerrainAndOtherFiles) {
    TempFolder t("launcher-airports");
    // Airport data without terrain: FlightGear would start over the void.
    Scenery(t, "bare", {"EGLL"}, false);
    Scenery(t, "full", {"PHNL"});
    // Tower and ILS files alone make no airport to start at; nor a file
    // deeper than the three letter folders.
    Touch(t, "full/Airports/K/S/F/KSFO.twr.xml");
    Touch(t, "full/Airports/A/B/C/D/ABCD.threshold.xml");
    Touch(t, "full/Airports/A/A/A.threshold.xml");
    EXPECT_EQ(InstalledAirport({t.Path("bare")}), "");
    EXPECT_EQ(InstalledAirport({t.Path("bare"), t.Path("full")}), "PHNL");
    EXPECT_EQ(InstalledAirport({t.Path("missing")}), "");
}

TEST(SceneryFolders, AreFgScenerysThenTerraSyncThenTheDataFolders) {
    LaunchEnvironment e;
    e.home = "/home/pilot";
    EXPECT_EQ(SceneryFolders(e), (std::vector<std::string>{"/home/pilot/.fgfs/TerraSync",
                                                           "/usr/share/games/flightgear/Scenery"}));
    e.fgScenery = "/a::/b";
    e.fgHome = "/fg";
    e.fgRoot = "/root-data";
    EXPECT_EQ(SceneryFolders(e),
              (std::vector<std::string>{"/a", "/b", "/fg/TerraSync", "/root-data/Scenery"}));
}

TEST(HardwareRenderer, IsAGpuDeviceNode) {
    struct Case {
        const char* name;
        std::vector<const char*> nodes;
        bool want;
    } cases[] = {
        {"none", {}, false},           {"dri_without_cards", {"dri/by-path/x"}, false},
        {"card", {"dri/card0"}, true}, {"render_node", {"dri/renderD128"}, true},
        {"nvidia", {"nvidia0"}, true}, {"other_devices", {"null", "tty0", "fb0"}, false},
    };
    for (const Case& c : cases) {
        TempFolder t("launcher-dev");
        for (const char* n : c.nodes)
            Touch(t, n);
        EXPECT_EQ(HasHardwareRenderer(t.root().string()), c.want) << c.name;
    }
}

TEST(FlightGearProgram, IsFgfsThenThePathThenDebiansPlace) {
    TempFolder t("launcher-path");
    Touch(t, "bin/fgfs");
    Touch(t, "plain/fgfs"); // not executable
    ::chmod(t.Path("bin/fgfs").c_str(), 0755);
    LaunchEnvironment e;
    e.path = t.Path("plain") + ":" + t.Path("bin");
    EXPECT_EQ(FlightGearProgram(e), t.Path("bin/fgfs"));
    e.fgfs = "/opt/fg/bin/fgfs";
    EXPECT_EQ(FlightGearProgram(e), "/opt/fg/bin/fgfs");
    e = {};
    e.path = t.Path("plain");
    EXPECT_EQ(FlightGearProgram(e), "/usr/games/fgfs");
}

TEST(ProbeMachine, SoftwareRenderingAndSessionBusFromTheEnvironment) {
    TempFolder t("launcher-probe");
    Touch(t, "bin/dbus-run-session");
    ::chmod(t.Path("bin/dbus-run-session").c_str(), 0755);
    Touch(t, "gpu/dri/card0");
    fs::create_directories(t.Path("nogpu"));
    LaunchEnvironment e;
    e.path = t.Path("bin");
    e.fgRoot = t.Path("none");
    e.home = t.Path("home");

    LaunchMachine m = ProbeMachine(e, "/addon", "127.0.0.1", 5401, t.Path("nogpu"));
    EXPECT_TRUE(m.softwareRendering);
    EXPECT_FALSE(m.galliumDriverSet);
    EXPECT_EQ(m.sessionBusRunner, t.Path("bin/dbus-run-session"));
    EXPECT_EQ(m.addonFolder, "/addon");
    EXPECT_EQ(m.port, 5401);

    e.sessionBus = "unix:path=/run/user/1000/bus";
    e.galliumDriver = "llvmpipe";
    m = ProbeMachine(e, "/addon", "127.0.0.1", 5401, t.Path("gpu"));
    EXPECT_FALSE(m.softwareRendering);
    EXPECT_TRUE(m.galliumDriverSet);
    EXPECT_EQ(m.sessionBusRunner, "");

    e.libglAlwaysSoftware = "1";
    EXPECT_TRUE(ProbeMachine(e, "/addon", "h", 1, t.Path("gpu")).softwareRendering);
}

} // namespace
