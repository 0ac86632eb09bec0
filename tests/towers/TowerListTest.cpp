#include "towers/TowerList.h"

#include "TowerFolder.h"

#include <gtest/gtest.h>

using namespace tessarin;

namespace {

TowerRecord Entry(const char* id, const char* name, const char* place, std::int16_t fav,
                  std::int16_t airport, std::int16_t other) {
    TowerRecord r;
    r.Latitude = "35:00:0000";
    r.Longitude = "139:00:0000";
    r.Altitude = "10";
    r.IsFavorite = fav;
    r.IsAirport = airport;
    r.IsOther = other;
    r.AirportId = id;
    r.AirportName = name;
    r.Place = place;
    return r;
}

// A small database: slot 0 is in two categories, slot 3 carries flag 2, slot 4
// is unused, slot 6 lies above TowerLastIndex.
TowerTable Sample() {
    TowerTable t = TableOf({
        Entry("RJTT", "東京国際空港", "ﾀﾜｰ", 1, 1, 0),    // 0
        Entry("RJAA", "成田国際空港", "第1", 0, 1, 0),    // 1
        Entry("", "富士山", "山頂", 1, 0, 1),             // 2
        Entry("RJBB", "関西空港", "展望", 2, 1, 2),       // 3
        TowerRecord{},                                    // 4
        Entry("KSFO", "San Francisco", "Tower", 0, 1, 1), // 5
        Entry("EGLL", "London", "x", 1, 1, 1),            // 6
    });
    t.TowerLastIndex = 5;
    return t;
}

struct ListCase {
    int category;
    std::vector<TowerListItem> items;
};

class TowerListItemsTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(TowerListItemsTest, ListsTheCategorySorted) {
    EXPECT_EQ(BuildTowerListItems(Sample(), GetParam().category), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Categories, TowerListItemsTest,
    ::testing::Values(ListCase{kCategoryFavorite, {{"東京国際空港 ﾀﾜｰ", 0}, {"富士山 山頂", 2}}},
                      ListCase{kCategoryAirportName,
                               {{"San Francisco Tower", 5},
                                {"関西空港 展望", 3},
                                {"成田国際空港 第1", 1},
                                {"東京国際空港 ﾀﾜｰ", 0}}},
                      ListCase{kCategoryAirportId,
                               {{"KSFO San Francisco Tower", 5},
                                {"RJAA 成田国際空港 第1", 1},
                                {"RJBB 関西空港 展望", 3},
                                {"RJTT 東京国際空港 ﾀﾜｰ", 0}}},
                      ListCase{kCategoryOther, {{"San Francisco Tower", 5}, {"富士山 山頂", 2}}},
                      ListCase{4, {}}, ListCase{-1, {}}));

TEST(TowerListTest, OneEntryDatabaseListsItUnderItsCategories) {
    TowerTable t = TableOf({Entry("RJTT", "羽田", "T1", 1, 0, 1)});
    ASSERT_EQ(t.TowerLastIndex, 0);
    EXPECT_EQ(BuildTowerListItems(t, kCategoryFavorite),
              (std::vector<TowerListItem>{{"羽田 T1", 0}}));
    EXPECT_TRUE(BuildTowerListItems(t, kCategoryAirportName).empty());
    EXPECT_TRUE(BuildTowerListItems(t, kCategoryAirportId).empty());
    EXPECT_EQ(BuildTowerListItems(t, kCategoryOther), (std::vector<TowerListItem>{{"羽田 T1", 0}}));
}

TEST(TowerListTest, EmptyDatabaseListsNothing) {
    TowerTable t = TableOf({});
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(BuildTowerListItems(t, c).empty()) << c;
}

TEST(TowerListTest, EqualTextsStayInSlotOrderAndEmptyFieldsKeepTheirSpaces) {
    TowerTable t = TableOf({Entry("A", "same", "", 1, 1, 0), Entry("", "", "", 1, 1, 0),
                            Entry("B", "Same", "", 1, 1, 0), Entry("C", "same", "", 1, 1, 0)});
    EXPECT_EQ(BuildTowerListItems(t, kCategoryFavorite),
              (std::vector<TowerListItem>{{" ", 1}, {"same ", 0}, {"Same ", 2}, {"same ", 3}}));
    EXPECT_EQ(
        BuildTowerListItems(t, kCategoryAirportId),
        (std::vector<TowerListItem>{{"  ", 1}, {"A same ", 0}, {"B Same ", 2}, {"C same ", 3}}));
}

TEST(TowerListTest, FortyEqualNamesStayInSlotOrder) {
    // Even slots spell "same" three ways, odd slots "apple": the sort must move
    // the apples first and keep each group in slot order.
    const char* same[] = {"same", "Same", "SAME"};
    const char* apple[] = {"apple", "APPLE"};
    std::vector<TowerRecord> entries;
    std::vector<TowerListItem> apples, sames;
    for (int i = 0; i < 48; ++i) {
        const char* name = i % 2 ? apple[i / 2 % 2] : same[i / 2 % 3];
        entries.push_back(Entry("", name, "", 1, 0, 0));
        (i % 2 ? apples : sames).push_back({std::string(name) + " ", i});
    }
    std::vector<TowerListItem> expected = apples;
    expected.insert(expected.end(), sames.begin(), sames.end());
    EXPECT_EQ(BuildTowerListItems(TableOf(entries), kCategoryFavorite), expected);
}

TEST(TowerListTest, NeverReadsBeyondTheTable) {
    TowerTable t = TableOf({Entry("A", "a", "", 1, 0, 0)});
    t.TowerLastIndex = kMaxTowerIndex;
    t.slots.resize(3);
    EXPECT_EQ(BuildTowerListItems(t, kCategoryFavorite).size(), 1u);
    t.TowerLastIndex = -1;
    EXPECT_TRUE(BuildTowerListItems(t, kCategoryFavorite).empty());
}

TEST(TowerListTest, FullTableInOneCategory) {
    std::vector<TowerRecord> records;
    for (int i = kTowerSlots - 1; i >= 0; --i) {
        std::string name = std::to_string(100000 + i);
        records.push_back(Entry("", name.c_str(), "", 1, 0, 0));
    }
    std::vector<TowerListItem> items = BuildTowerListItems(TableOf(records), kCategoryFavorite);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kTowerSlots));
    EXPECT_EQ(items.front().slot, kTowerSlots - 1);
    EXPECT_EQ(items.back().slot, 0);
    for (std::size_t i = 1; i < items.size(); ++i)
        ASSERT_LT(items[i - 1].text, items[i].text);
}

} // namespace
