#include "towers/TowerSort.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iconv.h>
#include <random>

using namespace tessarin;

namespace {

std::vector<std::string> Sorted(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (std::size_t i : StableSortedOrder(texts))
        out.push_back(texts[i]);
    return out;
}

// Each case lists texts in their expected order; the test sorts them from the
// reversed list and from a rotation.
struct OrderCase {
    const char* name;
    std::vector<std::string> ordered;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class TowerSortOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TowerSortOrderTest, SortsIntoTheExpectedOrder) {
    const auto& ordered = GetParam().ordered;
    std::vector<std::string> reversed(ordered.rbegin(), ordered.rend());
    EXPECT_EQ(Sorted(reversed), ordered);
    std::vector<std::string> rotated = ordered;
    std::rotate(rotated.begin(), rotated.begin() + rotated.size() / 2, rotated.end());
    EXPECT_EQ(Sorted(rotated), ordered);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TowerSortOrderTest,
    ::testing::Values(
        OrderCase{"DigitsBeforeLetters", {"0", "123", "9", "A", "b", "C", "z"}},
        OrderCase{"CaseInsensitive", {"abc", "ABD", "abe", "AC"}},
        // Folding to lower case, as the Windows runtime compares: "_" (0x5F)
        // comes before the letters.
        OrderCase{"PunctuationAgainstLetters", {" ", "!", "9", "[", "_", "a", "{"}},
        // Code page 932 byte order: Latin letters, full-width forms, hiragana,
        // katakana, level-1 kanji, then half-width katakana (0xA1..0xDF),
        // then level-2 kanji (lead bytes from 0xE0).
        OrderCase{"Scripts", {"Z", "Ａ", "あ", "ア", "亜", "漢", "ｱ", "ﾝ", "熙"}},
        // Level-1 kanji are in reading order: あ(亜) か(関) さ(札) た(大) と(東) な(名).
        OrderCase{"KanjiByReading", {"亜", "関西", "札幌", "大阪", "東京", "名古屋"}},
        OrderCase{"PrefixFirst", {"東京", "東京 T1", "東京国際"}},
        OrderCase{"EmptyFirst", {"", " ", "a"}},
        // Characters code page 932 cannot hold come after all others, in code
        // point order.
        OrderCase{"ForeignCharactersLast", {"ab", "a漢", "aé", "añ", "a😀"}}),
    testsupport::CaseName());

TEST(TowerSortKeyTest, IsTheCp932BytesWithAsciiLettersFolded) {
    EXPECT_EQ(TowerSortKey("AbC"), "abc");
    EXPECT_EQ(TowerSortKey("羽田"), "\x89\x48\x93\x63");
    EXPECT_EQ(TowerSortKey("ﾀﾜｰ"), "\xC0\xDC\xB0");
    // Trail bytes in the ASCII letter range are not folded: ア is 0x83 0x41.
    EXPECT_EQ(TowerSortKey("ア"), "\x83\x41");
    EXPECT_EQ(TowerSortKey("Ａ"), "\x82\x60"); // full-width letters keep their case
    EXPECT_EQ(TowerSortKey("é"), "\xFF\xC3\xA9");
    EXPECT_EQ(TowerSortKey(std::string("a\x80", 2)), std::string("a\xFF\x80", 3));
}

TEST(TowerSortKeyTest, EqualTextsKeepTheirOrder) {
    std::vector<std::string> texts = {"b", "Abc", "a", "abc", "ABC", "a", "aBc"};
    std::vector<std::size_t> order = StableSortedOrder(texts);
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 5, 1, 3, 4, 6, 0}));
}

// Enough equal keys that an unstable sort would mix them: three names in
// four spellings each, 60 texts, shuffled by a fixed rule.
TEST(TowerSortKeyTest, ManyEqualAndCaseFoldedTextsKeepTheirOrder) {
    const std::vector<std::string> spellings[] = {{"narita", "Narita", "NARITA", "nArItA"},
                                                  {"haneda", "Haneda", "HANEDA", "hAnEdA"},
                                                  {"itami", "Itami", "ITAMI", "iTaMi"}};
    std::vector<std::string> texts;
    std::vector<int> name;
    for (int i = 0; i < 60; ++i) {
        const int n = (i * 7 + i / 5) % 3;
        name.push_back(n);
        texts.push_back(spellings[n][static_cast<std::size_t>(i * 3 % 4)]);
    }
    // haneda, itami, narita; within each, the order of the input.
    std::vector<std::size_t> expected;
    for (int n : {1, 2, 0}) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (name[i] == n)
                expected.push_back(i);
        }
    }
    ASSERT_GE(expected.size(), 60u);
    EXPECT_EQ(StableSortedOrder(texts), expected);
}

TEST(TowerSortKeyTest, EmptyList) {
    EXPECT_TRUE(StableSortedOrder({}).empty());
}

// The key built one character at a time straight from iconv: a character's
// code page 932 bytes, a single-byte letter folded to lower case; 0xFF and
// the UTF-8 bytes for a character without a form, 0xFF and the byte for a
// byte that is no UTF-8.
std::string ReferenceKey(const std::string& utf8) {
    std::string key;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        char out[8];
        char* inPtr = const_cast<char*>(utf8.data() + i);
        char* outPtr = out;
        std::size_t inLeft = std::min(len, utf8.size() - i);
        std::size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool ok = inLeft == len && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) !=
                                             static_cast<std::size_t>(-1);
        const std::string bytes(out, sizeof out - outLeft);
        const bool utf8Char = ok || (len > 1 && i + len <= utf8.size() && [&] {
                                  for (std::size_t k = 1; k < len; ++k) {
                                      if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80)
                                          return false;
                                  }
                                  return true;
                              }());
        if (ok && bytes.size() == 1 && bytes[0] >= 'A' && bytes[0] <= 'Z') {
            key += static_cast<char>(bytes[0] - 'A' + 'a');
        } else if (ok) {
            key += bytes;
        } else if (utf8Char && len > 1) {
            key += '\xFF';
            key.append(utf8, i, len);
        } else {
            key += '\xFF';
            key += utf8[i];
            i += 1;
            continue;
        }
        i += len;
    }
    iconv_close(cd);
    return key;
}

TEST(TowerSortKeyTest, EveryCharacterAsTheCharacterByCharacterKey) {
    for (char32_t cp = 0x20; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        std::string ch;
        if (cp < 0x80) {
            ch += static_cast<char>(cp);
        } else if (cp < 0x800) {
            ch += static_cast<char>(0xC0 | (cp >> 6));
            ch += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            ch += static_cast<char>(0xE0 | (cp >> 12));
            ch += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            ch += static_cast<char>(0x80 | (cp & 0x3F));
        }
        const std::string text = "A" + ch + "Z";
        ASSERT_EQ(TowerSortKey(text), ReferenceKey(text)) << static_cast<unsigned>(cp);
    }
}

// Random lists with long shared beginnings, repeats and foreign characters
// sort as a stable sort by the character-by-character keys does.
TEST(TowerSortKeyTest, RandomListsSortAsAStableSortOfTheKeys) {
    std::mt19937 random(7);
    const std::vector<std::string> pieces = {
        "東京国際空港", "東京", "ﾀﾜｰ", "A", "a", "", "1", "é", "\x80", " ", "第１ターミナル"};
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> texts(random() % 300);
        for (std::string& t : texts) {
            for (int k = static_cast<int>(random() % 6); k > 0; --k)
                t += pieces[random() % pieces.size()];
        }
        std::vector<std::size_t> expected(texts.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = i;
        std::vector<std::string> keys;
        for (const std::string& t : texts)
            keys.push_back(ReferenceKey(t));
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        ASSERT_EQ(StableSortedOrder(texts), expected) << "round " << round;
    }
}

} // namespace
