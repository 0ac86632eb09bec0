#include "app/SimAbsentMessage.h"

#include "i18n/UiText.h"

namespace tessarin {

std::string SimAbsentMessage(const std::string& firstLines, const std::string& host, int port) {
    const std::string portText = std::to_string(port);
    // The first line stays first; a message with more lines keeps them after the help.
    const std::size_t cr = firstLines.find('\r');
    std::string text = firstLines.substr(0, cr);
    text += '\r' + Fill(Tr("tessarin::SimAbsentMessage",
                           "Tessarin は %1:%2 のｼﾐｭﾚｰﾀｰに接続しようとしました。"),
                        {host, portText});
    text += '\r' + Fill(Tr("tessarin::SimAbsentMessage",
                           "FlightGear をそこで次のように起動してください:\r"
                           "fgfs --telnet=socket,bi,30,%1,%2,tcp\r"
                           "または、このｺﾝﾋﾟｭｰﾀｰでﾃﾞﾓｼﾐｭﾚｰﾀｰを起動してください:\r"
                           "tessarin-demosim --port %2"),
                        {host, portText});
    if (cr != std::string::npos)
        text += firstLines.substr(cr);
    return text;
}

} // namespace tessarin
