#include "BenchData.h"

#include "Baselines.h"

#include "towers/TowerFile.h"
#include "towers/TowerFormat.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

const char* const kNames[] = {"東京国際空港",   "成田国際空港", "関西国際空港", "中部国際空港",
                              "新千歳空港",     "福岡空港",     "那覇空港",     "伊丹空港",
                              "富士山静岡空港", "仙台空港"};
const char* const kPlaces[] = {"ﾀﾜｰ前", "第１ターミナル展望デッキ", "滑走路北端", "駐機場",
                               "管制塔"};

std::string Coordinates(int deg, int i, int lonBase) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d:%02d:%04d,%d:%02d:%04d", deg, (i / 26) % 60,
                  (i * 7919) % 10000, lonBase + i % 24, (i / 7) % 60, (i * 104729) % 10000);
    return buf;
}

struct Folder {
    std::string path;
    Folder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tessarin-bench-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

} // namespace

std::string KnownPosition(int i) {
    return Coordinates(20 + i % 26, i, 122) + "," + std::to_string(i % 3000);
}

// Latitudes 50..59 never occur in generated data (those use 20..45).
std::string NewPosition(int i) {
    return Coordinates(50 + i % 10, i, 122) + "," + std::to_string(i % 3000);
}

namespace {

// A fixed shuffle of 0..n-1 (Fisher-Yates on a small linear congruential
// generator), the same on every machine.
std::vector<int> Shuffled(int n) {
    std::vector<int> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        p[static_cast<std::size_t>(i)] = i;
    std::uint64_t state = 20240102;
    for (int i = n - 1; i > 0; --i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const int j = static_cast<int>((state >> 33) % static_cast<std::uint64_t>(i + 1));
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
    }
    return p;
}

} // namespace

tessarin::TowerTable MakeTable(int records) {
    const std::vector<int> order = Shuffled(records);
    tessarin::TowerTable t;
    t.Recreate(tessarin::kTowerSlots);
    t.slots.resize(std::max<std::size_t>(t.slots.size(), static_cast<std::size_t>(records)));
    for (int i = 0; i < records; ++i) {
        tessarin::TowerRecord& r = t.slots[static_cast<std::size_t>(i)];
        std::string pos = KnownPosition(i);
        auto c1 = pos.find(',');
        auto c2 = pos.find(',', c1 + 1);
        r.Reserved1.assign(1, '0');
        r.Latitude = pos.substr(0, c1);
        r.Longitude = pos.substr(c1 + 1, c2 - c1 - 1);
        r.Altitude = pos.substr(c2 + 1);
        r.IsFavorite = static_cast<std::int16_t>(i % 2);
        r.IsAirport = 1;
        r.AirportId = "RJ";
        r.AirportId += static_cast<char>('A' + i % 26);
        r.AirportId += static_cast<char>('A' + (i / 26) % 26);
        // Names in no order of their slots.
        const int name = order[static_cast<std::size_t>(i)];
        r.AirportName = std::string(kNames[name % 10]) + std::to_string(name / 10);
        r.Place = kPlaces[i % 5];
    }
    t.TowerLastIndex = static_cast<std::int16_t>(std::min(records, 32767) - 1);
    return t;
}

std::string MakeImportText(int lines, int dataRecords, std::string& positions) {
    std::string text(tessarin::kTowerImportHeader);
    text += "\r\n";
    positions.clear();
    for (int i = 0; i < lines; ++i) {
        std::string pos = i % 2 ? NewPosition(i) : KnownPosition((i * 31) % dataRecords);
        text += "0,," + pos + ",1,0,0,0,0,RJXX,ｲﾝﾎﾟｰﾄ空港" + std::to_string(i) + ",展望台\r\n";
        positions += pos + "\n";
    }
    return text;
}

const std::string& DataFile(int n) {
    static std::map<int, std::string> files;
    auto it = files.find(n);
    if (it != files.end())
        return it->second;
    std::string path = BenchFolder() + "/towers" + std::to_string(n) + ".dat";
    tessarin::TowerTable t = MakeTable(n);
    // Written without the program's converter, which would build its tables
    // before the run that is to pay for them.
    if (!EncodeAndWrite(path, tessarin::TowerFileText(t, t.TowerLastIndex, "2024/01/02")))
        std::abort();
    return files.emplace(n, path).first->second;
}

const std::string& BenchFolder() {
    static Folder folder;
    return folder.path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace bench
