#include "app/SimAbsentMessage.h"

#include "i18n/UiText.h"

namespace tessarin {
namespace {

// What follows the first line of a message with more lines.
std::string Rest(const std::string& firstLines) {
    const std::size_t cr = firstLines.find('\r');
    return cr == std::string::npos ? std::string() : firstLines.substr(cr);
}

} // namespace

std::string SimAbsentMessage(const std::string& firstLines, const std::string& host, int port,
                             const std::string& addonFolder) {
    const std::string portText = std::to_string(port);
    // The first line stays first; a message with more lines keeps them after the help.
    std::string text = firstLines.substr(0, firstLines.find('\r'));
    text += '\r' + Fill(Tr("tessarin::SimAbsentMessage",
                           "Tessarin は %1:%2 のｼﾐｭﾚｰﾀｰに接続しようとしました。"),
                        {host, portText});
    text += '\r' + Fill(Tr("tessarin::SimAbsentMessage",
                           "FlightGear をそこで次のように起動してください:\r"
                           "fgfs --addon=%3 --telnet=socket,bi,30,%1,%2,tcp\r"
                           "このｺﾝﾋﾟｭｰﾀｰでは tessarin-flightgear (ﾒﾆｭｰ ’ﾌｧｲﾙ’→’FlightGearの起動’)"
                           " がそのように起動します。\r"
                           "または、このｺﾝﾋﾟｭｰﾀｰでﾃﾞﾓｼﾐｭﾚｰﾀｰを起動してください:\r"
                           "tessarin-demosim --port %2"),
                        {host, portText, addonFolder});
    return text + Rest(firstLines);
}

std::string SimSilentMessage(const std::string& firstLines, const std::string& host, int port,
                             int timeoutMs) {
    std::string text = Fill(Tr("tessarin::SimAbsentMessage",
                               "%1:%2 のｼﾐｭﾚｰﾀｰには接続していますが、%3 ﾐﾘ秒 (TIMEOUT) "
                               "のあいだ応答がありません。\r"
                               "ｼﾐｭﾚｰﾀｰは動いていますが、遅れています。GPU のない FlightGear は"
                               "応答に 10 秒ほどかかることがあります。\r"
                               "待つ時間 TIMEOUT は ’ﾂｰﾙ’→’ｵﾌﾟｼｮﾝ’ の’ｼﾐｭﾚｰﾀｰとの接続’の’応答待ち時間’で"
                               "長くできます。"),
                            {host, std::to_string(port), std::to_string(timeoutMs)});
    return text + Rest(firstLines);
}

} // namespace tessarin
