#include "TowerFolder.h"

#include "textfile/TextFile.h"
#include "towers/TowerFile.h"

#include <regex>
#include <sys/stat.h>

using namespace tessarin;

namespace {

const std::string kDate = "2024/01/02";

TowerRecord Entry(const std::string& lat, const std::string& name, std::int16_t fav = 1,
                  std::int16_t airport = 0) {
    TowerRecord r;
    r.Reserved1 = "0";
    r.Latitude = lat;
    r.Longitude = "139:46:5678";
    r.Altitude = "120";
    r.IsFavorite = fav;
    r.IsAirport = airport;
    r.AirportId = "RJTT";
    r.AirportName = name;
    r.Place = "ﾀﾜｰ";
    return r;
}

class SaveTowerFileTest : public TowerFolder {};

TEST_F(SaveTowerFileTest, WritesHeaderAndPresentEntriesInSlotOrderAsCp932CrLf) {
    TowerTable t = TableOf(
        {Entry("35:00:0000", "羽田", 1, 1), TowerRecord{}, Entry("36:00:0000", "成田", 2, -3)});
    t.slots[2].Reserved2 = "r";
    t.slots[2].Reserved3 = 9;
    t.slots[2].Reserved4 = -32768;
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), t, t.TowerLastIndex, kDate));
    const std::string expected = TowerHeader(kDate) +
                                 "0,,35:00:0000,139:46:5678,120,1,1,0,0,0,RJTT,羽田,ﾀﾜｰ\r\n"
                                 "0,r,36:00:0000,139:46:5678,120,2,-3,0,9,-32768,RJTT,成田,ﾀﾜｰ\r\n";
    EXPECT_EQ(ReadFile(Path("towers.dat")), *cp932::Encode(expected));
}

TEST_F(SaveTowerFileTest, RoundTripKeepsSlotsAndValues) {
    std::vector<TowerRecord> records;
    for (int i = 0; i < 50; ++i) {
        TowerRecord r = Entry("35:" + std::to_string(i) + ":0000", "空港" + std::to_string(i),
                              static_cast<std::int16_t>(i % 3), static_cast<std::int16_t>(i % 2));
        r.IsOther = static_cast<std::int16_t>(-i);
        r.Reserved2 = i % 5 ? "" : "keep";
        r.Place = "ｽﾎﾟｯﾄ " + std::to_string(i) + "  ";
        records.push_back(r);
    }
    TowerTable t = TableOf(records);
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), t, t.TowerLastIndex));
    TowerTable back;
    TowerLoadResult r = LoadTowerTable(Path("towers.dat"), back);
    ASSERT_TRUE(r.complete) << r.failure << r.badLineMessage;
    EXPECT_EQ(back.TowerLastIndex, 49);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(back.slots[i], records[i]) << "slot " << i;
    EXPECT_FALSE(back.slots[50].IsPresent());
}

TEST_F(SaveTowerFileTest, EmptyTableWritesTheHeaderOnly) {
    TowerTable t = TableOf({});
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), t, 0, kDate));
    EXPECT_EQ(ReadFile(Path("towers.dat")), TowerHeader(kDate));
    TowerTable back;
    EXPECT_TRUE(LoadTowerTable(Path("towers.dat"), back).complete);
    EXPECT_FALSE(back.slots[0].IsPresent());
}

TEST_F(SaveTowerFileTest, SlotsAboveTheLastIndexAreNotWritten) {
    TowerTable t = TableOf({Entry("1", "a"), Entry("2", "b"), Entry("3", "c")});
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), t, 1, kDate));
    TowerTable back;
    LoadTowerTable(Path("towers.dat"), back);
    EXPECT_EQ(back.TowerLastIndex, 1);
    EXPECT_EQ(back.slots[1].AirportName, "b");
    EXPECT_FALSE(back.slots[2].IsPresent());
}

TEST_F(SaveTowerFileTest, TodaysDateInLineTwo) {
    const std::string before = TowerDateText();
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), TableOf({}), 0));
    const std::string after = TowerDateText();
    EXPECT_TRUE(std::regex_match(before, std::regex(R"(\d{4}/\d{2}/\d{2})"))) << before;
    const std::string text = ReadFile(Path("towers.dat"));
    EXPECT_TRUE(text == TowerHeader(before) || text == TowerHeader(after));
}

TEST_F(SaveTowerFileTest, CharacterOutsideCp932IsRefusedAndNothingChanges) {
    WriteFile(Path("towers.dat"), "old");
    WriteFile(Path("towers.bak"), "older");
    Status s = SaveTowerFile(Path("towers.dat"), TableOf({Entry("1", "Café")}), 0, kDate);
    EXPECT_FALSE(s);
    EXPECT_NE(s.message.find(Path("towers.dat")), std::string::npos);
    EXPECT_EQ(ReadFile(Path("towers.dat")), "old");
    EXPECT_EQ(ReadFile(Path("towers.bak")), "older");
    EXPECT_EQ(temp.EntryCount(), 2);
}

TEST_F(SaveTowerFileTest, DeleteThenReloadRenumbers) {
    std::vector<TowerRecord> records;
    for (int i = 0; i < 5; ++i)
        records.push_back(Entry(std::to_string(i), "n" + std::to_string(i)));
    TowerTable t = TableOf(records);
    ASSERT_EQ(t.TowerLastIndex, 4);
    t.slots[3] = TowerRecord{}; // the data manager's delete clears the slot
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), t, t.TowerLastIndex, kDate));
    LoadTowerTable(Path("towers.dat"), t);
    EXPECT_EQ(t.TowerLastIndex, 3);
    EXPECT_EQ(t.slots[3], records[4]);
    EXPECT_EQ(t.slots[2], records[2]);
    EXPECT_FALSE(t.slots[4].IsPresent());
}

TEST_F(SaveTowerFileTest, CommaInNameIsWrittenAsItIs) {
    TowerRecord r = Entry("1", "Name,With");
    r.Place = "Spot";
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), TableOf({r}), 0, kDate));
    TowerTable back;
    LoadTowerTable(Path("towers.dat"), back);
    EXPECT_EQ(back.slots[0].AirportName, "Name");
    EXPECT_EQ(back.slots[0].Place, "With");
}

// The three forms of data file name and where their backup goes.
struct BackupForm {
    const char* data;
    const char* backup;
};

class SaveBackupTest : public TowerFolder, public ::testing::WithParamInterface<BackupForm> {};

TEST_P(SaveBackupTest, BackupHoldsThePreviousFileOneGeneration) {
    const std::string data = Path(GetParam().data);
    const std::string backup = Path(GetParam().backup);
    WriteFile(data, "first");
    ASSERT_TRUE(SaveTowerFile(data, TableOf({Entry("1", "second")}), 0, kDate));
    EXPECT_EQ(ReadFile(backup), "first");
    const std::string second = ReadFile(data);
    EXPECT_NE(second.find("second"), std::string::npos);
    ASSERT_TRUE(SaveTowerFile(data, TableOf({Entry("1", "third")}), 0, kDate));
    EXPECT_EQ(ReadFile(backup), second);
    EXPECT_NE(ReadFile(data).find("third"), std::string::npos);
    EXPECT_EQ(temp.EntryCount(), 2) << "no temporary files left";
}

TEST_P(SaveBackupTest, SaveWithoutPreviousFileMakesNoBackup) {
    ASSERT_TRUE(SaveTowerFile(Path(GetParam().data), TableOf({Entry("1", "a")}), 0, kDate));
    EXPECT_TRUE(Exists(GetParam().data));
    EXPECT_FALSE(Exists(GetParam().backup));
    EXPECT_EQ(temp.EntryCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, SaveBackupTest,
                         ::testing::Values(BackupForm{"towers.dat", "towers.bak"},
                                           BackupForm{"towers", "towers.bak"},
                                           BackupForm{"towers.data", "towers.data.bak"}));

TEST_F(SaveTowerFileTest, OlderBackupStaysWhenThereIsNoDataFile) {
    WriteFile(Path("towers.bak"), "older");
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), TableOf({}), 0, kDate));
    EXPECT_EQ(ReadFile(Path("towers.bak")), "older");
}

TEST_F(SaveTowerFileTest, FailedBackupDoesNotStopTheSave) {
    WriteFile(Path("towers.dat"), "old");
    std::filesystem::create_directory(temp.root() / "towers.bak");
    std::filesystem::create_directory(temp.root() / "towers.bak" / "inside");
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), TableOf({}), 0, kDate));
    EXPECT_EQ(ReadFile(Path("towers.dat")), TowerHeader(kDate));
    EXPECT_TRUE(std::filesystem::is_directory(temp.root() / "towers.bak"));
}

TEST_F(SaveTowerFileTest, ReadOnlyFolderLeavesDataAndBackupIntact) {
    WriteFile(Path("towers.dat"), "old");
    WriteFile(Path("towers.bak"), "older");
    std::filesystem::permissions(Path("towers.dat"), std::filesystem::perms::all);
    Status s;
    InReadOnlyFolder([&] { s = SaveTowerFile(Path("towers.dat"), TableOf({}), 0, kDate); });
    EXPECT_FALSE(s);
    EXPECT_NE(s.message.find(Path("towers.dat")), std::string::npos) << s.message;
    EXPECT_EQ(ReadFile(Path("towers.dat")), "old");
    EXPECT_EQ(ReadFile(Path("towers.bak")), "older");
    EXPECT_EQ(temp.EntryCount(), 2);
}

TEST_F(SaveTowerFileTest, KeepsThePermissionsOfTheDataFile) {
    WriteFile(Path("towers.dat"), "old");
    std::filesystem::permissions(Path("towers.dat"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write);
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), TableOf({}), 0, kDate));
    EXPECT_EQ(std::filesystem::status(Path("towers.dat")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SaveTowerFileTest, IncompleteLoadIsFlagged) {
    PutText(Path("towers.dat"),
            TowerHeader(kDate) + "0,,1,2,3,1,0,0,0,0,I,N,P\r\n" + "0,,1,2,3,y,0,0,0,0,I,N,P\r\n");
    TowerTable t;
    LoadTowerTable(Path("towers.dat"), t);
    EXPECT_FALSE(t.LoadComplete);
    PutText(Path("towers.dat"), TowerHeader(kDate) + "0,,1,2,3,1,0,0,0,0,I,N,P\r\n");
    LoadTowerTable(Path("towers.dat"), t);
    EXPECT_TRUE(t.LoadComplete);
}

} // namespace

TEST_F(SaveTowerFileTest, BackupTowerFileKeepsTheDataFileInPlace) {
    EXPECT_FALSE(BackupTowerFile(Path("towers.dat"))); // no data file yet
    EXPECT_FALSE(textfile::Exists(Path("towers.bak")));
    WriteFile(Path("towers.dat"), "first");
    EXPECT_TRUE(BackupTowerFile(Path("towers.dat")));
    WriteFile(Path("towers.dat"), "second");
    EXPECT_TRUE(BackupTowerFile(Path("towers.dat")));
    EXPECT_EQ(ReadFile(Path("towers.dat")), "second");
    EXPECT_EQ(ReadFile(Path("towers.bak")), "second"); // one generation
}
