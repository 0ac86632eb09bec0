#include "towers/FlightGearPlaces.h"

#include "textfile/TextFile.h"
#include "towers/AptDat.h"
#include "towers/InflatingReader.h"
#include "towers/TwrXml.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace tessarin {
namespace {

namespace fs = std::filesystem;

// Enough for the two start lines of apt.dat (its version line is long).
constexpr std::size_t kHeadBytes = 64 * 1024;

bool SameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::string DataRoot(FlightGearFileKind kind, const std::string& path, const EnvLookup& env) {
    if (kind == FlightGearFileKind::AptDat) {
        const fs::path folder = fs::absolute(fs::path(path)).parent_path();
        if (folder.filename() == "Airports")
            return folder.parent_path().string();
    }
    const char* root = env("FG_ROOT");
    return root && *root ? root : kDefaultFlightGearRoot;
}

} // namespace

FlightGearFileKind DetectFlightGearFile(const std::string& path) {
    InflatingReader reader;
    if (!reader.Open(path))
        return FlightGearFileKind::None;
    std::string head;
    // A failure after the first bytes (a cut gzip file) still shows the kind;
    // the import then reports the damage.
    while (head.size() < kHeadBytes && !reader.AtEnd()) {
        if (!reader.ReadSome(head, kHeadBytes - head.size()))
            break;
    }
    if (LooksLikeAptDat(head))
        return FlightGearFileKind::AptDat;
    if (reader.IsGzip() || reader.FileSize() > kTwrXmlLimit)
        return FlightGearFileKind::None;
    auto bytes = textfile::ReadBytes(path, kTwrXmlLimit);
    if (bytes && ReadTwrXml(*bytes))
        return FlightGearFileKind::TwrXml;
    return FlightGearFileKind::None;
}

std::string TwrImportFolder(const std::string& twrPath) {
    const fs::path file = fs::absolute(fs::path(twrPath));
    const std::string icao = TwrFileIcao(file.filename().string());
    fs::path folder = file.parent_path();
    if (icao.size() >= 3) {
        fs::path up = folder;
        bool layout = true;
        for (int k = 2; k >= 0 && layout; --k) {
            layout = SameLetters(up.filename().string(), std::string(1, icao[k]));
            up = up.parent_path();
        }
        if (layout)
            return up.string();
    }
    return folder.string();
}

FlightGearPlaces FlightGearPlacesFor(FlightGearFileKind kind, const std::string& path,
                                     const EnvLookup& env) {
    FlightGearPlaces places;
    if (const char* scenery = env("FG_SCENERY")) {
        std::string list = scenery;
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t colon = std::min(list.find(':', start), list.size());
            if (colon > start)
                places.sceneryFolders.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    const char* fgHome = env("FG_HOME");
    const char* home = env("HOME");
    if (fgHome && *fgHome)
        places.sceneryFolders.push_back((fs::path(fgHome) / "TerraSync").string());
    else if (home && *home)
        places.sceneryFolders.push_back((fs::path(home) / ".fgfs" / "TerraSync").string());
    const std::string root = DataRoot(kind, path, env);
    places.sceneryFolders.push_back((fs::path(root) / "Scenery").string());

    if (kind == FlightGearFileKind::TwrXml) {
        // A data folder's own Scenery/Airports: its apt.dat first.
        const fs::path folder = fs::absolute(fs::path(TwrImportFolder(path)));
        if (folder.filename() == "Airports" && folder.parent_path().filename() == "Scenery") {
            places.aptDatFiles.push_back(
                (folder.parent_path().parent_path() / "Airports" / "apt.dat.gz").string());
        }
        places.aptDatFiles.push_back((fs::path(root) / "Airports" / "apt.dat.gz").string());
    }
    return places;
}

FlightGearPlaces FlightGearPlacesFor(FlightGearFileKind kind, const std::string& path) {
    return FlightGearPlacesFor(
        kind, path, [](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

} // namespace tessarin
