#include "manager/EntryFields.h"

#include "manager/ManagerTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarin {
namespace {

EntryFields Filled() {
    EntryFields f;
    f.Id = "RJTT";
    f.Name = "東京国際空港";
    f.Place = "管制塔";
    f.Lat = "35:33:0000";
    f.Lon = "139:46:0000";
    f.Alt = "120";
    f.Airport = true;
    f.Favorite = true;
    return f;
}

TEST(RecordFromFields, WritesAllThirteenValues) {
    const TowerRecord r = RecordFromFields(Filled());
    EXPECT_EQ(r.Reserved1, "0");
    EXPECT_EQ(r.Reserved2, "");
    EXPECT_EQ(r.Latitude, "35:33:0000");
    EXPECT_EQ(r.Longitude, "139:46:0000");
    EXPECT_EQ(r.Altitude, "120");
    EXPECT_EQ(r.IsFavorite, 1);
    EXPECT_EQ(r.IsAirport, 1);
    EXPECT_EQ(r.IsOther, 0);
    EXPECT_EQ(r.Reserved3, 0);
    EXPECT_EQ(r.Reserved4, 0);
    EXPECT_EQ(r.AirportId, "RJTT");
    EXPECT_EQ(r.AirportName, "東京国際空港");
    EXPECT_EQ(r.Place, "管制塔");
}

TEST(FieldsFromRecord, TicksOnlyFlagsOfExactlyOne) {
    TowerRecord r;
    r.AirportName = "A";
    r.IsAirport = 2;
    r.IsFavorite = 1;
    r.IsOther = -1;
    const EntryFields f = FieldsFromRecord(r);
    EXPECT_FALSE(f.Airport);
    EXPECT_TRUE(f.Favorite);
    EXPECT_FALSE(f.Other);
    EXPECT_EQ(f.Name, "A");
}

struct RequiredCase {
    const char* label;
    std::string EntryFields::*field;
    const char* value;
    bool stored;
};

class HasRequiredDataTest : public ::testing::TestWithParam<RequiredCase> {};

TEST_P(HasRequiredDataTest, NeedsNameLatLonAlt) {
    EntryFields f = Filled();
    f.*(GetParam().field) = GetParam().value;
    EXPECT_EQ(HasRequiredData(RecordFromFields(f)), GetParam().stored) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(Fields, HasRequiredDataTest,
                         ::testing::Values(RequiredCase{"no name", &EntryFields::Name, "", false},
                                           RequiredCase{"no lat", &EntryFields::Lat, "", false},
                                           RequiredCase{"no lon", &EntryFields::Lon, "", false},
                                           RequiredCase{"no alt", &EntryFields::Alt, "", false},
                                           RequiredCase{"no id", &EntryFields::Id, "", true},
                                           RequiredCase{"no place", &EntryFields::Place, "", true},
                                           RequiredCase{"blank name is not trimmed",
                                                        &EntryFields::Name, " ", true}));

TEST(HasRequiredData, CategoriesAreOptional) {
    EntryFields f = Filled();
    f.Airport = f.Favorite = f.Other = false;
    EXPECT_TRUE(HasRequiredData(RecordFromFields(f)));
}

TEST(ListItemText, NameSpacePlace) {
    TowerRecord r;
    r.AirportName = "成田";
    r.Place = "第1ﾀｰﾐﾅﾙ";
    EXPECT_EQ(ListItemText(r), "成田 第1ﾀｰﾐﾅﾙ");
    r.Place.clear();
    EXPECT_EQ(ListItemText(r), "成田 ");
}

TEST(Questions, ChangeHasOneCrDeleteTwo) {
    TowerRecord r;
    r.AirportName = "成田";
    r.Place = "管制塔";
    EXPECT_EQ(ChangeQuestionText(r), "\xE2\x80\x99成田 管制塔\xE2\x80\x99のﾃﾞｰﾀを書換えます。\r"
                                     "よろしいですか\xEF\xBC\x9F");
    EXPECT_EQ(DeleteQuestionText(r), "\xE2\x80\x99成田 管制塔\xE2\x80\x99のﾃﾞｰﾀを削除します。\r\r"
                                     "よろしいですか\xEF\xBC\x9F");
    r.Place.clear();
    EXPECT_EQ(DeleteQuestionText(r), "\xE2\x80\x99成田 \xE2\x80\x99のﾃﾞｰﾀを削除します。\r\r"
                                     "よろしいですか\xEF\xBC\x9F");
}

struct UnstorableCase {
    const char* label;
    std::string EntryFields::*field;
    const char* value;
    const char* named; // expected part of the message, or nullptr when storable
};

class UnstorableTextTest : public ::testing::TestWithParam<UnstorableCase> {};

TEST_P(UnstorableTextTest, NamesFieldAndCharacter) {
    EntryFields f = Filled();
    f.*(GetParam().field) = GetParam().value;
    const auto reason = UnstorableTextReason(RecordFromFields(f));
    if (GetParam().named == nullptr) {
        EXPECT_FALSE(reason.has_value()) << *reason;
    } else {
        ASSERT_TRUE(reason.has_value()) << GetParam().label;
        EXPECT_NE(reason->find(GetParam().named), std::string::npos) << *reason;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnstorableTextTest,
    ::testing::Values(
        UnstorableCase{"comma in name", &EntryFields::Name, "Tokyo, Haneda",
                       "空港名の文字 \xE2\x80\x99,\xE2\x80\x99"},
        UnstorableCase{"semicolon in place", &EntryFields::Place, "Tower;top",
                       "場所の文字 \xE2\x80\x99;\xE2\x80\x99"},
        UnstorableCase{"hangul in name", &EntryFields::Name, "김포", "空港名の文字 \xE2\x80\x99김"},
        UnstorableCase{"emoji in place", &EntryFields::Place, "塔\xF0\x9F\x98\x80",
                       "\xE2\x80\x99\xF0\x9F\x98\x80\xE2\x80\x99 はﾃﾞｰﾀﾌｧｲﾙに保存できません"},
        UnstorableCase{"japanese and half-width kana", &EntryFields::Name, "羽田 ﾀﾜｰ①", nullptr},
        UnstorableCase{"full-width comma is fine", &EntryFields::Place, "東、西", nullptr},
        // A byte that opens no whole sequence is a character of its own.
        UnstorableCase{"broken sequence before a comma", &EntryFields::Name,
                       "\xE3"
                       ",ab",
                       "空港名の文字 \xE2\x80\x99\xE3\xE2\x80\x99 は"},
        UnstorableCase{"lead byte f8", &EntryFields::Place,
                       "\xF8"
                       "abc",
                       "場所の文字 \xE2\x80\x99\xF8\xE2\x80\x99 は"}));

} // namespace
} // namespace tessarin
