// Data files of random pieces: the loader keeps its promises on any input,
// and whatever a complete load read, a save writes back so that it reads the
// same again.
#include "TowerFolder.h"

#include "towers/TowerFile.h"

#include <random>

using namespace tessarin;

namespace {

class TowerRandomFileTest : public TowerFolder {};

template <typename T> const T& Pick(std::mt19937& rng, const std::vector<T>& from) {
    return from[rng() % from.size()];
}

// A record line of thirteen fields (sometimes fewer or more), each drawn from
// texts the format treats specially.
std::string RandomRecord(std::mt19937& rng) {
    static const std::vector<std::string> texts = {
        "0",   "",    " ",    "a",   "35:00:0000",        "東京国際空港",
        "ﾀﾜｰ", "x y", "a\rb", "P  ", std::string(1, '\0')};
    static const std::vector<std::string> numbers = {"",   "0",      "1",     "2",  "2.5",
                                                     "-1", "-32768", "32767", " 7", "1e2"};
    static const std::vector<std::string> bad = {"x", "32768", "1.5.1", ""};
    std::string line(rng() % 3, ' ');
    const int fields = rng() % 20 ? 13 : static_cast<int>(rng() % 16);
    for (int f = 0; f < fields; ++f) {
        if (f > 0)
            line += rng() % 4 ? "," : " ,";
        if (f >= 5 && f < 10)
            line += rng() % 80 ? Pick(rng, numbers) : Pick(rng, bad);
        else if (f >= 2 && f < 5)
            line += rng() % 60 ? std::to_string(rng() % 100) : std::string();
        else
            line += Pick(rng, texts);
    }
    if (rng() % 6 == 0)
        line += " ;note";
    return line;
}

std::string RandomFile(std::mt19937& rng) {
    static const std::vector<std::string> others = {"",   " ", "   ",      ";",    "; comment",
                                                    "\r", "x", "\x81\x20", "\x80", ",,,,,"};
    static const std::vector<std::string> ends = {"\r\n", "\r\n", "\r\n", "\n", "\r\r\n"};
    std::string utf8;
    const int lines = static_cast<int>(rng() % 12);
    for (int i = 0; i < lines; ++i) {
        utf8 += rng() % 6 ? RandomRecord(rng) : Pick(rng, others);
        // Now and then the last line goes without its line end.
        if (i + 1 < lines || rng() % 4)
            utf8 += Pick(rng, ends);
    }
    return utf8;
}

TEST_F(TowerRandomFileTest, LoadKeepsItsPromisesAndACompleteLoadSurvivesASave) {
    std::mt19937 rng(6262);
    const std::string data = Path("towers.dat");
    const std::string saved = Path("saved.dat");
    TowerTable table;
    TowerTable back;
    int withRecords = 0;
    for (int round = 0; round < 500; ++round) {
        // Every other file as code page 932 where it can be; the rest as the
        // raw UTF-8 bytes, much of which is no code page 932 and must fail
        // cleanly.
        const std::string utf8 = RandomFile(rng);
        auto bytes = cp932::Encode(utf8);
        WriteFile(data, round % 2 && bytes ? *bytes : utf8);
        TowerLoadResult r = LoadTowerTable(data, table);
        ASSERT_GE(r.lastIndex, 0) << "round " << round;
        ASSERT_LE(r.lastIndex, kMaxTowerIndex) << "round " << round;
        ASSERT_EQ(table.TowerLastIndex, r.lastIndex);
        ASSERT_EQ(table.LoadComplete, r.complete);
        if (!r.failure.empty() || !r.badLineMessage.empty()) {
            ASSERT_FALSE(r.complete) << "round " << round;
            continue;
        }
        ASSERT_TRUE(r.complete) << "round " << round;
        if (table.slots[0].IsPresent())
            ++withRecords;
        ASSERT_TRUE(SaveTowerFile(saved, table, table.TowerLastIndex, "2024/01/02"));
        TowerLoadResult again = LoadTowerTable(saved, back);
        ASSERT_TRUE(again.complete)
            << "round " << round << ": " << again.failure << again.badLineMessage;
        ASSERT_EQ(back.TowerLastIndex, table.TowerLastIndex) << "round " << round;
        for (int i = 0; i <= table.TowerLastIndex; ++i)
            ASSERT_EQ(back.slots[i], table.slots[i]) << "round " << round << " slot " << i;
    }
    // Records must reach the save often enough to mean something.
    EXPECT_GT(withRecords, 40) << withRecords;
}

} // namespace
