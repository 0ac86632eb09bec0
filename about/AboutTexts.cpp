#include "about/AboutTexts.h"

#include "i18n/UiText.h"

#include <array>

namespace tessarin::about {

std::string Caption() {
    return Fill(Tr("tessarin::frmAbout", "%1のﾊﾞｰｼﾞｮﾝ情報"), {"Tessarin"});
}

std::string VersionText() {
    // The project's version, as the build gives it to every part.
    return Fill(Tr("tessarin::frmAbout", "ﾊﾞｰｼﾞｮﾝ %1"), {TESSARIN_VERSION});
}

std::string TitleText() {
    return "Tessarin";
}

std::string DescriptionText() {
    return Tr("tessarin::frmAbout", "Tower view camera changer \r"
                                    "for FlightGear on Linux\r"
                                    "\r"
                                    "(C) 2026 Tessarin developers && friends");
}

std::string ContactAddress() {
    return "tessarin@example.org";
}

std::string CreditsBlock() {
    static const std::array<const char*, 13> lines = {
        "-----TESSARIN CREDITS-----",       "VGVzc2FyaW4gY3JlZGl0cy4gV3JpdHRl",
        "biBieSB0aGUgVGVzc2FyaW4gZGV2ZWxv", "cGVycyBmb3IgYWxsIHdobyBsaWtlIHRv",
        "IHdhdGNoIHRoZWlyIGFpcmNyYWZ0IGZs", "eSBwYXN0IHRoZSB0b3dlci4gVGhhbmtz",
        "IHRvIHRoZSB0ZXN0ZXJzIHdobyBmbGV3", "IGNpcmN1aXQgYWZ0ZXIgY2lyY3VpdCBh",
        "cm91bmQgSGFuZWRhLCB0byBhbGwgd2hv", "IGtlZXAgdG93ZXIgcG9zaXRpb25zIHVw",
        "IHRvIGRhdGUsIGFuZCB0byBldmVyeSB1", "c2VyIHdobyB0b2xkIHVzIHdoYXQgdGhl",
        "IGNhbWVyYSBnb3Qgd3Jvbmcu"};
    std::string block;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            block += "\r\n";
        block += lines[i];
    }
    return block;
}

std::string LabelDisplayText(const std::string& labelText) {
    std::string out;
    for (std::size_t i = 0; i < labelText.size(); ++i) {
        char c = labelText[i];
        if (c == '&' && i + 1 < labelText.size() && labelText[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (c == '\r') {
            out += '\n';
            if (i + 1 < labelText.size() && labelText[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace tessarin::about
