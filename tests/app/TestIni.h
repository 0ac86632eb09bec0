#pragma once

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

#include <string>

// A complete merrowe.ini for tests, with chosen keys replaced.
namespace tessarin::testing {

// "FSが起動していません。" as the window says it: where the link looked (the
// settings' [SIMULATOR] HOST and PORT, 127.0.0.1:5401 without them) and how
// to start a simulator there; `rest`: the lines a message keeps after it.
inline std::string
SimAbsentText(const std::string& rest = "", const std::string& host = "127.0.0.1",
              const std::string& port = "5401",
              const std::string& addon = "/usr/share/tessarin/flightgear-addon") {
    return "FSが起動していません。\rTessarin は " + host + ":" + port +
           " のｼﾐｭﾚｰﾀｰに接続しようとしました。\rFlightGear をそこで次のように起動してください:\r"
           "fgfs --addon=" +
           addon + " --telnet=socket,bi," + "30," + host + "," + port +
           ",tcp\rこのｺﾝﾋﾟｭｰﾀｰでは tessarin-flightgear (ﾒﾆｭｰ ’ﾌｧｲﾙ’→’FlightGearの起動’) "
           "がそのように起動します。\rまたは、このｺﾝﾋﾟｭｰﾀｰでﾃﾞﾓｼﾐｭﾚｰﾀｰを起動してください:\r"
           "tessarin-demosim --port " +
           port + rest;
}

// The message of a simulator that is connected but has not answered within
// TIMEOUT, then what the command adds.
inline std::string SimSilentText(const std::string& rest = "",
                                 const std::string& host = "127.0.0.1",
                                 const std::string& port = "5401",
                                 const std::string& timeout = "30000") {
    return host + ":" + port + " のｼﾐｭﾚｰﾀｰには接続していますが、" + timeout +
           " ﾐﾘ秒 (TIMEOUT) のあいだ応答がありません。\rｼﾐｭﾚｰﾀｰは動いていますが、遅れています。"
           "GPU のない FlightGear は応答に 10 秒ほどかかることがあります。\r待つ時間 TIMEOUT は "
           "’ﾂｰﾙ’→’ｵﾌﾟｼｮﾝ’ の’ｼﾐｭﾚｰﾀｰとの接続’の’応答待ち時間’で長くできます。" +
           rest;
}

inline QByteArray IniText(const QMap<QString, QString>& values = {}) {
    const auto v = [&](const char* key, const char* fallback) {
        return values.value(QString::fromLatin1(key), QString::fromLatin1(fallback)).toLatin1();
    };
    QByteArray t;
    t += "; Tessarin settings\r\n";
    t += "[DATAFILE]\r\n";
    t += "FILENAME=" + v("FILENAME", "towers.dat") + "\r\n";
    t += "IMPEXT=" + v("IMPEXT", "dat") + "\r\n";
    t += "[DEFAULT]\r\n";
    t += "STTSELECT=" + v("STTSELECT", "0") + "\r\n";
    t += "WINDOWTOP=" + v("WINDOWTOP", "600") + "\r\n";
    t += "WINDOWLEFT=" + v("WINDOWLEFT", "900") + "\r\n";
    t += "WINDOWMODE=" + v("WINDOWMODE", "1") + "\r\n";
    t += "FSSETFOCUS=" + v("FSSETFOCUS", "1") + "\r\n";
    t += "[DEBUG]\r\n";
    t += "DEBUGMODE=" + v("DEBUGMODE", "0") + "\r\n";
    t += "[ORVANECHANGE]\r\n";
    t += "VIEWINT=" + v("VIEWINT", "14000") + "\r\n";
    t += "VIEWCUTDIST=" + v("VIEWCUTDIST", "1") + "\r\n";
    t += "VIEWCUTALT=" + v("VIEWCUTALT", "500") + "\r\n";
    t += "VIEWMINDIST=" + v("VIEWMINDIST", "100") + "\r\n";
    t += "GNDMINALT=" + v("GNDMINALT", "0") + "\r\n";
    t += "GNDPLUSALT=" + v("GNDPLUSALT", "0") + "\r\n";
    t += "OFFSETDIST=" + v("OFFSETDIST", "100") + "\r\n";
    t += "LONGVIEWRATE=" + v("LONGVIEWRATE", "0") + "\r\n";
    t += "LONGVIEWINT=" + v("LONGVIEWINT", "30000") + "\r\n";
    t += "[EOF]\r\n";
    return t;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The value of key in the file's text, or a null text when the key is absent.
inline QString IniValue(const QByteArray& text, const char* key) {
    const QByteArray prefix = QByteArray("\r\n") + key + "=";
    const int at = text.indexOf(prefix);
    if (at < 0)
        return {};
    const int from = at + prefix.size();
    return QString::fromLatin1(text.mid(from, text.indexOf('\r', from) - from));
}

} // namespace tessarin::testing
