#include "towers/TowerFile.h"
#include "towers/TowerImport.h"
#include "towers/TowerNumber.h"

#include <gtest/gtest.h>

using namespace tessarin;

namespace {

struct FieldCase {
    const char* rest;
    const char* field;
    const char* restAfter;
};

class NextTowerFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(NextTowerFieldTest, TakesOneField) {
    std::string rest = GetParam().rest;
    EXPECT_EQ(NextTowerField(rest), GetParam().field);
    EXPECT_EQ(rest, GetParam().restAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NextTowerFieldTest,
    ::testing::Values(FieldCase{"a,b\r", "a", "b\r"},       // up to the first comma
                      FieldCase{",b\r", "", "b\r"},         // leading comma: empty field
                      FieldCase{"  ,b\r", "", "b\r"},       // spaces before the field go
                      FieldCase{"  a ,b\r", "a ", "b\r"},   // spaces after it stay
                      FieldCase{"Spot  \r", "Spot  ", ""},  // last field keeps trailing spaces
                      FieldCase{"Spot\r", "Spot", ""},      // last field ends at the CR
                      FieldCase{"a\rb,c\r", "a\rb", "c\r"}, // a comma comes before a CR
                      FieldCase{"\r", "", ""},              // line used up
                      FieldCase{"", "", ""},                // missing field: empty, not "False"
                      FieldCase{"   ", "", ""},             // only spaces
                      FieldCase{"Spot", "Spot", ""},        // a line without its CR
                      FieldCase{"Spot  ", "Spot", ""},      // ... is trimmed like any rest
                      FieldCase{"東京,空港\r", "東京", "空港\r"}));

struct NumberCase {
    const char* text;
    std::optional<std::int16_t> value;
};

class ParseTowerNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseTowerNumberTest, ReadsRoundsAndChecksRange) {
    EXPECT_EQ(ParseTowerNumber(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ParseTowerNumberTest,
    ::testing::Values(
        NumberCase{"", 0}, NumberCase{"0", 0}, NumberCase{"1", 1}, NumberCase{"-1", -1},
        NumberCase{"+7", 7}, NumberCase{"1 ", 1}, NumberCase{" 2", 2}, NumberCase{"0.5", 0},
        NumberCase{"1.5", 2}, NumberCase{"2.5", 2}, NumberCase{"3.5", 4}, NumberCase{"-2.5", -2},
        NumberCase{"-3.5", -4}, NumberCase{"2.51", 3}, NumberCase{".5", 0}, NumberCase{"1.", 1},
        NumberCase{"1e2", 100}, NumberCase{"1E-1", 0}, NumberCase{"32767", 32767},
        NumberCase{"-32768", -32768}, NumberCase{"32767.4", 32767}, NumberCase{"-32768.5", -32768},
        NumberCase{"32767.5", std::nullopt}, NumberCase{"32768", std::nullopt},
        NumberCase{"-32769", std::nullopt}, NumberCase{"1e400", std::nullopt},
        NumberCase{"1e-400", 0}, NumberCase{"x", std::nullopt}, NumberCase{"False", std::nullopt},
        NumberCase{"1x", std::nullopt}, NumberCase{"inf", std::nullopt},
        NumberCase{"nan", std::nullopt}, NumberCase{"0x10", std::nullopt},
        NumberCase{"-", std::nullopt}, NumberCase{".", std::nullopt},
        NumberCase{"1e", std::nullopt}, NumberCase{" ", std::nullopt},
        NumberCase{"1 2", std::nullopt}, NumberCase{"１", std::nullopt}));

struct BackupCase {
    const char* path;
    const char* backup;
};

class BackupFileNameTest : public ::testing::TestWithParam<BackupCase> {};

TEST_P(BackupFileNameTest, NamesTheBackup) {
    EXPECT_EQ(BackupFileName(GetParam().path), GetParam().backup);
}

INSTANTIATE_TEST_SUITE_P(Names, BackupFileNameTest,
                         ::testing::Values(BackupCase{"/data/towers.dat", "/data/towers.bak"},
                                           BackupCase{"/data/towers", "/data/towers.bak"},
                                           BackupCase{"/data/towers.data", "/data/towers.data.bak"},
                                           BackupCase{"towers.dat", "towers.bak"},
                                           BackupCase{"towers.bak", "towers.bak"},
                                           BackupCase{"t.d", "t.d.bak"}, BackupCase{"ab", "ab.bak"},
                                           BackupCase{"/data/タワー.dat", "/data/タワー.bak"},
                                           BackupCase{"/data/tw.データ", "/data/tw.bak"},
                                           // The dot must belong to the file name, not to a folder.
                                           BackupCase{"/data/x./tw", "/data/x./tw.bak"},
                                           BackupCase{"./tw", "./tw.bak"}));

struct PositionCase {
    const char* line;
    std::optional<std::string_view> position;
};

class TowerPositionTextTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(TowerPositionTextTest, TakesTheTextBetweenSecondAndFifthComma) {
    EXPECT_EQ(TowerPositionText(GetParam().line), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, TowerPositionTextTest,
    ::testing::Values(PositionCase{"0,,38:29:9999,140:59:1234,120,1,1,0,0,0,ABCD,Name,Spot",
                                   "38:29:9999,140:59:1234,120"},
                      PositionCase{"0,,a,b,c,", "a,b,c"}, PositionCase{",,,,,", ",,"},
                      PositionCase{"0,, a , b , c ,x", " a , b , c "},
                      PositionCase{"0,,a,b,c", std::nullopt}, PositionCase{"", std::nullopt},
                      PositionCase{"a,b,c,d,e,f,g,h", "c,d,e"}));

} // namespace
