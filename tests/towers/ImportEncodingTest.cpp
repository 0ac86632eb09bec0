#include "textfile/Cp932.h"
#include "textfile/EncodingCheck.h"
#include "towers/TowerFormat.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

using namespace tessarin;

namespace {

struct ReadCase {
    const char* name;
    std::string bytes;
    std::optional<ImportEncoding> encoding; // nothing: refused
    std::string text;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadImport : public ::testing::TestWithParam<ReadCase> {};
TEST_P(ReadImport, ChoosesTheReadingOfOrdinaryText) {
    const ReadCase& c = GetParam();
    const auto r = ReadImportBytes(c.bytes);
    ASSERT_EQ(r.has_value(), c.encoding.has_value());
    if (r) {
        EXPECT_EQ(r->encoding, *c.encoding);
        EXPECT_EQ(r->text, c.text);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Files, ReadImport,
    ::testing::Values(
        // "ﾝ幌" in code page 932 (DD 96 79) is also UTF-8 (U+0756, "y").
        ReadCase{"Cp932AlsoUtf8", "0,,1,2,3,0,0,0,0,0,,\xDD\x96\x79,\xB1\r\n",
                 ImportEncoding::Cp932, "0,,1,2,3,0,0,0,0,0,,ﾝ幌,ｱ\r\n"},
        // "東京" in UTF-8 is also code page 932 (two level 2 kanji and two half-width kana).
        ReadCase{"Utf8AlsoCp932", "0,,1,2,3,0,0,0,0,0,,\xE6\x9D\xB1\xE4\xBA\xAC,x",
                 ImportEncoding::Utf8, "0,,1,2,3,0,0,0,0,0,,東京,x"},
        ReadCase{"Utf8Only", "ﾀﾜｰ 展望台", ImportEncoding::Utf8, "ﾀﾜｰ 展望台"},
        ReadCase{"Cp932Only", "\x93\x8C\x8B\x9E\x83\x5E\x83\x8F\x81\x5B", ImportEncoding::Cp932,
                 "東京タワー"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF;x,\xE6\x9D\xB1", ImportEncoding::Utf8, ";x,東"},
        // Without the mark "ｩｻｿ" would be read as code page 932 all the same.
        ReadCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", ImportEncoding::Utf8, ""},
        ReadCase{"ByteOrderMarkThenNotUtf8", "\xEF\xBB\xBF\x93\x8C\x8B\x9E", std::nullopt, ""},
        ReadCase{"Ascii", "0,,1,2,3\r\n", ImportEncoding::Cp932, "0,,1,2,3\r\n"},
        ReadCase{"Neither", "ab\x81 \xC0\xAF", std::nullopt, ""},
        ReadCase{"Utf8Surrogate", "\xED\xA0\x80", std::nullopt, ""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// --- Random files ------------------------------------------------------------

// True when iconv takes the bytes as UTF-8: a judge apart from the import's.
bool IconvTakesAsUtf8(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    return ok && inLeft == 0;
}

// Code page 932 characters of the kinds tower names are written in, as the
// JIS layout places them; codes the converter does not know are left out.
struct CharacterPool {
    struct Kind {
        int weight;
        std::vector<std::string> chars;
    };
    std::vector<Kind> kinds;
    std::discrete_distribution<int> pick;

    static std::vector<std::string> DoubleBytes(unsigned from, unsigned to) {
        std::vector<std::string> out;
        for (unsigned code = from; code <= to; ++code) {
            const std::string pair{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            if (cp932::Decode(pair))
                out.push_back(pair);
        }
        return out;
    }
    static std::vector<std::string> SingleBytes(const std::string& bytes) {
        std::vector<std::string> out;
        for (char c : bytes)
            out.emplace_back(1, c);
        return out;
    }
    CharacterPool() {
        std::string halfWidth;
        for (int c = 0xA1; c <= 0xDF; ++c)
            halfWidth += static_cast<char>(c);
        kinds = {
            {20, DoubleBytes(0x829F, 0x82F1)}, // hiragana
            {15, DoubleBytes(0x8340, 0x8396)}, // katakana
            {20, SingleBytes(halfWidth)},      // half-width kana
            {25, DoubleBytes(0x889F, 0x9872)}, // level 1 kanji
            {6, DoubleBytes(0x989F, 0xEAA4)},  // level 2 kanji
            {10, SingleBytes("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -")},
            {3, DoubleBytes(0x824F, 0x829A)}, // full-width alnum
            {2,
             {"\x81\x5B", "\x81\x45", "\x81\x41", "\x81\x69", "\x81\x6A",
              "\x81\x40"}}, // ー・、（）
        };
        std::vector<int> weights;
        for (const Kind& k : kinds)
            weights.push_back(k.weight);
        pick = std::discrete_distribution<int>(weights.begin(), weights.end());
    }
    std::string Name(std::mt19937_64& rng, int longest) {
        const int length = std::uniform_int_distribution<int>(1, longest)(rng);
        std::string name;
        for (int i = 0; i < length; ++i) {
            const auto& chars = kinds[static_cast<std::size_t>(pick(rng))].chars;
            name += chars[std::uniform_int_distribution<std::size_t>(0, chars.size() - 1)(rng)];
        }
        return name;
    }
};

struct Sample {
    const char* name;
    int mostRecords;
    int longestName;
};
void PrintTo(const Sample& s, std::ostream* os) {
    *os << s.name;
}

// An import file of records with Japanese names and places.
std::string RandomImportFile(CharacterPool& pool, std::mt19937_64& rng, const Sample& sample) {
    std::string file(kTowerImportHeader);
    file += "\r\n";
    const int records = std::uniform_int_distribution<int>(1, sample.mostRecords)(rng);
    // One draw after the other, so that the seed gives the same files everywhere.
    auto number = [&](int lo, int hi, const char* after) {
        file += std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng));
        file += after;
    };
    for (int r = 0; r < records; ++r) {
        file += "0,,";
        number(20, 45, ":");
        number(10, 59, ":");
        number(1000, 9999, ",");
        number(122, 153, ":");
        number(10, 59, ":");
        number(1000, 9999, ",");
        number(0, 3000, ",1,1,0,0,0,");
        if (rng() % 2) {
            file += "RJ";
            file += static_cast<char>('A' + rng() % 26);
            file += 'T';
        }
        file += ',';
        file += pool.Name(rng, sample.longestName);
        file += ',';
        file += pool.Name(rng, sample.longestName);
        if (r + 1 < records || rng() % 2)
            file += "\r\n";
    }
    return file;
}

bool IsAscii(const std::string& bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Each code page 932 file and the UTF-8 file of the same text must come back
// as that text. The figures count the files that are valid in both
// encodings and hold more than ASCII: only those need the choice.
class ReadImportRandom : public ::testing::TestWithParam<Sample> {};
TEST_P(ReadImportRandom, NoFileIsRefusedOrMisread) {
    constexpr int kFiles = 100000;
    const Sample& sample = GetParam();
    CharacterPool pool;
    std::mt19937_64 rng(20261225);
    int cp932AlsoUtf8 = 0, utf8AlsoCp932 = 0;
    int refused = 0, misread = 0;
    std::vector<std::string> examples;
    for (int i = 0; i < kFiles; ++i) {
        const std::string cp932 = RandomImportFile(pool, rng, sample);
        const auto text = cp932::Decode(cp932);
        ASSERT_TRUE(text) << text.message;
        const std::string& utf8 = *text;
        if (!IsAscii(cp932)) {
            cp932AlsoUtf8 += IconvTakesAsUtf8(cp932);
            utf8AlsoCp932 += cp932::Decode(utf8).value.has_value();
        }
        for (const std::string* file : {&cp932, &utf8}) {
            const auto r = ReadImportBytes(*file);
            if (!r) {
                ++refused;
            } else if (r->text != utf8) {
                ++misread;
                if (examples.size() < 5)
                    examples.push_back(utf8.substr(kTowerImportHeader.size() + 2));
            }
        }
    }
    std::cout << sample.name << ": " << kFiles << " code page 932 files (" << cp932AlsoUtf8
              << " also UTF-8) and " << kFiles << " UTF-8 files (" << utf8AlsoCp932
              << " also code page 932): " << refused << " refused, " << misread << " misread\n";
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(misread, 0);
    for (const std::string& e : examples)
        ADD_FAILURE() << "misread: " << e;
    // The sample must hold the hard cases, or it proves nothing.
    EXPECT_GT(cp932AlsoUtf8, 0);
    EXPECT_GT(utf8AlsoCp932, 0);
}
INSTANTIATE_TEST_SUITE_P(
    Samples, ReadImportRandom,
    ::testing::Values(Sample{"UpToFourRecords", 4, 8},
                      // Short names are far more often valid in both encodings.
                      Sample{"OneShortRecord", 1, 3}),
    [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

} // namespace
