#include "settings/IniFile.h"
#include "settings/SettingsText.h"

#include "SettingsFiles.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessarin;
using namespace tessarin::testing;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

using Kind = SettingsFault::Kind;

// kSampleIni with the keys beyond the 17 on lines of their own; `lines`
// replaces its [SIMULATOR] body, which begins on line 26.
std::string WithSimulator(const std::string& lines) {
    return Replaced(kSampleIni, "HOST=127.0.0.1\r\nPORT=5401 ;ﾎﾟｰﾄ番号\r\n", lines);
}
constexpr int kFirstSimulatorLine = 26;
// The line after LONGVIEWINT, where zoom keys go in [ORVANECHANGE].
std::string WithZoom(const std::string& lines) {
    return Replaced(kSampleIni, "LONGVIEWINT=30000\r\n", "LONGVIEWINT=30000\r\n" + lines);
}
constexpr int kFirstZoomLine = 25;

struct BadKey {
    const char* name;
    std::string text;
    Kind kind;
    const char* key;
    int line;
    const char* detail; // the values that would do, for BadChoice
    long min = 0;       // and for BadValue
    long max = 0;
};

class OptionalKeyRefused : public SettingsFolder, public ::testing::WithParamInterface<BadKey> {};

// Every key the program reads beyond the 17 is checked as they are: the load
// fails and tells the line and the key, and which values would do.
TEST_P(OptionalKeyRefused, FailsTheLoadAtItsLine) {
    const BadKey& c = GetParam();
    WriteFile(Path(), Cp932(c.text));
    AppSettings s;
    SettingsFault fault;
    EXPECT_FALSE(LoadSettings(Path(), s, fault));
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.key, c.key);
    EXPECT_EQ(fault.line, c.line);
    EXPECT_EQ(fault.detail, c.detail);
    EXPECT_EQ(fault.rangeMin, c.min);
    EXPECT_EQ(fault.rangeMax, c.max);
    EXPECT_TRUE(fault.optionalKey);
    // The 17 keys before it are read all the same.
    EXPECT_EQ(s.LONGVIEWINT, 30000);
}

const std::string kLanguageLine = "[INTERFACE]\r\nLANGUAGE=fr\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionalKeyRefused,
    ::testing::Values(BadKey{"PortWithALetterO", WithSimulator("PORT=54O1\r\n"), Kind::BadValue,
                             "PORT", kFirstSimulatorLine, "", 1, 65535},
                      BadKey{"PortZero", WithSimulator("PORT=0\r\n"), Kind::BadValue, "PORT",
                             kFirstSimulatorLine, "", 1, 65535},
                      BadKey{"PortPastTheLast", WithSimulator("HOST=sim\r\nPORT=65536\r\n"),
                             Kind::BadValue, "PORT", kFirstSimulatorLine + 1, "", 1, 65535},
                      BadKey{"PortEmpty", WithSimulator("PORT=\r\n"), Kind::BadValue, "PORT",
                             kFirstSimulatorLine, "", 1, 65535},
                      BadKey{"PortWithAFraction", WithSimulator("PORT=5401.0\r\n"), Kind::BadValue,
                             "PORT", kFirstSimulatorLine, "", 1, 65535},
                      BadKey{"TimeoutNegative", WithSimulator("TIMEOUT=-5\r\n"), Kind::BadValue,
                             "TIMEOUT", kFirstSimulatorLine, "", 1, 600000},
                      BadKey{"TimeoutPastTenMinutes", WithSimulator("TIMEOUT=600001 ; ms\r\n"),
                             Kind::BadValue, "TIMEOUT", kFirstSimulatorLine, "", 1, 600000},
                      BadKey{"SelectViewTwo", WithSimulator("SELECTVIEW=2\r\n"), Kind::BadValue,
                             "SELECTVIEW", kFirstSimulatorLine, "", 0, 1},
                      BadKey{"SelectViewWord", WithSimulator("SELECTVIEW=yes\r\n"), Kind::BadValue,
                             "SELECTVIEW", kFirstSimulatorLine, "", 0, 1},
                      BadKey{"HostWithASpace", WithSimulator("HOST=sim host\r\n"), Kind::BadHost,
                             "HOST", kFirstSimulatorLine, ""},
                      BadKey{"HostEmpty", WithSimulator("HOST= ;none\r\n"), Kind::EmptyValue,
                             "HOST", kFirstSimulatorLine, ""},
                      BadKey{"WindowClassEmpty", WithSimulator("WINDOWCLASS=\r\n"),
                             Kind::EmptyValue, "WINDOWCLASS", kFirstSimulatorLine, ""},
                      BadKey{"AutozoomThree", WithZoom("AUTOZOOM=3\r\n"), Kind::BadValue,
                             "AUTOZOOM", kFirstZoomLine, "", 0, 1},
                      BadKey{"ZoomShareZero", WithZoom("ZOOMSHARE=0\r\n"), Kind::BadValue,
                             "ZOOMSHARE", kFirstZoomLine, "", 1, 100},
                      BadKey{"ZoomSharePastAll", WithZoom("AUTOZOOM=1\r\nZOOMSHARE=101\r\n"),
                             Kind::BadValue, "ZOOMSHARE", kFirstZoomLine + 1, "", 1, 100},
                      BadKey{"ZoomLengthNegative", WithZoom("ZOOMLENGTH=-1\r\n"), Kind::BadValue,
                             "ZOOMLENGTH", kFirstZoomLine, "", 0, 32767},
                      BadKey{"ZoomLengthWord", WithZoom("ZOOMLENGTH=x\r\n"), Kind::BadValue,
                             "ZOOMLENGTH", kFirstZoomLine, "", 0, 32767},
                      BadKey{"LanguageFrench",
                             Replaced(kSampleIni, "[SIMULATOR]\r\n",
                                      kLanguageLine + "[SIMULATOR]\r\n"),
                             Kind::BadChoice, "LANGUAGE", 26, "auto, ja, en"}),
    [](const auto& info) { return std::string(info.param.name); });

// Values that do, at the ends of their ranges, spaces and comments aside.
TEST_F(SettingsFolder, OptionalKeysReadAtTheEndsOfTheirRanges) {
    WriteFile(Path(), Cp932(WithZoom("AUTOZOOM=0\r\nZOOMSHARE=100\r\nZOOMLENGTH=32767\r\n")));
    AppSettings s;
    ASSERT_TRUE(LoadSettings(Path(), s));
    EXPECT_EQ(s.AUTOZOOM, 0);
    EXPECT_EQ(s.ZOOMSHARE, 100);
    EXPECT_EQ(s.ZOOMLENGTH, 32767);

    WriteFile(Path(), Cp932(WithSimulator("HOST= fe80::1 ; v6\r\nPORT=1\r\nTIMEOUT=600000\r\n"
                                          "WINDOWCLASS=osg Viewer ;spaces inside stay\r\n"
                                          "SELECTVIEW=0\r\n")));
    ASSERT_TRUE(LoadSettings(Path(), s));
    EXPECT_EQ(s.HOST, "fe80::1");
    EXPECT_EQ(s.PORT, 1);
    EXPECT_EQ(s.TIMEOUT, 600000);
    EXPECT_EQ(s.WINDOWCLASS, "osg Viewer");
    EXPECT_EQ(s.SELECTVIEW, 0);

    // Taken out of the file again, each gives its default back.
    WriteFile(Path(), Cp932(WithSimulator("")));
    ASSERT_TRUE(LoadSettings(Path(), s));
    EXPECT_FALSE(s.HOST || s.PORT || s.TIMEOUT || s.WINDOWCLASS || s.SELECTVIEW);
    EXPECT_EQ(s.ZOOMSHARE, 25);
}

// The options dialog's keys are written only where the record holds them
// otherwise than the file: an unchanged record leaves every byte as it was.
TEST_F(SettingsFolder, OptionalKeysAreWrittenOnlyWhenChanged) {
    const std::string original = WithSimulator("PORT=5401 ;the port FlightGear listens on\r\n");
    WriteFile(Path(), Cp932(original));
    AppSettings s;
    ASSERT_TRUE(LoadSettings(Path(), s));
    SaveSettings(Path(), s);
    EXPECT_EQ(ReadFile(Path()), Cp932(original));

    s.PORT = 5500;
    s.TIMEOUT = 30000;
    s.ZOOMLENGTH = 60;
    SaveSettings(Path(), s);
    const std::string expected =
        Replaced(Replaced(original, "PORT=5401 ;the port FlightGear listens on\r\n",
                          "PORT=5500\r\nTIMEOUT=30000\r\n"),
                 "LONGVIEWINT=30000\r\n", "LONGVIEWINT=30000\r\nZOOMLENGTH=60\r\n");
    EXPECT_EQ(ReadFile(Path()), Cp932(expected));
}

// A file saved as UTF-8 (with or without the byte order mark an editor puts
// first) is read when code page 932 can hold it, and saved as code page 932.
TEST_F(SettingsFolder, Utf8FileIsReadAndSavedAsCodePage932) {
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark.empty() ? "without the mark" : "with the mark");
        WriteFile(Path(), mark + kSampleIni);
        AppSettings s;
        ASSERT_TRUE(LoadSettings(Path(), s));
        EXPECT_EQ(s.VIEWINT, 14000);
        s.VIEWINT = 15000;
        SaveSettings(Path(), s);
        EXPECT_EQ(ReadFile(Path()), Cp932(Replaced(kSampleIni, "VIEWINT=14000", "VIEWINT=15000")));
    }
}

TEST_F(SettingsFolder, UnreadableBytesAreToldWithTheirLine) {
    struct Case {
        const char* what;
        std::string bytes;
        Kind kind;
        int line;
        std::string detail;
    };
    const Case cases[] = {
        // "é" has no code page 932 form; the UTF-8 file is refused at its line.
        {"a UTF-8 character code page 932 lacks",
         Replaced(kSampleIni, "FILENAME=towers.dat", "FILENAME=café.dat"), Kind::NoCp932Form, 3,
         "é (U+00E9)"},
        {"beyond U+FFFF", Replaced(kSampleIni, ";カメラ", ";\xF0\x9F\x93\xB7カメラ"),
         Kind::NoCp932Form, 15, "\xF0\x9F\x93\xB7 (U+1F4F7)"},
        // 0x80 opens nothing in either encoding.
        {"a byte neither reads", Replaced(Cp932(kSampleIni), "VIEWCUTDIST=5", "VIEWCUTDIST=5\x80"),
         Kind::NotCp932, 17, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path(), c.bytes);
        AppSettings s;
        SettingsFault fault;
        EXPECT_FALSE(LoadSettings(Path(), s, fault));
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.line, c.line);
        EXPECT_EQ(fault.detail, c.detail);
        // Nothing is saved into it, nor replaced by what the record holds.
        SaveSettings(Path(), s);
        EXPECT_EQ(ReadFile(Path()), c.bytes);
    }
}

} // namespace
