#include "BenchData.h"

#include "towers/TowerFormat.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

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

tessarin::TowerTable MakeTable(int records) {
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
        r.AirportName = std::string(kNames[(i * 7) % 10]) + std::to_string(i % 997);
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

const std::string& BenchFolder() {
    static Folder folder;
    return folder.path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace bench
