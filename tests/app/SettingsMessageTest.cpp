// The settings message for a key beyond the 17 and for a file saved in
// another encoding: the same shape as for the 17 (file, line, key, remedy),
// in both languages.
#include "app/SettingsMessage.h"
#include "i18n/Translations.h"
#include "settings/IniFile.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace tessarin;

namespace {

// A complete file; the keys beyond the 17 go at its end (from line 24 on)
// or after LONGVIEWINT (line 23).
std::string Ini(const std::string& orvaneTail = "", const std::string& sections = "") {
    return "; Tessarin settings\r\n[DATAFILE]\r\nFILENAME=towers.dat\r\nIMPEXT=dat\r\n"
           "[DEFAULT]\r\nSTTSELECT=2\r\nWINDOWTOP=600\r\nWINDOWLEFT=900\r\nWINDOWMODE=1\r\n"
           "FSSETFOCUS=1\r\n[DEBUG]\r\nDEBUGMODE=0\r\n[ORVANECHANGE]\r\nVIEWINT=14000\r\n"
           "VIEWCUTDIST=1\r\nVIEWCUTALT=500\r\nVIEWMINDIST=100\r\nGNDMINALT=0\r\nGNDPLUSALT=0\r\n"
           "OFFSETDIST=100\r\nLONGVIEWRATE=0\r\nLONGVIEWINT=30000\r\n" +
           orvaneTail + sections + "[EOF]\r\n";
}
std::string Simulator(const std::string& lines) {
    return Ini("", "[SIMULATOR]\r\n" + lines);
}

struct MessageCase {
    const char* name;
    std::string bytes;
    std::string japanese; // the lines after "ﾌｧｲﾙ: <path>"; %P stands for the path
    std::string english;
};

const std::string kJaOptional = "その行を直すか、消してください。消すと既定の値が使われます。";
const std::string kEnOptional = "Mend that line, or remove it: the default value is then used.";

class SettingsMessageText : public ::testing::TestWithParam<MessageCase> {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "app_folder_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app_.reset(); }
    void TearDown() override { InstallTranslations(Language::Japanese); }

    // The message the window shows for the file holding `bytes`.
    std::string MessageFor(const std::string& bytes) {
        const std::string path = temp_.Path("merrowe.ini");
        testsupport::WriteFile(path, bytes);
        AppSettings s;
        SettingsFault fault;
        EXPECT_FALSE(LoadSettings(path, s, fault));
        return IniBrokenMessage(path, fault, "");
    }
    std::string Expected(const std::string& first, const std::string& rest) const {
        const std::string path = temp_.Path("merrowe.ini");
        std::string text = first + "\r" + rest;
        for (std::size_t at; (at = text.find("%P")) != std::string::npos;)
            text.replace(at, 2, path);
        return text;
    }

    testsupport::TempFolder temp_{"tessarin-settings-message"};
    static inline std::unique_ptr<QCoreApplication> app_;
};

TEST_P(SettingsMessageText, TellsTheFileTheLineTheKeyAndTheRemedy) {
    const MessageCase& c = GetParam();
    EXPECT_EQ(MessageFor(c.bytes),
              Expected("Iniﾌｧｲﾙが壊れているか、もしくは存在しません。\rﾌｧｲﾙ: %P", c.japanese));
    ASSERT_TRUE(InstallTranslations(Language::English).empty());
    EXPECT_EQ(MessageFor(c.bytes),
              Expected("The ini file is broken or missing.\rFile: %P", c.english));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsMessageText,
    ::testing::Values(
        MessageCase{"PortWithALetterO", Simulator("PORT=54O1\r\n"),
                    "24 行目: PORT の値が整数として読めないか、範囲外です (1～65535)。\r" +
                        kJaOptional,
                    "Line 24: the value of PORT is not a whole number or is out of range (1 to "
                    "65535).\r" +
                        kEnOptional},
        MessageCase{"TimeoutWithAFraction", Simulator("HOST=sim\r\nTIMEOUT=3.5\r\n"),
                    "25 行目: TIMEOUT の値が整数として読めないか、範囲外です (1～600000)。\r" +
                        kJaOptional,
                    "Line 25: the value of TIMEOUT is not a whole number or is out of range (1 "
                    "to 600000).\r" +
                        kEnOptional},
        MessageCase{"SelectViewTwo", Simulator("SELECTVIEW=2\r\n"),
                    "24 行目: SELECTVIEW の値が整数として読めないか、範囲外です (0～1)。\r" +
                        kJaOptional,
                    "Line 24: the value of SELECTVIEW is not a whole number or is out of range "
                    "(0 to 1).\r" +
                        kEnOptional},
        MessageCase{"HostWithASpace", Simulator("HOST=my sim\r\n"),
                    "24 行目: HOST の値がﾎｽﾄ名や IP ｱﾄﾞﾚｽとして読めません。\r" + kJaOptional,
                    "Line 24: the value of HOST is no host name or IP address.\r" + kEnOptional},
        MessageCase{"WindowClassEmpty", Simulator("WINDOWCLASS= ; none\r\n"),
                    "24 行目: WINDOWCLASS の値が空です。\r" + kJaOptional,
                    "Line 24: the value of WINDOWCLASS is empty.\r" + kEnOptional},
        MessageCase{"AutozoomWord", Ini("AUTOZOOM=on\r\n"),
                    "23 行目: AUTOZOOM の値が整数として読めないか、範囲外です (0～1)。\r" +
                        kJaOptional,
                    "Line 23: the value of AUTOZOOM is not a whole number or is out of range (0 "
                    "to 1).\r" +
                        kEnOptional},
        MessageCase{"ZoomShareZero", Ini("ZOOMSHARE=0\r\n"),
                    "23 行目: ZOOMSHARE の値が整数として読めないか、範囲外です (1～100)。\r" +
                        kJaOptional,
                    "Line 23: the value of ZOOMSHARE is not a whole number or is out of range (1 "
                    "to 100).\r" +
                        kEnOptional},
        MessageCase{"ZoomLengthNegative", Ini("ZOOMSHARE=30\r\nZOOMLENGTH=-100\r\n"),
                    "24 行目: ZOOMLENGTH の値が整数として読めないか、範囲外です (0～32767)。\r" +
                        kJaOptional,
                    "Line 24: the value of ZOOMLENGTH is not a whole number or is out of range "
                    "(0 to 32767).\r" +
                        kEnOptional},
        MessageCase{"LanguageFrench", Ini("", "[INTERFACE]\r\nLANGUAGE=fr\r\n"),
                    "24 行目: LANGUAGE の値は auto, ja, en のどれかです。\r" + kJaOptional,
                    "Line 24: the value of LANGUAGE must be one of auto, ja, en.\r" + kEnOptional},
        // UTF-8, as an editor saved it: the camera has no code page 932 form.
        MessageCase{
            "Utf8CharacterWithoutCp932Form", Ini("; カメラ \xF0\x9F\x93\xB7\r\n"),
            "23 行目: 文字 \xF0\x9F\x93\xB7 (U+1F4F7) は Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) にありません。\r"
            "その文字を書き換えるか、次のｺﾏﾝﾄﾞで Shift_JIS に変換してください "
            "(ない文字は似た文字か ? になります):\r"
            "iconv -f UTF-8 -t CP932//TRANSLIT '%P' -o '%P.new' && mv '%P.new' '%P'",
            "Line 23: the character \xF0\x9F\x93\xB7 (U+1F4F7) does not exist in Shift_JIS (code "
            "page "
            "932).\rReplace that character, or convert the file to Shift_JIS with this "
            "command (characters it lacks become similar ones or ?):\r"
            "iconv -f UTF-8 -t CP932//TRANSLIT '%P' -o '%P.new' && mv '%P.new' '%P'"},
        // 0x80 is no character in either encoding.
        MessageCase{"BytesNeitherEncodingReads", Ini("; \x80\r\n"),
                    "23 行目: Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) としても UTF-8 としても読めないﾊﾞｲﾄがあり"
                    "ます。\rその行を直すか、ﾌｧｲﾙを Shift_JIS か UTF-8 で保存し直してください。",
                    "Line 23: it holds bytes that are neither Shift_JIS (code page 932) nor UTF-8 "
                    "text.\rMend that line, or save the file again as Shift_JIS or UTF-8."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// What the shell makes of `quoted`, the text between the command's first two
// blanks around the file name: the shell itself is the judge.
std::string AsTheShellReadsIt(const std::string& quoted) {
    const std::string command = "printf '%s' " + quoted;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "(no shell)";
    std::string out;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    ::pclose(pipe);
    return out;
}

// A folder name with a quote in it: the command shown must still name the
// file, and nothing of the name may leave the quoting.
TEST(SettingsMessageCommand, NamesTheFileWhateverQuotesItsPathHolds) {
    static int argc = 1;
    static char name[] = "app_folder_tests";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    InstallTranslations(Language::Japanese);
    testsupport::TempFolder temp{"tessarin-settings-quote"};
    for (const std::string folder : {"it's", "a'b'c", "'; echo injected; '", "plain"}) {
        SCOPED_TRACE(folder);
        std::filesystem::create_directories(temp.root() / folder);
        const std::string path = (temp.root() / folder / "merrowe.ini").string();
        testsupport::WriteFile(path, Ini("; \xE3\x82\xAB\xE3\x83\xA1\xE3\x83\xA9 "
                                         "\xF0\x9F\x93\xB7\r\n"));
        AppSettings s;
        SettingsFault fault;
        ASSERT_FALSE(LoadSettings(path, s, fault));
        const std::string text = IniBrokenMessage(path, fault, "");
        const std::string head = "CP932//TRANSLIT ";
        const std::size_t from = text.find(head);
        ASSERT_NE(from, std::string::npos) << text;
        const std::size_t to = text.find(" -o ", from);
        ASSERT_NE(to, std::string::npos) << text;
        EXPECT_EQ(AsTheShellReadsIt(text.substr(from + head.size(), to - from - head.size())),
                  path);
    }
}

} // namespace
