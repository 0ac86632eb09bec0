// The order in which the writer's steps reach the file system: the new
// content is on disk before anything takes a name, the old file becomes the
// backup before the new one replaces it, and the replacement itself is made
// durable last.
#include "CallRecorder.h"

#include "settings/AppSettings.h"
#include "settings/IniFile.h"
#include "tests/settings/SettingsFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "towers/TowerFile.h"
#include "towers/TowerFormat.h"
#include "towers/TowerImport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace tessarin;
using Calls = std::vector<std::string>;

namespace {

struct WriterCase {
    const char* name;
    // Files put in the folder before the write, as name and content.
    std::vector<std::pair<std::string, std::string>> files;
    std::function<bool(const testsupport::TempFolder&)> write;
    Calls expected;
};

TowerTable OneEntry() {
    TowerRecord r;
    r.Reserved1 = "0";
    r.Latitude = "35:33:1234";
    r.Longitude = "139:46:5678";
    r.Altitude = "20";
    r.AirportName = "Haneda";
    TowerTable t;
    t.Recreate(kTowerSlots);
    t.slots[0] = r;
    return t;
}

const std::string kOldData = ";-\r\n;-\r\n;-\r\n0,,1:00:0000,2:00:0000,3,1,0,0,0,0,I,N,P\r\n";

std::vector<WriterCase> Cases() {
    return {
        {"DataFileWithBackup",
         {{"towers.dat", kOldData}},
         [](const testsupport::TempFolder& t) {
             return static_cast<bool>(
                 SaveTowerFile(t.Path("towers.dat"), OneEntry(), 0, "2024/01/02"));
         },
         {"write .towers.dat.tmpXXXXXX", "fsync .towers.dat.tmpXXXXXX",
          "link towers.dat .towers.bak.linkXXXXXX", "rename .towers.bak.linkXXXXXX towers.bak",
          "rename .towers.dat.tmpXXXXXX towers.dat", "fsync ."}},
        {"FirstDataFileHasNothingToBackUp",
         {},
         [](const testsupport::TempFolder& t) {
             return static_cast<bool>(
                 SaveTowerFile(t.Path("towers.dat"), OneEntry(), 0, "2024/01/02"));
         },
         {"write .towers.dat.tmpXXXXXX", "fsync .towers.dat.tmpXXXXXX",
          "rename .towers.dat.tmpXXXXXX towers.dat", "fsync ."}},
        {"SettingsFile",
         {{"merrowe.ini", *cp932::Encode(tessarin::testing::kSampleIni)}},
         [](const testsupport::TempFolder& t) {
             AppSettings s;
             if (!LoadSettings(t.Path("merrowe.ini"), s))
                 return false;
             s.WINDOWTOP += 15;
             SaveSettings(t.Path("merrowe.ini"), s);
             return true;
         },
         {"write .merrowe.ini.tmpXXXXXX", "fsync .merrowe.ini.tmpXXXXXX",
          "rename .merrowe.ini.tmpXXXXXX merrowe.ini", "fsync ."}},
        {"Import",
         {{"towers.dat", kOldData},
          {"new.twr",
           std::string(kTowerImportHeader) + "\r\n0,,5:00:0000,6:00:0000,7,1,0,0,0,0,I,N,P\r\n"}},
         [](const testsupport::TempFolder& t) {
             return static_cast<bool>(
                 ImportTowerData(t.Path("new.twr"), t.Path("towers.dat")).status);
         },
         {"write .towers.dat.tmpXXXXXX", "fsync .towers.dat.tmpXXXXXX",
          "rename .towers.dat.tmpXXXXXX towers.dat", "fsync ."}},
    };
}

void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.name;
}

class WriterCalls : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterCalls, ComeInTheSafeOrder) {
    testsupport::TempFolder temp{"tessarin-calls"};
    for (const auto& [name, content] : GetParam().files)
        testsupport::WriteFile(temp.Path(name), content);
    Calls calls;
    bool written = false;
    {
        testsupport::CallRecorder recorder(temp.root().string());
        written = GetParam().write(temp);
        calls = recorder.Calls();
    }
    ASSERT_TRUE(written);
    EXPECT_EQ(calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterCalls, ::testing::ValuesIn(Cases()),
                         testsupport::CaseName());

} // namespace
