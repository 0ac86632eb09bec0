#pragma once

#include "tests/support/TempFolder.h"
#include "textfile/Cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarin::testing {

// A settings file with all 17 keys and a section the program does not write.
inline const std::string kSampleIni = ";Tessarin 設定ファイル\r\n"
                                      "[DATAFILE]\r\n"
                                      "FILENAME=towers.dat\r\n"
                                      "IMPEXT=dat\r\n"
                                      "\r\n"
                                      "[DEFAULT]\r\n"
                                      "STTSELECT=2\r\n"
                                      "WINDOWTOP=1200\r\n"
                                      "WINDOWLEFT=1500\r\n"
                                      "WINDOWMODE=1\r\n"
                                      "FSSETFOCUS=1\r\n"
                                      "[DEBUG]\r\n"
                                      "DEBUGMODE=324\r\n"
                                      "[ORVANECHANGE]\r\n"
                                      ";カメラ切替え間隔（ミリ秒）\r\n"
                                      "VIEWINT=14000\r\n"
                                      "VIEWCUTDIST=5\r\n"
                                      "VIEWCUTALT=1500\r\n"
                                      "VIEWMINDIST=100\r\n"
                                      "GNDMINALT=-20\r\n"
                                      "GNDPLUSALT=50\r\n"
                                      "OFFSETDIST=200\r\n"
                                      "LONGVIEWRATE=2\r\n"
                                      "LONGVIEWINT=30000\r\n"
                                      "[SIMULATOR]\r\n"
                                      "HOST=127.0.0.1\r\n"
                                      "PORT=5401 ;ﾎﾟｰﾄ番号\r\n"
                                      "[EOF]\r\n";

// The text with the first occurrence of `from` replaced by `to`.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

inline std::string Cp932(const std::string& utf8) {
    auto bytes = cp932::Encode(utf8);
    EXPECT_TRUE(bytes) << bytes.message;
    return bytes ? *bytes : std::string{};
}

// A fresh temporary folder per test; Path() names the settings file in it.
class SettingsFolder : public ::testing::Test {
protected:
    testsupport::TempFolder temp{"tessarin-settings"};
    std::string Path(const char* name = "merrowe.ini") const { return temp.Path(name); }
};

} // namespace tessarin::testing
