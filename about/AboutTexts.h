#pragma once

#include <string>

// What the about box says. Lines are joined by CR as the program words its
// texts; the description doubles its ampersands as label text does.
namespace tessarin::about {

std::string Caption();         // "Tessarinのﾊﾞｰｼﾞｮﾝ情報"
std::string VersionText();     // "ﾊﾞｰｼﾞｮﾝ " and the version --version tells
std::string TitleText();       // "Tessarin"
std::string DescriptionText(); // four lines joined by CR, "&&" for "&"
std::string ContactAddress();
std::string CreditsBlock(); // 13 lines joined by CR LF

// Label text as shown: CR becomes a line break, "&&" a single "&".
std::string LabelDisplayText(const std::string& labelText);

} // namespace tessarin::about
