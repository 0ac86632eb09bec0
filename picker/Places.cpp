#include "picker/Places.h"

#include "picker/mdlPathDlg.h"

#include <algorithm>
#include <cstdlib>

namespace tessarin {
namespace {

std::string Set(const EnvLookup& env, const char* name) {
    const char* value = env(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::vector<std::string> PickerPlaces(const EnvLookup& env, const FolderTest& isFolder) {
    const std::string home = Set(env, "HOME");
    std::vector<std::string> wanted{home};
    const std::string fgHome = Set(env, "FG_HOME");
    if (!fgHome.empty())
        wanted.push_back(JoinFolderAndName(fgHome, "TerraSync"));
    else if (!home.empty())
        wanted.push_back(JoinFolderAndName(home, ".fgfs/TerraSync"));
    const std::string scenery = Set(env, "FG_SCENERY");
    for (std::size_t start = 0; start <= scenery.size();) {
        const std::size_t colon = std::min(scenery.find(':', start), scenery.size());
        wanted.push_back(scenery.substr(start, colon - start));
        start = colon + 1;
    }
    std::string root = Set(env, "FG_ROOT");
    if (root.empty())
        root = kDefaultFlightGearRoot;
    wanted.push_back(JoinFolderAndName(root, "Airports"));
    wanted.push_back(JoinFolderAndName(root, "Scenery"));

    std::vector<std::string> places;
    for (const std::string& folder : wanted) {
        if (folder.empty() || folder.front() != '/')
            continue;
        std::string normal = NormalFolder(folder);
        if (std::find(places.begin(), places.end(), normal) != places.end() || !isFolder(normal))
            continue;
        places.push_back(std::move(normal));
    }
    return places;
}

std::vector<std::string> PickerPlaces() {
    return PickerPlaces(
        [](const char* name) { return static_cast<const char*>(std::getenv(name)); },
        [](const std::string& folder) { return CanListFolder(folder); });
}

} // namespace tessarin
