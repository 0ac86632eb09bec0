/*
 * Finds out what a FlightGear start needs to know about this machine. The environment is read once
 * into a plain struct, and the later steps work from that struct and the file system, with the
 * device folder passed in as well. ProbeMachine joins the results into the LaunchMachine that
 * BuildFgfsCall takes. File system checks use error codes, so a missing or unreadable folder
 * counts as nothing found rather than ending the launcher.
 */
#include "launcher/MachineProbe.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tessarin::launcher {
namespace {

// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Empty parts are dropped: "a::b" gives "a" and "b".
std::vector<std::string> SplitColon(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        // Without a further ':' find returns npos; min turns that into the list's length, so start
        // ends one past it and the loop stops.
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start)
            out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

constexpr std::string_view kThresholdSuffix = ".threshold.xml";

// ICAO codes with a threshold file in Airports/X/Y/Z/ of one scenery folder.
void AirportsIn(const fs::path& scenery, std::set<std::string>& found) {
    if (!IsFolder(scenery / "Terrain") || !IsFolder(scenery / "Airports"))
        return;
    std::error_code ec;
    // The tree is three letters deep: the walk never goes further.
    for (auto it = fs::recursive_directory_iterator(scenery / "Airports", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Depth counts from 0 inside Airports: for P/H/N/PHNL.threshold.xml the folders are at 0,
        // 1 and 2 and the file at 3.
        if (it.depth() >= 3) {
            it.disable_recursion_pending();
        }
        const std::string name = it->path().filename().string();
        // The size test leaves out a file named just like the suffix, which would give an empty
        // code.
        if (it.depth() != 3 || name.size() <= kThresholdSuffix.size() ||
            !name.ends_with(kThresholdSuffix))
            continue;
        found.insert(name.substr(0, name.size() - kThresholdSuffix.size()));
    }
}

} // namespace

LaunchEnvironment ReadLaunchEnvironment() {
    LaunchEnvironment e;
    e.fgfs = Env("FGFS");
    e.fgRoot = Env("FG_ROOT");
    e.fgHome = Env("FG_HOME");
    e.fgScenery = Env("FG_SCENERY");
    e.home = Env("HOME");
    e.path = Env("PATH");
    e.display = Env("DISPLAY");
    e.waylandDisplay = Env("WAYLAND_DISPLAY");
    e.sessionBus = Env("DBUS_SESSION_BUS_ADDRESS");
    e.galliumDriver = Env("GALLIUM_DRIVER");
    e.libglAlwaysSoftware = Env("LIBGL_ALWAYS_SOFTWARE");
    return e;
}

// Empty when neither $FG_HOME nor $HOME is set; SceneryFolders then leaves TerraSync out.
std::string FlightGearHome(const LaunchEnvironment& env) {
    if (!env.fgHome.empty())
        return env.fgHome;
    return env.home.empty() ? std::string() : env.home + "/.fgfs";
}

std::vector<std::string> SceneryFolders(const LaunchEnvironment& env) {
    std::vector<std::string> out = SplitColon(env.fgScenery);
    if (const std::string home = FlightGearHome(env); !home.empty())
        out.push_back(home + "/TerraSync");
    out.push_back((env.fgRoot.empty() ? std::string(kDebianFgRoot) : env.fgRoot) + "/Scenery");
    return out;
}

// The set merges airports found in several folders and keeps them sorted, so its first element is
// the first by name.
std::string InstalledAirport(const std::vector<std::string>& sceneryFolders) {
    std::set<std::string> found;
    for (const std::string& folder : sceneryFolders)
        AirportsIn(folder, found);
    for (const char* preferred : {"PHNL", "BIKF"}) {
        if (found.count(preferred) != 0)
            return preferred;
    }
    return found.empty() ? std::string() : *found.begin();
}

// Only the presence of a node is tested, not whether it can be opened. Without a dri folder the
// iterator reports an error and the loop is skipped.
bool HasHardwareRenderer(const std::string& devRoot) {
    std::error_code ec;
    if (fs::exists(fs::path(devRoot) / "nvidia0", ec))
        return true;
    for (auto it = fs::directory_iterator(fs::path(devRoot) / "dri", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD"))
            return true;
    }
    return false;
}

std::string FindOnPath(const std::string& name, const std::string& path) {
    for (const std::string& folder : SplitColon(path)) {
        const std::string candidate = folder + "/" + name;
        std::error_code ec;
        // Folders can carry the execute bit too, hence the test for a regular file.
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Neither $FGFS nor the Debian fallback is checked for existence here; a wrong path shows when the
// program is started.
std::string FlightGearProgram(const LaunchEnvironment& env) {
    if (!env.fgfs.empty())
        return env.fgfs;
    const std::string onPath = FindOnPath("fgfs", env.path);
    return onPath.empty() ? std::string(kDebianFgfs) : onPath;
}

LaunchMachine ProbeMachine(const LaunchEnvironment& env, const std::string& addonFolder,
                           const std::string& host, int port, const std::string& devRoot) {
    LaunchMachine m;
    m.fgfs = FlightGearProgram(env);
    m.addonFolder = addonFolder;
    m.host = host;
    m.port = port;
    m.airport = InstalledAirport(SceneryFolders(env));
    m.softwareRendering = env.libglAlwaysSoftware == "1" || env.libglAlwaysSoftware == "true" ||
                          !HasHardwareRenderer(devRoot);
    m.galliumDriverSet = !env.galliumDriver.empty();
    // An empty runner has two meanings, a bus that exists or a dbus-run-session that was not
    // found; main looks at env.sessionBus to tell them apart.
    if (env.sessionBus.empty())
        m.sessionBusRunner = FindOnPath("dbus-run-session", env.path);
    return m;
}

} // namespace tessarin::launcher
