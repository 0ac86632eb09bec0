// Saves into settings files with a lone CR or a lone LF at every place: what
// loaded before a save loads after it, with the saved values, and the bytes
// the save does not own stay as they were.
#include "settings/IniFile.h"

#include "SettingsFiles.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>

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

} // namespace
