#include "settings/IniFile.h"

#include "SettingsFiles.h"
#include "tests/support/Files.h"
#include "textfile/TextFile.h"
#include "towers/TowerFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

const std::string kDist = TESSARIN_DIST_DIR;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t e; (e = text.find("\r\n", at)) != std::string::npos; at = e + 2) {
        lines.push_back(text.substr(at, e - at));
    }
    EXPECT_EQ(at, text.size()) << "text after the last CR LF";
    return lines;
}

void ExpectCrLfOnly(const std::string& bytes) {
    std::string rest = bytes;
    for (std::size_t at; (at = rest.find("\r\n")) != std::string::npos;)
        rest.erase(at, 2);
    EXPECT_EQ(rest.find('\n'), std::string::npos);
    EXPECT_EQ(rest.find('\r'), std::string::npos);
    EXPECT_TRUE(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
}

// The shipped files and their English twins, which a first start in English
// copies instead: the same settings and spots, in the other language.
struct DistFolder {
    const char* name;
    std::string folder;
    const char* firstName; // of the first spot
    const char* firstPlace;
};
const DistFolder kFolders[] = {
    {"Japanese", kDist, "東京国際空港（羽田）", "管制塔"},
    {"English", kDist + "/en", "Tokyo International Airport (Haneda)", "Control tower"},
};
std::string FolderName(const ::testing::TestParamInfo<DistFolder>& info) {
    return info.param.name;
}

class DistSettings : public ::testing::TestWithParam<DistFolder> {
protected:
    std::string File(const char* name) const { return GetParam().folder + "/" + name; }
};
INSTANTIATE_TEST_SUITE_P(Languages, DistSettings, ::testing::ValuesIn(kFolders), FolderName);

TEST_P(DistSettings, LoadsWithTheShippedValues) {
    AppSettings s;
    ASSERT_TRUE(LoadSettings(File("merrowe.ini"), s));
    // The options at the options dialog's defaults.
    EXPECT_EQ(s.VIEWINT, 14000);
    EXPECT_EQ(s.OFFSETDIST, 200);
    EXPECT_EQ(s.VIEWCUTDIST, 0);
    EXPECT_EQ(s.VIEWCUTALT, 0);
    EXPECT_EQ(s.LONGVIEWRATE, 2);
    EXPECT_EQ(s.LONGVIEWINT, 30000);
    EXPECT_EQ(s.AUTOZOOM, 1);
    EXPECT_EQ(s.ZOOMSHARE, 25);
    EXPECT_EQ(s.ZOOMLENGTH, 0); // from the aircraft
    EXPECT_EQ(s.FSSETFOCUS, 1);
    EXPECT_EQ(s.VIEWMINDIST, 100);
    EXPECT_EQ(s.STTSELECT, 2);
    EXPECT_EQ(s.WINDOWMODE, 1);
    EXPECT_EQ(s.DEBUGMODE, 0);
    EXPECT_EQ(s.IMPEXT, "dat");
    EXPECT_EQ(s.FILENAME, "towers.dat");
    EXPECT_TRUE(textfile::Exists(File(s.FILENAME.c_str())));
    // On screen: within the first few hundred pixels.
    EXPECT_GE(s.WINDOWTOP, 0);
    EXPECT_GE(s.WINDOWLEFT, 0);
    EXPECT_LE(s.WINDOWTOP, 300 * 15);
    EXPECT_LE(s.WINDOWLEFT, 300 * 15);
}

TEST_P(DistSettings, IsCodePage932WithCrLfAndEndsWithEof) {
    auto bytes = textfile::ReadBytes(File("merrowe.ini"));
    ASSERT_TRUE(bytes);
    ExpectCrLfOnly(*bytes);
    auto text = cp932::Decode(*bytes);
    ASSERT_TRUE(text);
    auto lines = Lines(*text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[EOF]");
    EXPECT_NE(text->find("; "), std::string::npos) << "comment lines";
}

TEST_P(DistSettings, HoldsTheSimulatorSection) {
    auto text = textfile::ReadText(File("merrowe.ini"));
    ASSERT_TRUE(text);
    EXPECT_EQ(TryReadIniValue(*text, "SIMULATOR", "HOST"), std::string("127.0.0.1"));
    EXPECT_EQ(TryReadIniValue(*text, "SIMULATOR", "PORT"), std::string("5401"));
    EXPECT_EQ(TryReadIniValue(*text, "SIMULATOR", "TIMEOUT"), std::string("3000"));
    EXPECT_EQ(TryReadIniValue(*text, "SIMULATOR", "WINDOWCLASS"), std::string("tessarin-demosim"));
}

TEST_P(DistSettings, LeavesTheLanguageToTheDesktop) {
    auto text = textfile::ReadText(File("merrowe.ini"));
    ASSERT_TRUE(text);
    EXPECT_EQ(TryReadIniValue(*text, "INTERFACE", "LANGUAGE"), std::string("auto"));
}

class DistSave : public SettingsFolder, public ::testing::WithParamInterface<DistFolder> {};
INSTANTIATE_TEST_SUITE_P(Languages, DistSave, ::testing::ValuesIn(kFolders), FolderName);

TEST_P(DistSave, LoadAndSaveLeavesTheFileByteForByte) {
    const std::string original = ReadFile(GetParam().folder + "/merrowe.ini");
    WriteFile(Path(), original);
    AppSettings s;
    ASSERT_TRUE(LoadSettings(Path(), s));
    SaveSettings(Path(), s);
    EXPECT_EQ(ReadFile(Path()), original);
}

TEST_P(DistSettings, TowersHeaderAndRecordsInTheDataFileFormat) {
    auto bytes = textfile::ReadBytes(File("towers.dat"));
    ASSERT_TRUE(bytes);
    ExpectCrLfOnly(*bytes);
    auto text = cp932::Decode(*bytes);
    ASSERT_TRUE(text);
    auto lines = Lines(*text);
    ASSERT_GE(lines.size(), 3u);
    const std::string rule = ";" + std::string(51, '-');
    EXPECT_EQ(lines[0], rule);
    EXPECT_TRUE(std::regex_match(lines[1],
                                 std::regex(R"(;    Tessarin DataFile  Update:\d{4}/\d{2}/\d{2})")))
        << lines[1];
    EXPECT_EQ(lines[2], rule);

    const std::regex coord(R"(-?\d{1,3}:[0-5]\d:\d{4})");
    int records = 0, favourites = 0, airports = 0, others = 0;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        std::vector<std::string> f;
        std::stringstream in(lines[i]);
        for (std::string field; std::getline(in, field, ',');)
            f.push_back(field);
        ASSERT_EQ(f.size(), 13u) << lines[i];
        EXPECT_EQ(lines[i].find(';'), std::string::npos);
        EXPECT_TRUE(std::regex_match(f[2], coord)) << f[2];
        EXPECT_TRUE(std::regex_match(f[3], coord)) << f[3];
        EXPECT_TRUE(std::regex_match(f[4], std::regex(R"(\d+)"))) << f[4];
        // Japan: latitudes 24..46 N, longitudes 122..146 E.
        EXPECT_GE(std::stoi(f[2]), 24);
        EXPECT_LE(std::stoi(f[2]), 46);
        EXPECT_GE(std::stoi(f[3]), 122);
        EXPECT_LE(std::stoi(f[3]), 146);
        EXPECT_FALSE(f[11].empty());
        favourites += f[5] == "1";
        airports += f[6] == "1";
        others += f[7] == "1";
        ++records;
    }
    EXPECT_GE(records, 12);
    EXPECT_LE(records, 20);
    EXPECT_GT(favourites, 0);
    EXPECT_GT(airports, 0);
    EXPECT_GT(others, 0);
}

TEST_P(DistSave, TowerDataLoadsWholeWithTheProgramsReader) {
    // A copy, since the reader may create or touch the file it is given.
    WriteFile(Path("towers.dat"), ReadFile(GetParam().folder + "/towers.dat"));
    TowerTable table;
    TowerLoadResult r = LoadTowerTable(Path("towers.dat"), table);
    EXPECT_TRUE(r.complete) << r.failure << r.badLineMessage;
    EXPECT_EQ(r.badLineMessage, "");
    ASSERT_GE(r.lastIndex, 11);
    EXPECT_EQ(table.slots[0].AirportId, "RJTT");
    EXPECT_EQ(table.slots[0].AirportName, GetParam().firstName);
    EXPECT_EQ(table.slots[0].Place, GetParam().firstPlace);
    for (int i = 0; i <= r.lastIndex; ++i)
        EXPECT_TRUE(table.slots[i].IsPresent()) << i;
}

// The twins differ from the Japanese files only in their comments and in
// the spots' names and places, and hold no character beyond ASCII.
TEST(DistTwins, EnglishFilesMatchTheJapaneseOnesButForTheirTexts) {
    const auto keys = [](const std::string& path) {
        std::vector<std::string> out;
        for (const std::string& line : Lines(*cp932::Decode(ReadFile(path))))
            if (!line.empty() && line.front() != ';')
                out.push_back(line);
        return out;
    };
    EXPECT_EQ(keys(kDist + "/en/merrowe.ini"), keys(kDist + "/merrowe.ini"));
    const auto spots = [](const std::string& path) {
        std::vector<std::string> out;
        for (std::string line : Lines(*cp932::Decode(ReadFile(path)))) {
            // Up to the airport ID; the name and the place follow it.
            for (int commas = 0, i = 0; i < static_cast<int>(line.size()); ++i)
                if (line[i] == ',' && ++commas == 11) {
                    line.resize(i);
                    break;
                }
            out.push_back(line);
        }
        return out;
    };
    EXPECT_EQ(spots(kDist + "/en/towers.dat"), spots(kDist + "/towers.dat"));
    for (const char* name : {"/en/merrowe.ini", "/en/towers.dat"}) {
        const std::string bytes = ReadFile(kDist + name);
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        })) << name;
    }
}

} // namespace
