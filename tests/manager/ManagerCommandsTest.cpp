#include "manager/ManagerCommands.h"
#include "manager/EntryFields.h"
#include "manager/ManagerTexts.h"
#include "tests/manager/DataFolder.h"
#include "textfile/TextFile.h"
#include "towers/TowerFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tessarin {
namespace {

using testing_support::DataFolder;
using testing_support::RecordLine;

class ManagerCommandsTest : public ::testing::Test {
protected:
    // Writes the lines as the data file and loads it as the main window does.
    void Load(const std::vector<std::string>& lines) {
        folder_.WriteRecords(lines);
        LoadTowerTable(folder_.dataFile(), table_);
    }
    void LoadFive() {
        Load({RecordLine("A", "0"), RecordLine("B", "1"), RecordLine("C", "2"),
              RecordLine("D", "3"), RecordLine("E", "4")});
    }
    static TowerRecord Candidate(const std::string& name, const std::string& place = "Spot") {
        EntryFields f;
        f.Id = "RJTT";
        f.Name = name;
        f.Place = place;
        f.Lat = "35:33:0000";
        f.Lon = "139:46:0000";
        f.Alt = "120";
        f.Airport = true;
        return RecordFromFields(f);
    }
    // The table and the data file must be exactly as they were.
    void ExpectUntouched(const TowerTable& before, const std::string& bytesBefore) const {
        EXPECT_EQ(table_.TowerLastIndex, before.TowerLastIndex);
        EXPECT_EQ(table_.slots.size(), before.slots.size());
        EXPECT_TRUE(table_.slots == before.slots);
        EXPECT_EQ(folder_.Bytes(), bytesBefore);
    }

    DataFolder folder_;
    TowerTable table_;
};

TEST_F(ManagerCommandsTest, NewEntryGoesAfterTheLastAndIntoTheFile) {
    Load({RecordLine("A", "a"), RecordLine("B", "b"), RecordLine("C", "c")});
    const std::string before = folder_.Bytes();
    const CommandOutcome out = StoreNewEntry(folder_.dataFile(), table_, Candidate("Haneda"));
    ASSERT_TRUE(out.done()) << out.message;
    EXPECT_EQ(out.message, manager_text::kStored.source);
    EXPECT_EQ(out.slot, 3);
    EXPECT_EQ(table_.TowerLastIndex, 3);
    EXPECT_EQ(table_.slots[3], Candidate("Haneda"));
    const auto lines = folder_.RecordLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "0,,35:33:0000,139:46:0000,120,0,1,0,0,0,RJTT,Haneda,Spot");
    const auto backup = textfile::ReadBytes(folder_.backupFile());
    ASSERT_TRUE(backup);
    EXPECT_EQ(*backup, before);
}

TEST_F(ManagerCommandsTest, MinimalEntryHasEmptyIdPlaceAndNoCategory) {
    Load({RecordLine("A", "a")});
    EntryFields f;
    f.Name = "Only";
    f.Lat = "1:00:0000";
    f.Lon = "2:00:0000";
    f.Alt = "0";
    ASSERT_TRUE(StoreNewEntry(folder_.dataFile(), table_, RecordFromFields(f)).done());
    EXPECT_EQ(folder_.RecordLines().back(), "0,,1:00:0000,2:00:0000,0,0,0,0,0,0,,Only,");
}

TEST_F(ManagerCommandsTest, SameEntryTwiceIsStoredTwice) {
    Load({RecordLine("A", "a")});
    ASSERT_TRUE(StoreNewEntry(folder_.dataFile(), table_, Candidate("Twin")).done());
    ASSERT_TRUE(StoreNewEntry(folder_.dataFile(), table_, Candidate("Twin")).done());
    EXPECT_EQ(table_.TowerLastIndex, 2);
    EXPECT_EQ(folder_.RecordLines().size(), 3u);
}

TEST_F(ManagerCommandsTest, NewEntryInEmptyDatabaseReloadsIntoSlotZero) {
    Load({});
    ASSERT_EQ(table_.TowerLastIndex, 0);
    ASSERT_FALSE(table_.slots[0].IsPresent());
    ASSERT_TRUE(StoreNewEntry(folder_.dataFile(), table_, Candidate("First")).done());
    EXPECT_EQ(table_.TowerLastIndex, 1);
    EXPECT_EQ(folder_.RecordLines().size(), 1u);
    TowerTable reloaded;
    LoadTowerTable(folder_.dataFile(), reloaded);
    EXPECT_EQ(reloaded.TowerLastIndex, 0);
    EXPECT_EQ(reloaded.slots[0], Candidate("First"));
}

TEST_F(ManagerCommandsTest, StartupSizedTableGrowsForTheNewSlot) {
    Load({RecordLine("A", "a")});
    table_.slots.resize(1); // only slot 0, as if never recreated
    ASSERT_TRUE(StoreNewEntry(folder_.dataFile(), table_, Candidate("Grow")).done());
    EXPECT_EQ(table_.slots.size(), static_cast<std::size_t>(kTowerSlots));
    EXPECT_EQ(table_.slots[1], Candidate("Grow"));
}

// Refusals of a new entry: nothing written, the table as it was.
struct RefusalCase {
    const char* label;
    TowerRecord candidate;
    const char* messagePart;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.label;
}

class NewEntryRefusalTest : public ManagerCommandsTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(NewEntryRefusalTest, WritesNothing) {
    Load({RecordLine("A", "a"), RecordLine("B", "b")});
    const TowerTable before = table_;
    const std::string bytes = folder_.Bytes();
    const CommandOutcome out = StoreNewEntry(folder_.dataFile(), table_, GetParam().candidate);
    EXPECT_EQ(out.status, CommandStatus::Refused);
    EXPECT_NE(out.message.find(GetParam().messagePart), std::string::npos) << out.message;
    ExpectUntouched(before, bytes);
    EXPECT_FALSE(std::filesystem::exists(folder_.backupFile()));
}

TowerRecord With(std::string TowerRecord::*field, const char* value) {
    EntryFields f;
    f.Name = "N";
    f.Lat = "1:00:0000";
    f.Lon = "2:00:0000";
    f.Alt = "3";
    TowerRecord r = RecordFromFields(f);
    r.*field = value;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, NewEntryRefusalTest,
    ::testing::Values(RefusalCase{"no altitude", With(&TowerRecord::Altitude, ""),
                                  manager_text::kMissingData.source},
                      RefusalCase{"no name", With(&TowerRecord::AirportName, ""),
                                  manager_text::kMissingData.source},
                      RefusalCase{"no latitude", With(&TowerRecord::Latitude, ""),
                                  manager_text::kMissingData.source},
                      RefusalCase{"no longitude", With(&TowerRecord::Longitude, ""),
                                  manager_text::kMissingData.source},
                      RefusalCase{"comma in name", With(&TowerRecord::AirportName, "Tokyo, Haneda"),
                                  "\xE2\x80\x99,\xE2\x80\x99"},
                      RefusalCase{"semicolon in place", With(&TowerRecord::Place, "tower ; roof"),
                                  "\xE2\x80\x99;\xE2\x80\x99"},
                      RefusalCase{"not in code page 932", With(&TowerRecord::AirportName, "김포"),
                                  "\xE2\x80\x99김\xE2\x80\x99"}));

TEST_F(ManagerCommandsTest, FullTableRefusesNewEntry) {
    Load({RecordLine("A", "a")});
    table_.slots.resize(kTowerSlots);
    table_.TowerLastIndex = kMaxTowerIndex;
    const TowerTable before = table_;
    const std::string bytes = folder_.Bytes();
    const CommandOutcome out = StoreNewEntry(folder_.dataFile(), table_, Candidate("Z"));
    EXPECT_EQ(out.status, CommandStatus::Refused);
    EXPECT_EQ(out.message, manager_text::kTableFull.source);
    ExpectUntouched(before, bytes);
}

TEST_F(ManagerCommandsTest, ChangeOverwritesAllThirteenFields) {
    Load({"7,keep,1:00:0000,2:00:0000,3,1,1,1,5,6,OLD,Old,Place", RecordLine("B", "b")});
    const CommandOutcome out = ChangeEntry(folder_.dataFile(), table_, 0, Candidate("New", "P"));
    ASSERT_TRUE(out.done()) << out.message;
    EXPECT_EQ(out.message, manager_text::kUpdated.source);
    EXPECT_EQ(table_.slots[0], Candidate("New", "P"));
    EXPECT_EQ(table_.TowerLastIndex, 1);
    const auto lines = folder_.RecordLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0,,35:33:0000,139:46:0000,120,0,1,0,0,0,RJTT,New,P");
}

TEST_F(ManagerCommandsTest, ChangeWithMissingDataChangesNothing) {
    Load({RecordLine("A", "a")});
    const TowerTable before = table_;
    const std::string bytes = folder_.Bytes();
    const CommandOutcome out =
        ChangeEntry(folder_.dataFile(), table_, 0, With(&TowerRecord::AirportName, ""));
    EXPECT_EQ(out.status, CommandStatus::Refused);
    EXPECT_EQ(out.message, manager_text::kMissingData.source);
    ExpectUntouched(before, bytes);
}

TEST_F(ManagerCommandsTest, ChangeRefusesCommaInPlace) {
    Load({RecordLine("A", "a")});
    const TowerTable before = table_;
    const std::string bytes = folder_.Bytes();
    const CommandOutcome out =
        ChangeEntry(folder_.dataFile(), table_, 0, Candidate("A", "north,south"));
    EXPECT_EQ(out.status, CommandStatus::Refused);
    ExpectUntouched(before, bytes);
}

TEST_F(ManagerCommandsTest, CommandsOnSlotsWithoutEntryDoNothing) {
    Load({RecordLine("A", "a")});
    const TowerTable before = table_;
    const std::string bytes = folder_.Bytes();
    for (int slot : {-1, 1, 5, 40000}) {
        EXPECT_EQ(ChangeEntry(folder_.dataFile(), table_, slot, Candidate("X")).status,
                  CommandStatus::NoEntry);
        EXPECT_EQ(DeleteEntry(folder_.dataFile(), table_, slot).status, CommandStatus::NoEntry);
    }
    ExpectUntouched(before, bytes);
}

TEST_F(ManagerCommandsTest, DeleteClosesTheGap) {
    LoadFive();
    const CommandOutcome out = DeleteEntry(folder_.dataFile(), table_, 2);
    ASSERT_TRUE(out.done()) << out.message;
    EXPECT_TRUE(out.message.empty());
    EXPECT_EQ(table_.TowerLastIndex, 3);
    EXPECT_EQ(table_.slots[2].AirportName, "D");
    EXPECT_EQ(table_.slots[3].AirportName, "E");
    EXPECT_FALSE(table_.slots[4].IsPresent());
    EXPECT_TRUE(table_.LoadComplete);
    const auto lines = folder_.RecordLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], RecordLine("D", "3"));
}

TEST_F(ManagerCommandsTest, DeletingTheOnlyEntryLeavesTheHeader) {
    Load({RecordLine("A", "a")});
    ASSERT_TRUE(DeleteEntry(folder_.dataFile(), table_, 0).done());
    EXPECT_EQ(table_.TowerLastIndex, 0);
    EXPECT_FALSE(table_.slots[0].IsPresent());
    EXPECT_TRUE(folder_.RecordLines().empty());
    const std::string bytes = folder_.Bytes();
    EXPECT_EQ(bytes.rfind(";---------------------------------------------------\r\n", 0), 0u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3);
}

// A data file that did not load to its end: every change is refused, so the
// records that were not read are not lost by saving the partial table.
class IncompleteLoadTest : public ManagerCommandsTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(IncompleteLoadTest, RefusesStoreChangeDelete) {
    Load({RecordLine("A", "a"), GetParam(), RecordLine("C", "c")});
    ASSERT_FALSE(table_.LoadComplete);
    const TowerTable before = table_;
    const std::string bytes = folder_.Bytes();
    ASSERT_TRUE(ModifyRefusal(table_).has_value());
    EXPECT_EQ(*ModifyRefusal(table_), manager_text::kLoadIncomplete.source);
    for (const CommandOutcome& out : {StoreNewEntry(folder_.dataFile(), table_, Candidate("N")),
                                      ChangeEntry(folder_.dataFile(), table_, 0, Candidate("N")),
                                      DeleteEntry(folder_.dataFile(), table_, 0)}) {
        EXPECT_EQ(out.status, CommandStatus::Refused);
        EXPECT_EQ(out.message, manager_text::kLoadIncomplete.source);
    }
    ExpectUntouched(before, bytes);
    EXPECT_FALSE(std::filesystem::exists(folder_.backupFile()));
}

INSTANTIATE_TEST_SUITE_P(BadLines, IncompleteLoadTest,
                         ::testing::Values("0,,,139:15:0000,1000,0,1,0,0,0,X,Bad,Lat",
                                           "0,,1:00:0000,2:00:0000,3,x,1,0,0,0,X,Bad,Flag"));

TEST_F(ManagerCommandsTest, CompleteLoadAllowsChanges) {
    Load({RecordLine("A", "a")});
    EXPECT_FALSE(ModifyRefusal(table_).has_value());
}

// The data file cannot be written: the table is put back and the failure
// is reported with its reason.
class SaveFailureTest : public ManagerCommandsTest {
protected:
    void SetUp() override {
        LoadFive();
        before_ = table_;
        folder_.RemoveFolder();
    }
    void ExpectFailedAndRestored(const CommandOutcome& out) const {
        EXPECT_EQ(out.status, CommandStatus::SaveFailed);
        EXPECT_EQ(out.message.rfind(manager_text::kSaveFailed.source, 0), 0u) << out.message;
        EXPECT_NE(out.message.find(manager_text::kSaveFailedKept.source), std::string::npos);
        EXPECT_GT(out.message.size(), std::string(manager_text::kSaveFailed.source).size() +
                                          std::string(manager_text::kSaveFailedKept.source).size() +
                                          2)
            << "the reason is missing";
        EXPECT_EQ(table_.TowerLastIndex, before_.TowerLastIndex);
        EXPECT_EQ(table_.slots.size(), before_.slots.size());
        EXPECT_TRUE(table_.slots == before_.slots);
        EXPECT_FALSE(std::filesystem::exists(folder_.folder()));
    }
    TowerTable before_;
};

TEST_F(SaveFailureTest, NewEntryLeavesNoNewSlot) {
    ExpectFailedAndRestored(StoreNewEntry(folder_.dataFile(), table_, Candidate("New")));
}

TEST_F(SaveFailureTest, ChangeKeepsTheOldValues) {
    ExpectFailedAndRestored(ChangeEntry(folder_.dataFile(), table_, 1, Candidate("New")));
    EXPECT_EQ(table_.slots[1].AirportName, "B");
}

TEST_F(SaveFailureTest, DeleteKeepsTheEntry) {
    ExpectFailedAndRestored(DeleteEntry(folder_.dataFile(), table_, 2));
    EXPECT_EQ(table_.slots[2].AirportName, "C");
}

} // namespace
} // namespace tessarin
