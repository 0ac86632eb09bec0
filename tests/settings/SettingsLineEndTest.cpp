// Saves into settings files with a lone CR or a lone LF at every place: what
// loaded before a save loads after it, with the saved values, and the bytes
// the save does not own stay as they were.
#include "settings/IniFile.h"

#include "SettingsFiles.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

auto Fields(const AppSettings& s) {
    return std::tie(s.FILENAME, s.IMPEXT, s.STTSELECT, s.WINDOWTOP, s.WINDOWLEFT, s.WINDOWMODE,
                    s.FSSETFOCUS, s.DEBUGMODE, s.VIEWINT, s.VIEWCUTDIST, s.VIEWCUTALT,
                    s.VIEWMINDIST, s.GNDMINALT, s.GNDPLUSALT, s.OFFSETDIST, s.LONGVIEWRATE,
                    s.LONGVIEWINT);
}

template <typename T> void Move(T& field) {
    field = field == std::numeric_limits<T>::max() ? field - 1 : field + 1;
}

// The record with every field that a save writes moved by one.
AppSettings Moved(AppSettings s) {
    Move(s.STTSELECT);
    Move(s.WINDOWTOP);
    Move(s.WINDOWLEFT);
    Move(s.WINDOWMODE);
    Move(s.FSSETFOCUS);
    Move(s.VIEWINT);
    Move(s.VIEWCUTDIST);
    Move(s.VIEWCUTALT);
    Move(s.VIEWMINDIST);
    Move(s.OFFSETDIST);
    Move(s.LONGVIEWRATE);
    Move(s.LONGVIEWINT);
    return s;
}

class SettingsLineEnds : public SettingsFolder,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsLineEnds, SaveKeepsTheFileLoadable) {
    const std::string stray = GetParam();
    int tried = 0, loadable = 0;
    // Every character boundary of the sample (a byte inside a character would
    // only make the file undecodable).
    for (std::size_t at = 0; at <= kSampleIni.size(); ++at) {
        if (at < kSampleIni.size() && (static_cast<unsigned char>(kSampleIni[at]) & 0xC0) == 0x80)
            continue;
        ++tried;
        SCOPED_TRACE("stray line end before byte " + std::to_string(at));
        std::string utf8 = kSampleIni;
        utf8.insert(at, stray);
        const std::string bytes = Cp932(utf8);
        WriteFile(Path(), bytes);
        AppSettings read;
        if (!LoadSettings(Path(), read))
            continue;
        ++loadable;

        // The values just read, written back, change nothing but the end of
        // the file, which always ends in one CR LF.
        SaveSettings(Path(), read);
        const std::string same = ReadFile(Path());
        const bool endsInCrLf =
            bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
        EXPECT_EQ(same, endsInCrLf ? bytes : bytes + "\r\n");

        const AppSettings moved = Moved(read);
        SaveSettings(Path(), moved);
        AppSettings reread;
        ASSERT_TRUE(LoadSettings(Path(), reread)) << ReadFile(Path());
        EXPECT_EQ(Fields(reread), Fields(moved));

        // Moving them back gives the same bytes again: nothing else changed.
        SaveSettings(Path(), read);
        EXPECT_EQ(ReadFile(Path()), same);
    }
    // A stray character inside a key name or a header, or an LF inside a
    // number, makes the file unloadable; many other places keep it loadable.
    EXPECT_GT(loadable, tried / 4);
}

INSTANTIATE_TEST_SUITE_P(Stray, SettingsLineEnds, ::testing::Values("\r", "\n"),
                         [](const auto& info) { return info.param[0] == '\r' ? "Cr" : "Lf"; });

TEST_F(SettingsFolder, LoneCrBeforeAHeaderSurvivesTheSave) {
    const std::string utf8 = Replaced(kSampleIni, "FSSETFOCUS=1\r\n", "FSSETFOCUS=1\r");
    WriteFile(Path(), Cp932(utf8));
    AppSettings s;
    ASSERT_TRUE(LoadSettings(Path(), s));
    s.FSSETFOCUS = 0;
    SaveSettings(Path(), s);
    EXPECT_EQ(ReadFile(Path()), Cp932(Replaced(utf8, "FSSETFOCUS=1\r", "FSSETFOCUS=0\r")));
    AppSettings again;
    EXPECT_TRUE(LoadSettings(Path(), again));
    EXPECT_EQ(again.FSSETFOCUS, 0);
}

// A random settings file: the sections in any order, the optional ones now
// and then missing, comments behind keys and on lines of their own, blank
// lines, and each line ended by CR LF, a bare LF or a bare CR.
std::string RandomIni(std::mt19937& rng) {
    struct Section {
        const char* name;
        std::vector<std::string> keys;
        bool optional;
    };
    auto number = [&] { return std::to_string(static_cast<int>(rng() % 3000)); };
    std::vector<Section> sections = {
        {"DATAFILE", {"FILENAME=towers.dat", "IMPEXT=dat"}, false},
        {"DEFAULT",
         {"STTSELECT=" + number(), "WINDOWTOP=" + number(), "WINDOWLEFT=" + number(),
          "WINDOWMODE=1", "FSSETFOCUS=1"},
         false},
        {"INTERFACE", {"LANGUAGE=auto"}, true},
        {"DEBUG", {"DEBUGMODE=0"}, false},
        {"ORVANECHANGE",
         {"VIEWINT=" + number(), "VIEWCUTDIST=5", "VIEWCUTALT=" + number(), "VIEWMINDIST=100",
          "GNDMINALT=0", "GNDPLUSALT=0", "OFFSETDIST=200", "LONGVIEWRATE=2",
          "LONGVIEWINT=" + number()},
         false},
        {"SIMULATOR", {"HOST=127.0.0.1", "PORT=5401"}, true},
    };
    std::shuffle(sections.begin(), sections.end(), rng);
    auto end = [&] {
        const unsigned r = rng() % 32;
        return std::string(r == 0 ? "\n" : r == 1 ? "\r" : "\r\n");
    };
    std::string text = ";Tessarin 設定ファイル" + end();
    for (Section& section : sections) {
        if (section.optional && rng() % 2 == 0)
            continue;
        text += "[" + std::string(section.name) + "]" + end();
        std::shuffle(section.keys.begin(), section.keys.end(), rng);
        for (const std::string& key : section.keys) {
            if (rng() % 4 == 0)
                text += "; 説明" + end();
            const unsigned comment = rng() % 4;
            text += key +
                    (comment == 0   ? " ;"
                     : comment == 1 ? ";ﾒﾓ"
                     : comment == 2 ? " ; 値"
                                    : "") +
                    end();
        }
        if (rng() % 3 == 0)
            text += end();
    }
    return text + "[EOF]" + end();
}

TEST_F(SettingsFolder, EveryFileTheLoadTakesStaysLoadableThroughSaves) {
    std::mt19937 rng(1207);
    int loadable = 0;
    for (int round = 0; round < 600; ++round) {
        const std::string utf8 = RandomIni(rng);
        WriteFile(Path(), Cp932(utf8));
        AppSettings read;
        if (!LoadSettings(Path(), read))
            continue;
        ++loadable;
        SCOPED_TRACE(::testing::PrintToString(utf8));

        SaveSettings(Path(), read);
        AppSettings same;
        ASSERT_TRUE(LoadSettings(Path(), same)) << ::testing::PrintToString(ReadFile(Path()));
        EXPECT_EQ(Fields(same), Fields(read));

        const AppSettings moved = Moved(read);
        SaveSettings(Path(), moved);
        AppSettings reread;
        ASSERT_TRUE(LoadSettings(Path(), reread)) << ::testing::PrintToString(ReadFile(Path()));
        EXPECT_EQ(Fields(reread), Fields(moved));
    }
    // Many generated files are loadable; a key line ended by a bare LF or CR
    // without a comment hides the next key, which makes the rest unloadable.
    EXPECT_GT(loadable, 150) << loadable;
}

// An older file without [INTERFACE]: a key with a comment ends in a bare LF
// right before the next header line.
TEST_F(SettingsFolder, CommentEndedByALineFeedKeepsTheNextHeader) {
    const std::string utf8 = Replaced(kSampleIni, "FSSETFOCUS=1\r\n", "FSSETFOCUS=1 ;\n");
    WriteFile(Path(), Cp932(utf8));
    AppSettings s;
    ASSERT_TRUE(LoadSettings(Path(), s));
    s.FSSETFOCUS = 0;
    SaveSettings(Path(), s);
    EXPECT_NE(ReadFile(Path()).find("\n[DEBUG]\r\nDEBUGMODE=324\r\n"), std::string::npos)
        << ReadFile(Path());
    AppSettings again;
    ASSERT_TRUE(LoadSettings(Path(), again)) << ReadFile(Path());
    EXPECT_EQ(again.FSSETFOCUS, 0);
    EXPECT_EQ(again.DEBUGMODE, 324);
}

} // namespace
